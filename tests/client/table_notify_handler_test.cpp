/*
 * Feeds notification codes and byte buffers to OnNotification and reads back from the recording
 * handler which operation ran and with how many bytes. The first test ties each code of its table
 * to one operation name. The second shows that other codes, and buffers that end before a code's
 * fields do, reach no operation. No main frame is set, so the tests cover the dispatch and not the
 * effects.
 */
#include "client/table_notify_handler.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/client/notify_fixtures.h"
#include "tests/client/recording_notify_handler.h"

namespace {

using clienttest::RecordingNotifyHandler;

TEST(TableNotifyHandler, EachCodeReachesItsOperation) {
  struct Case {
    int32_t code;
    const char* operation;
  };
  const std::vector<Case> cases = {
      {201200, "OnPlayerCalled"},          {201210, "OnChatMessage"},
      {211000, "OnSessionEnded"},          {211010, "OnUserLeft"},
      {211011, "OnPlayerSatDown"},         {211020, "OnLookerLeft"},
      {211025, "OnLobbyNotify"},           {211028, "OnTableInfo"},
      {211030, "OnScoreRows"},             {211110, "OnTableEndedSilver"},
      {211130, "OnTableEndedScoreLow"},    {211132, "OnTableEndedScoreHigh"},
      {211134, "OnTableEndedPlayerRounds"}, {211136, "OnTableEndedTableRounds"},
      {211137, "OnTableEndedHours"},       {211138, "OnTableEndedText"},
      {211200, "OnServerText"},            {211410, "OnResultsPage"},
  };
  const std::vector<uint8_t> data(200, 1);
  for (const Case& c : cases) {
    // A new app and handler for each code, so that the one recorded call can only come from this
    // code.
    clienttest::NotifyTestApp app;
    RecordingNotifyHandler handler(app);
    handler.OnNotification(c.code, data);
    ASSERT_EQ(handler.calls.size(), 1u) << c.code;
    EXPECT_EQ(handler.calls[0].first, c.operation) << c.code;
    EXPECT_EQ(handler.calls[0].second, data.size());
  }
}

TEST(TableNotifyHandler, UnknownCodesAndNotificationsShorterThanTheirFieldsAreDropped) {
  clienttest::NotifyTestApp app;
  RecordingNotifyHandler handler(app);
  const std::vector<uint8_t> data(200, 1);
  for (int32_t code : {0, 1, 2, 201201, 211001, 229500}) handler.OnNotification(code, data);
  EXPECT_TRUE(handler.calls.empty());

  // The called user id sits at +16, the text of the results page at +32.
  handler.OnNotification(NTF_PLAYER_CALLED, std::vector<uint8_t>(19));
  handler.OnNotification(NTF_RESULTS_PAGE, std::vector<uint8_t>(31));
  // A seated player's record takes 136 bytes, so 135 is one short.
  handler.OnNotification(NTF_PLAYER_SAT_DOWN, std::vector<uint8_t>(135));
  EXPECT_TRUE(handler.calls.empty());
  // 16 + 4 = 20 bytes are just enough for the called user id, so this call is the first to be
  // recorded.
  handler.OnNotification(NTF_PLAYER_CALLED, std::vector<uint8_t>(20));
  handler.OnNotification(NTF_CHAT, {});  // handed on whole, whatever its length
  ASSERT_EQ(handler.calls.size(), 2u);
  EXPECT_EQ(handler.calls[1].first, "OnChatMessage");
}

}  // namespace
