// The platform's handlers of the table notifications: records, views, lobby
// and sounds.

#include <gtest/gtest.h>

#include <vector>

#include "client/program_sounds.h"
#include "client/table_notify_handler.h"
#include "tests/client/notify_fixtures.h"
#include "tests/client/recording_table_frame.h"

namespace {

using clienttest::NotifyBytes;
using clienttest::NotifyTestApp;
using clienttest::RecordingTableFrame;
using Calls = std::vector<std::string>;

// Seats the own user on chair 1 and another player on chair 2, with a recording frame attached.
// Tests send raw notifications and then compare the app's records and the frame's list of calls.
class TableNotifyRecordsTest : public testing::Test {
 protected:
  TableNotifyRecordsTest() {
    app.Seat(1, NotifyTestApp::kOwnId, "own");
    app.Seat(2, 6002, "other", "nick");
    handler.SetMainFrame(&frame);
  }

  NotifyTestApp app;
  RecordingTableFrame frame;
  // Declared after app and frame, so it is built when both exist and destroyed before them.
  TableNotifyHandler handler{app};
};

PlayerWireRecord Wire(int32_t userId, int32_t chair, const char* name) {
  PlayerWireRecord wire;
  wire.UserId = userId;
  wire.Chair = chair;
  wire.PortraitId = 3;
  wire.Score = 120;
  SetRecordText(wire.UserName, name);
  return wire;
}

// A notification that is exactly one wire record long, the least the handler accepts for this
// code.
NotifyBytes SatDown(int32_t userId, int32_t chair, const char* name) {
  return NotifyBytes(sizeof(PlayerWireRecord)).Record(0, Wire(userId, chair, name));
}

TEST_F(TableNotifyRecordsTest, ScoreRowsUpdateKnownUsersAndCutTheLevelTextToTheRecord) {
  // A 20-byte head with the row count at +0, then rows of 52 bytes, starting at 20, 72 and 124.
  // Within a row the user id is at +0, the score at +8, silver at +12, the level index at +16 and
  // the level text at +20.
  NotifyBytes rows(20 + 3 * 52);
  rows.Int(0, 3);
  rows.Int(20, 6002).Int(28, 900).Int(32, 55).Int(36, 4).Text(40, "甲乙丙丁戊己庚辛壬癸");  // 20 bytes
  // An unknown id skips its own row only; the row after it must still be applied.
  rows.Int(72, 9999).Int(80, 1);                                                        // nobody here
  rows.Int(124, NotifyTestApp::kOwnId).Int(132, -7).Text(144, "新手");
  handler.OnNotification(NTF_SCORES, rows);
  const PlayerRecord& other = app.PlayerSlot(2);
  EXPECT_EQ(other.Score, 900);
  EXPECT_EQ(other.Silver, 55);
  EXPECT_EQ(other.LevelIndex, 4);
  EXPECT_EQ(RecordText(other.LevelName), "甲乙丙丁戊己庚");  // 14 bytes: no half character
  EXPECT_EQ(app.PlayerSlot(1).Score, -7);
  EXPECT_EQ(RecordText(app.PlayerSlot(1).LevelName), "新手");
  // One refresh for the whole notification, not one for each row.
  EXPECT_EQ(frame.calls, Calls{"UpdateScoreRows"});

  // A count the rows do not fill, or a negative one: nothing changes.
  frame.calls.clear();
  // Four rows would need 20 + 4 * 52 = 228 bytes, but the buffer has 176. The first row's score is
  // set to 1 as well, so a score still at 900 proves that not even the rows present were applied.
  for (int32_t count : {4, -1}) {
    rows.Int(0, count).Int(28, 1);
    handler.OnNotification(NTF_SCORES, rows);
  }
  EXPECT_EQ(other.Score, 900);
  EXPECT_TRUE(frame.calls.empty());
}

TEST_F(TableNotifyRecordsTest, APlayerSitsDownOnlyOnAChairOfTheRecordsAndNotDuringAGame) {
  // Wire sets no Wins, so the 99 has to be 0 afterwards; a handler that only copied the received
  // fields over the old record would leave it.
  app.PlayerSlot(0).Wins = 99;  // the chair's old record goes whole
  handler.OnNotification(NTF_PLAYER_SAT_DOWN, SatDown(6003, 0, "newcomer"));
  const PlayerRecord& seated = app.PlayerSlot(0);
  EXPECT_EQ(seated.UserId, 6003);
  EXPECT_EQ(RecordText(seated.UserName), "newcomer");
  EXPECT_EQ(seated.Score, 120);
  EXPECT_EQ(seated.Wins, 0);
  EXPECT_EQ(frame.calls, (Calls{"AddUserRow:6003", "OnPlayerSatDown:6003"}));

  frame.calls.clear();
  // None of these chairs has a record, so using one as an index would write outside the records.
  for (int32_t chair : {-1, 8, 1000000}) handler.OnNotification(NTF_PLAYER_SAT_DOWN, SatDown(6004, chair, "x"));
  app.SetRoundRunning(true);
  // Chair 3 has a record and the fixture leaves it free, so the running round is the only reason
  // to refuse.
  handler.OnNotification(NTF_PLAYER_SAT_DOWN, SatDown(6004, 3, "x"));
  EXPECT_EQ(app.FindUserRecord(6004), nullptr);
  EXPECT_TRUE(frame.calls.empty());
}

TEST_F(TableNotifyRecordsTest, AUserLeavesOnlyFromTheOwnTableAndChairTheRecordNames) {
  struct Case {
    int32_t userId, chair, table;
    bool leaves;
  };
  // The first three cases each have one thing wrong: the chair (1 for 2), the table (5 for 4) or
  // the user (6010 for 6002). The matching case has to come last, because it empties the record
  // the others are compared with and its calls are checked after the loop.
  for (const Case& c : {Case{6002, 1, 4, false}, Case{6002, 2, 5, false}, Case{6010, 2, 4, false},
                        Case{6002, 2, 4, true}}) {
    frame.calls.clear();
    // User id at +0, chair at +4 and table at +28, so the 32 bytes end with the table number.
    handler.OnNotification(NTF_USER_LEFT, NotifyBytes(32).Int(0, c.userId).Int(4, c.chair).Int(28, c.table));
    // A user id of 0 marks an empty record.
    EXPECT_EQ(app.PlayerSlot(2).UserId == 0, c.leaves) << c.userId << " " << c.chair << " " << c.table;
    EXPECT_EQ(frame.calls.size(), c.leaves ? 2u : 0u);
  }
  EXPECT_EQ(frame.calls, (Calls{"RemoveUserRow:6002", "OnUserLeft:6002"}));
  EXPECT_TRUE(frame.notices.empty());  // the own user plays
}

TEST(TableNotifyRecords, ALookerOnWhosePlayerLeavesIsToldTheWatchIsOver) {
  NotifyTestApp app(2, true);
  app.Seat(2, 6002, "other", "nick");
  RecordingTableFrame frame;
  TableNotifyHandler handler(app);
  handler.SetMainFrame(&frame);
  // The same notification that only removes the player's row for a playing user; here the own user
  // looks on, so a notice follows.
  handler.OnNotification(NTF_USER_LEFT, NotifyBytes(32).Int(0, 6002).Int(4, 2).Int(28, 4));
  ASSERT_EQ(frame.notices.size(), 1u);
  EXPECT_EQ(frame.notices[0].text, "other[nick] 已经离开，旁观结束。");
  EXPECT_EQ(frame.notices[0].seconds, 30u);
}

TEST_F(TableNotifyRecordsTest, TableInfoRefillsTheViewsAndHandsOnTheStateBehindTheRecords) {
  // Overrides the hook that receives the bytes after the player records and copies them, so they
  // can be compared once the notification is handled.
  struct StateCatcher : TableNotifyHandler {
    using TableNotifyHandler::TableNotifyHandler;
    void OnTableStateArrived(NotifyData state) override { arrived = {state.begin(), state.end()}; }
    std::vector<uint8_t> arrived;
  } catcher(app);
  catcher.SetMainFrame(&frame);
  // A 64-byte head, two records of 136 bytes and 3 bytes of state, which therefore start at 64 +
  // 272 = 336.
  NotifyBytes info(64 + 2 * 136 + 3);
  // The 6 at +4 becomes the table number, and the 2 at +8 is the player count that decides where
  // the state begins.
  info.Int(4, 6).Int(8, 2).Int(12, 6007).Int(16, NotifyTestApp::kOwnId);
  info.Record(64, Wire(6007, 0, "a")).Record(64 + 136, Wire(NotifyTestApp::kOwnId, 1, "own"));
  info.Text(64 + 2 * 136, "xyz");
  catcher.OnNotification(NTF_TABLE_INFO, info);
  EXPECT_EQ(app.GetTableNo(), 6);
  EXPECT_EQ(app.GetChairNo(), 1);
  EXPECT_EQ(frame.calls, (Calls{"RefillPlayerRows", "OnTableInfo"}));
  EXPECT_EQ(catcher.arrived, (std::vector<uint8_t>{'x', 'y', 'z'}));

  // Nine players do not fit the records: nothing happens.
  frame.calls.clear();
  catcher.arrived.clear();
  info.Int(8, 9);
  catcher.OnNotification(NTF_TABLE_INFO, info);
  EXPECT_TRUE(frame.calls.empty());
  EXPECT_TRUE(catcher.arrived.empty());
}

TEST_F(TableNotifyRecordsTest, SessionEndClosesTheConnectionAndResetsTheTable) {
  // This code has no fields to read, so an empty notification is enough.
  handler.OnNotification(NTF_SESSION_ENDED, {});
  EXPECT_FALSE(frame.leaverMayClose);
  EXPECT_EQ(frame.calls, Calls{"OnTableReset"});
  EXPECT_EQ(app.connection.disconnects, 1);
}

TEST_F(TableNotifyRecordsTest, OnlyACallForTheOwnUserRings) {
  // Both notifications carry 6002 at +0; only the called id at +16 differs, so that field alone
  // decides about the sound.
  handler.OnNotification(NTF_PLAYER_CALLED, NotifyBytes(20).Int(0, 6002).Int(16, 6002));
  EXPECT_TRUE(app.sounds.empty());
  handler.OnNotification(NTF_PLAYER_CALLED, NotifyBytes(20).Int(0, 6002).Int(16, NotifyTestApp::kOwnId));
  EXPECT_EQ(app.sounds, (std::vector<std::pair<int, int>>{{kSoundPlayerCalled, 1}}));
}

TEST_F(TableNotifyRecordsTest, ALookerOnLeavingLeavesThePlayerList) {
  PlayerRecord& looker = app.LookerSlot(3);
  looker.UserId = 7001;
  handler.OnNotification(NTF_LOOKER_LEFT, NotifyBytes(4).Int(0, 7001));
  // No looker has id 7002, so the list must show one removal, not two.
  handler.OnNotification(NTF_LOOKER_LEFT, NotifyBytes(4).Int(0, 7002));
  EXPECT_EQ(frame.calls, Calls{"RemoveUser:7001"});
}

}  // namespace
