/*
 * Drives a PlayerList against a seated table, an in-memory ReportList and a recording host, so
 * that rows, menu texts, commands, popup placement and row colours can be checked without a
 * window. The fixture seats three players and one looker-on, and most tests then call
 * OnGameEntered to turn those records into rows. After that a test changes records in the app or
 * passes raw notify bytes to the list, and reads the cells back by user id and column title. What
 * the list asks of the host or the connection is collected in members that the tests compare.
 */
#include "client/player_list.h"

#include <gtest/gtest.h>

#include "client/enter_data.h"
#include "client/game_client_app.h"
#include "client/screen_metrics.h"
#include "tests/client/notify_fixtures.h"

namespace {

using clienttest::NotifyBytes;
using clienttest::NotifyTestApp;

// Chat inputs and detail requests pile up in call order, while the call notice and the popup keep
// just the latest call.
class RecordingHost : public PlayerListHost {
 public:
  void SetChatInput(const std::string& text) override { chatInputs.push_back(text); }
  void RequestUserDetails(int32_t userId) override { details.push_back(userId); }
  void ShowCallNotice(std::span<const uint8_t> notice) override { callNotice.assign(notice.begin(), notice.end()); }
  // The popup test's expected rectangles are measured back from this right edge of 1024 and bottom
  // edge of 768.
  platform::Rect MainWindowRect() const override { return {0, 0, 1024, 768}; }
  void ShowRequestPopup(int32_t userId, const RequestPopupPlacement& placement) override {
    popupUser = userId;
    popup = placement;
  }

  std::vector<std::string> chatInputs;
  std::vector<int32_t> details;
  std::vector<uint8_t> callNotice;
  int32_t popupUser = 0;
  RequestPopupPlacement popup;
};

class CallingConnection : public clienttest::CountingConnection {
 public:
  using CountingConnection::CountingConnection;
  // Returning true reports the call as made, and the id is kept so a test can tell a call that
  // went out from one that was held back.
  bool CallPlayer(int32_t userId) override {
    called.push_back(userId);
    return true;
  }
  std::vector<int32_t> called;
};

class TableApp : public NotifyTestApp {
 public:
  using NotifyTestApp::NotifyTestApp;
  GameConnection* GetConnection() override { return &calls; }
  // Built after the NotifyTestApp base, so it can take this app as its argument; GetConnection
  // hands out this same object, which is why tests can read calls.called directly.
  CallingConnection calls{*this};
};

class PlayerListTest : public ::testing::Test {
 protected:
  PlayerListTest() : app(1), list(app, rows, host) {
    Player(0, 7001, "alice", 120, 30, "长工");
    Player(1, NotifyTestApp::kOwnId, "me", 50, 10, "短工");
    Player(2, 7003, "carol", 900, 70, "地主");
    Looker(0, 8001, "dave", 2);
  }

  // Seat returns the app's own record by reference, so the figures set here go straight into the
  // table and not into a copy.
  PlayerRecord& Player(int chair, int32_t id, const char* name, int score, int silver, const char* level) {
    PlayerRecord& r = app.Seat(chair, id, name);
    r.Score = score;
    r.Silver = silver;
    SetRecordText(r.LevelName, level);
    return r;
  }
  // The slot is reset first so that nothing from an earlier occupant survives. For a looker-on,
  // Chair holds the chair being watched: dave gets 2 and his row therefore names carol.
  void Looker(int slot, int32_t id, const char* name, int watchedChair) {
    PlayerRecord& r = app.LookerSlot(slot);
    r = PlayerRecord{};
    r.UserId = id;
    r.LookerOn = 1;
    r.Chair = watchedChair;
    SetRecordText(r.UserName, name);
  }
  // Finds the row by user id on each call, so an expectation stays valid after rows have moved.
  std::string Cell(int32_t userId, const char* title) const {
    return rows.ItemText(rows.FindItemByData(userId), rows.FindColumnByTitle(title));
  }
  std::vector<int64_t> RowUsers() const {
    std::vector<int64_t> ids;
    for (int i = 0; i < rows.RowCount(); ++i) ids.push_back(rows.RowAt(i).data);
    return ids;
  }

  // The order of these members matters: list is constructed from the other three, so it has to
  // come last, and it is then also destroyed first.
  TableApp app;
  ReportList rows;
  RecordingHost host;
  PlayerList list;
};

TEST_F(PlayerListTest, ColumnsFollowTheRoomsSilverFirstOption) {
  auto titles = [&] {
    std::vector<std::string> out;
    for (const ReportColumn& c : rows.Columns()) out.push_back(c.title);
    return out;
  };
  list.SetupColumns();
  EXPECT_EQ(titles(), (std::vector<std::string>{"用户名", "级别", "积分", "银子", "旁观对象"}));
  EXPECT_EQ(rows.Columns()[2].width, 80);
  app.SetRoomOptions(RoomInfo::kSilverFirstColumns);
  // The list has its columns already at this point. Comparing against exactly five titles shows
  // that a second setup replaces them and does not append.
  list.SetupColumns();
  EXPECT_EQ(titles(), (std::vector<std::string>{"用户名", "银子", "级别", "积分", "旁观对象"}));
  EXPECT_EQ(rows.Columns()[1].width, 80);
}

TEST_F(PlayerListTest, RowsByUserPlayersThenLookersOnAReAddedUserMovesToTheEnd) {
  list.OnGameEntered();
  EXPECT_EQ(RowUsers(), (std::vector<int64_t>{7001, NotifyTestApp::kOwnId, 7003, 8001}));
  EXPECT_EQ(Cell(7003, "积分"), "900");
  EXPECT_EQ(Cell(7003, "银子"), "70");
  EXPECT_EQ(Cell(7003, "级别"), "地主");
  EXPECT_EQ(Cell(7003, "旁观对象"), "");
  // A looker-on has no portrait and shows the player watched.
  EXPECT_EQ(rows.RowAt(3).image, -1);
  EXPECT_EQ(Cell(8001, "旁观对象"), "carol");
  EXPECT_TRUE(list.IsOwnRow(1));
  EXPECT_FALSE(list.IsOwnRow(0));

  // Alice has a row already, so adding her again must drop the old one: the count stays at four
  // and she goes from first to last.
  list.AddUserRow(app.PlayerSlot(0));
  EXPECT_EQ(RowUsers(), (std::vector<int64_t>{NotifyTestApp::kOwnId, 7003, 8001, 7001}));

  // Nobody and nameless users get no row.
  PlayerRecord nameless;
  nameless.UserId = 9;
  list.AddUserRow(nameless);
  list.AddUserRow(PlayerRecord{});
  EXPECT_EQ(rows.RowCount(), 4);

  list.RemoveUserRow(app.PlayerSlot(2));
  EXPECT_EQ(rows.FindItemByData(7003), -1);
  // RemoveUserRow took away carol's row but left her record in chair 2, so a refill from the
  // chairs brings her back. The rows return to chair order, and the looker-on is not among them.
  list.RefillPlayerRows();
  EXPECT_EQ(RowUsers(), (std::vector<int64_t>{7001, NotifyTestApp::kOwnId, 7003}));
}

// Unlike RemoveUserRow, RemoveUser also clears the record in the app, so neither a lookup by id
// nor the slot itself still shows the user.
TEST_F(PlayerListTest, RemovingAUserFreesTheirSlot) {
  list.OnGameEntered();
  list.RemoveUser(*app.FindUserRecord(8001));
  EXPECT_EQ(rows.FindItemByData(8001), -1);
  EXPECT_EQ(app.FindUserRecord(8001), nullptr);
  EXPECT_EQ(app.LookerSlot(0).UserId, 0);
}

TEST_F(PlayerListTest, ScoreRowsReachTheirUsersRowsWhateverTheRowOrder) {
  list.OnGameEntered();
  list.AddUserRow(app.PlayerSlot(0));  // alice now last: rows are no longer in chair order
  // The handler has put the new figures into the records already.
  app.PlayerSlot(0).Score = 125;
  app.PlayerSlot(2).Silver = 75;
  // The layout is a 20-byte head with the row count at 0, then 52 bytes per row starting with the
  // user id, 176 bytes in all. Only ids are filled in here, so the 125 and 75 expected below can
  // come from nowhere but the records.
  NotifyBytes data(20 + 52 * 3);
  data.Int(0, 3).Int(20, 7003).Int(20 + 52, 7001).Int(20 + 104, 4242);  // 4242: nobody here
  list.UpdateScoreRows(data);
  EXPECT_EQ(Cell(7001, "积分"), "125");
  EXPECT_EQ(Cell(7003, "银子"), "75");
  EXPECT_EQ(Cell(8001, "积分"), "0");  // the looker-on's row is untouched

  // A count beyond the rows that arrived changes nothing.
  app.PlayerSlot(0).Score = 1;
  // Two rows would need 20 + 2 * 52 = 124 bytes, but 72 arrive. The cell keeps 125 although the
  // record now says 1, which shows that not even the complete first row is applied.
  NotifyBytes cut(20 + 52);
  cut.Int(0, 2).Int(20, 7001);
  list.UpdateScoreRows(cut);
  EXPECT_EQ(Cell(7001, "积分"), "125");
}

TEST_F(PlayerListTest, RoundResultsUpdateEachChairsRecordAndItsUsersRow) {
  EnterData names;
  for (int chair = 0; chair < 3; ++chair) names.players.push_back(app.PlayerSlot(chair));
  names.lookers.push_back(app.LookerSlot(0));
  // Level numbers index this list from zero, so level 1 is the second name; 3 and 7 lie past its
  // end.
  names.levelNames = {"贫农", "中农"};
  app.TakeEnterData(names);
  list.OnGameEntered();
  // Moves alice to the last row, so a result applied by chair number as if it were a row number
  // would land on the wrong user.
  list.AddUserRow(app.PlayerSlot(0));
  NotifyBytes result(PlayerList::kRoundResultBytes);
  result.Int(4 * 2, 3);
  // The offsets count 4-byte fields, with the chair number added to each base: 40 is the old
  // score, 72 its change, 48 the old silver, 80 its change. Chair 0 gets 120 + 15 = 135 and 30 - 5
  // = 25, chair 1 gets 50 - 10 = 40 and 10 + 2 = 12.
  result.Int(4 * 40, 120).Int(4 * 72, 15).Int(4 * 48, 30).Int(4 * 80, -5);  // chair 0
  result.Int(4 * 41, 50).Int(4 * 73, -10).Int(4 * 49, 10).Int(4 * 81, 2);   // chair 1
  // A level text in the result is shown as it is. Without one the name comes from the level list,
  // and if the number has no name there the old text stays, so carol keeps hers while her
  // LevelIndex still becomes 7.
  result.Int(4 * 96, 3).Text(4 * 104, "富农");
  result.Int(4 * 97, 1);  // no level text for chairs 1 and 2
  result.Int(4 * 98, 7).Int(4 * 42, 900);  // level 7 has no name either
  list.UpdatePlayerResults(result);
  EXPECT_EQ(app.PlayerSlot(0).Score, 135);
  EXPECT_EQ(app.PlayerSlot(0).Silver, 25);
  EXPECT_EQ(app.PlayerSlot(0).LevelIndex, 3);
  EXPECT_EQ(Cell(7001, "积分"), "135");
  EXPECT_EQ(Cell(7001, "级别"), "富农");
  EXPECT_EQ(Cell(NotifyTestApp::kOwnId, "积分"), "40");
  EXPECT_EQ(Cell(NotifyTestApp::kOwnId, "银子"), "12");
  EXPECT_EQ(Cell(NotifyTestApp::kOwnId, "级别"), "中农");
  EXPECT_EQ(Cell(7003, "级别"), "地主");
  EXPECT_EQ(app.PlayerSlot(2).LevelIndex, 7);
  EXPECT_EQ(Cell(8001, "积分"), "0");  // lookers-on are not in the result

  // Too short, or more chairs than records: nothing changes.
  NotifyBytes wide(PlayerList::kRoundResultBytes);
  // If this count were accepted, chair 0 would end with a score of 1 + 0 = 1, so the 135 below
  // proves the whole result was dropped.
  wide.Int(4 * 2, 9).Int(4 * 40, 1);
  list.UpdatePlayerResults(wide);
  list.UpdatePlayerResults(std::span(result.data()).first(100));
  EXPECT_EQ(app.PlayerSlot(0).Score, 135);
}

TEST_F(PlayerListTest, MenuTextsAndTheCallItemsRule) {
  list.OnGameEntered();
  const PlayerMenuTexts alice = list.MenuTextsFor(0);
  EXPECT_EQ(alice.displayName, "alice");
  EXPECT_EQ(alice.level, "级别：长工");
  EXPECT_EQ(alice.score, "积分：120分");
  EXPECT_EQ(alice.silver, "银子：30两");
  EXPECT_FALSE(alice.silverFirst);
  EXPECT_TRUE(alice.callEnabled);
  EXPECT_FALSE(list.MenuTextsFor(1).callEnabled);  // the own row
  EXPECT_FALSE(list.MenuTextsFor(3).callEnabled);  // a looker-on

  TableApp watching(1, true);
  // The same user as in row 0 above, so the different callEnabled can come only from the own user
  // being a looker-on.
  watching.Seat(0, 7001, "alice");
  ReportList watchRows;
  PlayerList watchList(watching, watchRows, host);
  watchList.OnGameEntered();
  EXPECT_FALSE(watchList.MenuTextsFor(0).callEnabled);  // the own user watches
}

TEST_F(PlayerListTest, ClicksAndCommandsReachTheFrameForTheRowsUser) {
  list.OnGameEntered();
  // Clicks carry a row index while commands carry a user id. Row 2 is carol and row 0 is alice, as
  // OnGameEntered fills the rows by chair.
  list.OnRowClicked(2);
  list.OnRowDoubleClicked(0);
  EXPECT_EQ(host.chatInputs, std::vector<std::string>{"carol,"});
  EXPECT_EQ(host.details, std::vector<int32_t>{7001});

  list.OnCommand(kCmdPlayerHello, 7003);
  list.OnCommand(kCmdPlayerDetails, 7003);
  list.OnCommand(kCmdCallPlayer, 7003);
  EXPECT_EQ(host.chatInputs.back(), "carol,");
  EXPECT_EQ(host.details.back(), 7003);
  EXPECT_EQ(app.calls.called, std::vector<int32_t>{7003});
  ASSERT_EQ(host.callNotice.size(), 40u);
  EXPECT_EQ(LoadLEInt32(host.callNotice.data()), NotifyTestApp::kOwnId);
  EXPECT_EQ(LoadLEInt32(host.callNotice.data() + 12), 1);  // own chair
  EXPECT_EQ(LoadLEInt32(host.callNotice.data() + 16), 7003);
  EXPECT_EQ(LoadLEInt32(host.callNotice.data() + 20), 2);  // called user's chair

  // A user whose row has gone gets nothing.
  list.RemoveUserRow(app.PlayerSlot(2));
  list.OnCommand(kCmdCallPlayer, 7003);
  list.OnCommand(kCmdPlayerDetails, 7003);
  EXPECT_EQ(app.calls.called.size(), 1u);
  EXPECT_EQ(host.details.size(), 2u);
}

TEST_F(PlayerListTest, RequestPopupSitsAboveTheMainWindowsBottomRightScaledToTheScreen) {
  SetLogicalDpiSource([](ScreenAxis) { return 96; });
  list.ShowRequestPopup(8001);
  EXPECT_EQ(host.popupUser, 8001);
  // At 96 dpi the popup measures 160 by 80 and keeps 10 pixels from the right and bottom edges:
  // 1024 - 10 - 160 = 854 and 768 - 10 - 80 = 678.
  EXPECT_EQ(host.popup.rect, (platform::Rect{854, 678, 1014, 758}));
  EXPECT_EQ(host.popup.topColor, 0x808000u);
  EXPECT_EQ(host.popup.holdSeconds, 30u);
  // Each axis scales by its own dpi over 96. Across, 1.25 makes 160 into 200 and 10 into 12, the
  // half pixel being cut off; down, 1.5 makes 80 into 120 and 10 into 15.
  SetLogicalDpiSource([](ScreenAxis axis) { return axis == ScreenAxis::kHorizontal ? 120 : 144; });
  list.ShowRequestPopup(8001);
  EXPECT_EQ(host.popup.rect, (platform::Rect{1024 - 12 - 200, 768 - 15 - 120, 1024 - 12, 768 - 15}));
  // The source is set for the whole process, so it must not stay behind for tests that run later.
  SetLogicalDpiSource(nullptr);
}

TEST_F(PlayerListTest, ColourMarkingPicksFriendThenKnownThenUnwelcome) {
  list.OnGameEntered();
  // The flags are set after the rows were filled, so RowColor has to read the record at the time
  // of the call and not something stored with the row.
  app.PlayerSlot(0).FriendFlag = 1;
  app.PlayerSlot(2).UnwelcomeFlag = 1;
  EXPECT_FALSE(list.RowColor(0).has_value());  // the switch is off
  list.SetColorMarking(true);
  EXPECT_EQ(list.RowColor(0), list.FriendColor());
  EXPECT_EQ(list.RowColor(2), list.UnwelcomeColor());
  EXPECT_FALSE(list.RowColor(1).has_value());
  EXPECT_FALSE(list.RowColor(3).has_value());
}

}  // namespace
