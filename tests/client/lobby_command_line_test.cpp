/*
 * Parses the '|'-separated line that starts the client and checks each field, the number of fields
 * needed, the quoting and the length limits. The last test formats a parsed line for a relaunch
 * and parses the result again, so formatter and parser must agree on the field order.
 */
#include "client/lobby_command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(LobbyCommandLine, FullLineInQuotes) {
  auto line = ParseLobbyCommandLine("\"12|game.example|34|5678|9|1001|3|2|1|1|深岩 钩客|7000|4|64|77\"");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->gameId, 12);
  EXPECT_EQ(line->serverHost, "game.example");
  EXPECT_EQ(line->roomId, 34);
  EXPECT_EQ(line->lobbyWindow, 5678u);
  EXPECT_EQ(line->carried4, 9);
  EXPECT_EQ(line->userId, 1001);
  EXPECT_EQ(line->tableNo, 3);
  EXPECT_EQ(line->chair, 2);
  EXPECT_EQ(line->lookerOn, 1);
  EXPECT_EQ(line->relaunched, 1);
  EXPECT_EQ(line->windowTitle, "深岩 钩客");
  EXPECT_EQ(line->serverPort, 7000);
  EXPECT_EQ(line->roomOptions, 4);
  EXPECT_EQ(line->tableOptions, 64);
  EXPECT_EQ(line->word308, 77);
}

TEST(LobbyCommandLine, FieldCounts) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {
      {"", false},
      {"1|h|2|3|4|5|6|7", false},     // eight fields: offer the lobby instead
      {"1|h|2|3|4|5|6|7|0", true},    // nine: the optional ones are 0 and empty
      {"\"1|h|2|3|4|5|6|7|0\"", true},
      {"1|h|2|3|4|5|6|7|0|1|t|2|3|4|5|extra|more", true},
  };
  // Surrounding quotes do not change the count, and surplus fields do not make a line invalid.
  for (auto& c : cases) EXPECT_EQ(ParseLobbyCommandLine(c.text).has_value(), c.accepted) << c.text;

  auto nine = ParseLobbyCommandLine("1|h|2|3|4|5|6|7|0");
  EXPECT_EQ(nine->windowTitle, "");
  EXPECT_EQ(nine->serverPort, 0);
  EXPECT_EQ(nine->word308, 0);
  // The sixteenth field and beyond stay out of the last one.
  EXPECT_EQ(ParseLobbyCommandLine("1|h|2|3|4|5|6|7|0|1|t|2|3|4|5|99")->word308, 5);
}

TEST(LobbyCommandLine, OnlyAQuotedLineLosesItsEnds) {
  // This line ends in a quote but does not start with one, so its title keeps both quotes.
  EXPECT_EQ(ParseLobbyCommandLine("1|h|2|3|4|5|6|7|0|1|say \"hi\"")->windowTitle, "say \"hi\"");
  EXPECT_EQ(ParseLobbyCommandLine("\"1|h|2|3|4|5|6|7|0|1|title\"")->windowTitle, "title");
  // A lone quote is no quoted line with content, and gives no result.
  EXPECT_FALSE(ParseLobbyCommandLine("\""));
}

TEST(LobbyCommandLine, OddFields) {
  const std::string longHost(40, 'h');
  // A two-byte character straddling the limit is dropped whole.
  const std::string title = std::string(126, 't') + "钩";
  // Numbers are read leniently: surrounding spaces are skipped, "1junk" counts as 1, and text
  // without leading digits becomes 0 instead of failing the line.
  auto line = ParseLobbyCommandLine("x|" + longHost + "|-3| 42 |4|5|6|7|1junk|1|" + title);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->gameId, 0);  // not a number
  // Overlong text is cut, not refused: 31 of the 40 characters stay.
  EXPECT_EQ(line->serverHost, std::string(31, 'h'));
  EXPECT_EQ(line->roomId, -3);
  EXPECT_EQ(line->lobbyWindow, 42u);
  EXPECT_EQ(line->lookerOn, 1);
  // The 126 letters and the two-byte character make 128 bytes, one more than the 127 that fit.
  // Half a character would be left at the cut, so 126 remain.
  EXPECT_EQ(line->windowTitle, std::string(126, 't'));
}

TEST(LobbyCommandLine, RelaunchLineRoundTrips) {
  auto line = ParseLobbyCommandLine("12|host|34|5678|9|1001|3|2|1|0|标题|7000|4|64|77");
  ASSERT_TRUE(line);
  // The three arguments replace the room options, the table options and the last word. The
  // looker-on flag is cleared and the relaunched flag set whatever the parsed line held, here 1
  // and 0; the other fields are carried over.
  const std::string text = FormatRelaunchCommandLine(*line, 8, 2, 99);
  EXPECT_EQ(text, "\"12|host|34|5678|9|1001|3|2|0|1|标题|7000|8|2|99\"");
  auto again = ParseLobbyCommandLine(text);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->lookerOn, 0);
  EXPECT_EQ(again->relaunched, 1);
  EXPECT_EQ(again->roomOptions, 8);
}

}  // namespace
