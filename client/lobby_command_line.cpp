/*
 * Turns the lobby's start text into a struct, and a struct back into text for a relaunch. Both
 * directions share one field order, set by the indices in the parser and the argument order in the
 * formatter, so a field moved in one must move in the other.
 */
#include "client/lobby_command_line.h"

#include "client/text_helpers.h"
#include "platform/text.h"

std::optional<LobbyCommandLine> ParseLobbyCommandLine(std::string_view text) {
  // The lobby quotes the whole line; a quote at the end of an unquoted line
  // belongs to the last field.
  if (text.starts_with('"')) {
    text.remove_prefix(1);
    if (!text.empty()) text.remove_suffix(1);
  }
  const BarFields split = SplitBar(text, LobbyCommandLine::kMaxFields);
  const auto& f = split.fields;
  if (f.size() < LobbyCommandLine::kMinFields) return std::nullopt;

  // Fields 0 to 8 exist once the minimum is met, so the bounds check matters for 9 to 14: a line
  // of nine fields gives port 0 and an empty title.
  auto number = [&](size_t i) { return i < f.size() ? platform::ParseInt(f[i]) : 0; };
  auto cut = [&](size_t i, size_t limit) {
    return i < f.size() ? std::string(platform::GbkCut(f[i], limit)) : std::string();
  };
  LobbyCommandLine line;
  line.gameId = number(0);
  line.serverHost = cut(1, LobbyCommandLine::kMaxHostLength);
  line.roomId = number(2);
  // The formatter prints the handle as a signed number; the cast maps a negative one back to the
  // same 32 bits, so -1 becomes 0xFFFFFFFF.
  line.lobbyWindow = static_cast<uint32_t>(number(3));
  line.carried4 = number(4);
  line.userId = number(5);
  line.tableNo = number(6);
  line.chair = number(7);
  line.lookerOn = number(8);
  line.relaunched = number(9);
  line.windowTitle = cut(10, LobbyCommandLine::kMaxTitleLength);
  line.serverPort = number(11);
  line.roomOptions = number(12);
  line.tableOptions = number(13);
  line.word308 = number(14);
  return line;
}

std::string FormatRelaunchCommandLine(const LobbyCommandLine& line, int32_t roomOptions,
                                      int32_t tableOptions, int32_t word308) {
  // All fifteen fields are written, the optional ones too; the constants 0 and 1 fill fields 8 and
  // 9.
  return platform::Format("\"%d|%s|%d|%d|%d|%d|%d|%d|%d|%d|%s|%d|%d|%d|%d\"", line.gameId,
                          line.serverHost.c_str(), line.roomId, static_cast<int>(line.lobbyWindow),
                          line.carried4, line.userId, line.tableNo, line.chair, 0, 1,
                          line.windowTitle.c_str(), line.serverPort, roomOptions, tableOptions,
                          word308);
}
