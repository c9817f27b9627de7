/*
 * Feeds raw notification bytes to HookGameNotifyHandler and checks what reaches its host, its
 * store and its table frame. One recording object stands in for the host, the game scene and the
 * score board, so the calls of all three land in one list in the order they were made, while chat
 * lines go to a sink beside it. The store and the host keep their state from one notification to
 * the next within a test, so later checks lean on earlier steps.
 */
#include "shell/hook_game_notify_handler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/record_io.h"
#include "game/table_state.h"
#include "shell/chat/chat_notices.h"
#include "shell/game_info_store.h"
#include "tests/client/notify_fixtures.h"
#include "tests/client/recording_table_frame.h"
#include "tests/shell/chat/recording_chat_sink.h"

namespace {

using clienttest::NotifyBytes;
using clienttest::NotifyTestApp;
using Calls = std::vector<std::string>;

class RecordingHost : public HookGameNotifyHost, public GameSceneEvents, public ScoreBoardEvents {
 public:
  RecordingHost(GameClientApp& app) : chat(app, sink) {}

  GameSceneEvents* GetGameScene() override { return this; }
  ScoreBoardEvents* GetScoreBoard() override { return this; }
  ChatNotices* GetGameChatView() override { return &chat; }
  bool GetRejectKanPaiAsk() const override { return rejectLooks; }
  void SetAdvertUrl(const std::string& url) override { advertUrl = url; }
  // An empty address counts as none, so a fresh host reports no advert page and a round result
  // then sends no click.
  bool HasAdvertUrl() const override { return !advertUrl.empty(); }
  // Copies the bytes, so the part can still be checked after the notification's buffer is gone.
  void StoreRoundResult(std::span<const uint8_t> part) override { roundResult.assign(part.begin(), part.end()); }
  // Shares the sink with the chat view, so a line count covers both ways of writing chat.
  void AppendChatText(const std::string& markup) override { sink.lines.push_back(markup); }
  void BringMainWindowToFront() override { calls.push_back("front"); }
  void ShowMessageBox(const std::string& text, uint32_t type, uint32_t seconds) override {
    calls.push_back("box " + std::to_string(type) + " " + std::to_string(seconds) + " " + text);
  }
  void CloseMainWindow() override { calls.push_back("close"); }

  void MarkSeatReady(int chair, int state) override {
    calls.push_back("ready " + std::to_string(chair) + " " + std::to_string(state));
  }
  void BeginNewRound() override { calls.push_back("new round"); }
  void OnGameOver(std::span<const uint8_t> result) override { calls.push_back("game over " + std::to_string(result.size())); }
  void OnGameMessage(std::span<const uint8_t> n) override { calls.push_back("message " + std::to_string(n.size())); }
  void ClearReadyMarks() override { calls.push_back("clear marks"); }
  void AddRoundColumn(std::span<const uint8_t>) override { calls.push_back("column"); }
  void ClickAdvertLink(const std::string& text) override { calls.push_back("click " + text); }
  void OnAdvertNavigate(const std::string& url) override { calls.push_back("navigate " + url); }

  // Declared before chat, which is constructed with it, so the sink exists first and is destroyed
  // last.
  chattest::RecordingChatSink sink;
  ChatNotices chat;
  Calls calls;
  bool rejectLooks = false;
  std::string advertUrl;
  std::vector<uint8_t> roundResult;
};

class HookGameNotifyHandlerTest : public testing::Test {
 protected:
  // User 6002 bears markup characters as a name, so each expected text that quotes it shows
  // whether it was escaped.
  HookGameNotifyHandlerTest() {
    app.Seat(1, NotifyTestApp::kOwnId, "me");
    app.Seat(2, 6002, "<b>", "x");
    handler.SetMainFrame(&frame);
  }

  // The fields depend on each other in this order: the host is built on the app, and the handler
  // on app, host and store.
  NotifyTestApp app;  // own chair 1, table 4
  GameInfoStore store;
  RecordingHost host{app};
  clienttest::RecordingTableFrame frame;
  HookGameNotifyHandler handler{app, host, store};
};

// Writes the record in its wire form with all other fields at their defaults. The notification
// tests take 1920 bytes as its full length and 1919 as too short.
std::vector<uint8_t> TableState(int32_t roundNo, int32_t statusFlags) {
  TableStateRecord state;
  state.RoundNo = roundNo;
  state.StatusFlags = statusFlags;
  std::vector<uint8_t> bytes(sizeof state);
  WriteRecord(state, bytes);
  return bytes;
}

TEST_F(HookGameNotifyHandlerTest, GameCodesWithGoodShortAndOutOfRangeRecords) {
  NotifyBytes result(624);
  // Byte 4 * 152 = 608 holds the 1 that is read back after the loop as HeroPending.
  result.Int(0, 3).Int(4 * 152, 1);
  struct Case {
    int32_t code;
    std::vector<uint8_t> data;
    Calls calls;  // of the scene, the board and the application
    size_t chatLines;
  };
  // Bad records sit just past a limit: 15 bytes for 16, state 3 or -1 where 2 is taken, 623 bytes
  // for 624, chair 9 for a session end. Each must leave no call and no chat line. In "ready 2 2"
  // the first number is the chair found for user 6002, the second the state.
  const std::vector<Case> cases = {
      {NTF_PLAYER_READY, NotifyBytes(16).Int(0, 6002).Int(12, 2).data(), {"ready 2 2"}, 1},
      {NTF_PLAYER_READY, NotifyBytes(15).Int(0, 6002).data(), {}, 0},
      {NTF_PLAYER_READY, NotifyBytes(16).Int(0, 6002).Int(12, 3).data(), {}, 0},
      {NTF_PLAYER_READY, NotifyBytes(16).Int(0, 6002).Int(12, -1).data(), {}, 0},
      {NTF_NEW_ROUND, TableState(7, 1), {"new round"}, 0},
      {NTF_NEW_ROUND, std::vector<uint8_t>(1919), {}, 0},
      {NTF_ROUND_RESULT, result.data(), {"column", "game over 624"}, 0},
      {NTF_ROUND_RESULT, std::vector<uint8_t>(623), {}, 0},
      {NTF_GAME_MESSAGE, std::vector<uint8_t>(50), {"message 50"}, 0},
      {NTF_LOOK_NOTICE, NotifyBytes(24).Int(0, 6002).Int(16, NotifyTestApp::kOwnId).data(), {}, 1},
      {NTF_LOOK_NOTICE, NotifyBytes(23).data(), {}, 0},
      {NTF_229580, {}, {}, 0},
      {NTF_AWARD_TEXT, NotifyBytes(20).Int(0, 2).Text(4, "金块").data(), {}, 1},
      {NTF_AWARD_TEXT, NotifyBytes(20).Int(0, 8).Text(4, "金块").data(), {}, 0},
      {NTF_AWARD_TEXT, NotifyBytes(4).data(), {}, 0},
      {NTF_SESSION_ENDED, NotifyBytes(23).data(), {}, 0},
      {NTF_SESSION_ENDED, NotifyBytes(24).Int(4, 9).data(), {}, 0},
  };
  for (const Case& c : cases) {
    // Only the two recordings are emptied; the store, the round result and the connection carry
    // over to the checks after the loop.
    host.calls.clear();
    host.sink.lines.clear();
    handler.OnNotification(c.code, c.data);
    EXPECT_EQ(host.calls, c.calls) << c.code << " with " << c.data.size() << " bytes";
    EXPECT_EQ(host.sink.lines.size(), c.chatLines) << c.code << " with " << c.data.size() << " bytes";
  }
  // The 7 comes from the full table state. The 1919 zero bytes sent after it must not have
  // replaced it.
  EXPECT_EQ(store.GetRoundNo(), 7);
  EXPECT_EQ(store.GetResultRecord().HeroPending, 1);
  // The host is handed 560 of the 624 bytes, while the scene receives the whole record.
  EXPECT_EQ(host.roundResult.size(), 560u);
  EXPECT_EQ(store.GetLookFlag(), 1);
  EXPECT_EQ(app.connection.disconnects, 0);  // no session end was taken
}

TEST_F(HookGameNotifyHandlerTest, AwardsAndChatReachTheGameChatEscaped) {
  handler.OnNotification(NTF_AWARD_TEXT, NotifyBytes(40).Int(0, 2).Text(4, "<url_btn=http://x,p>#r金"));
  handler.OnNotification(NTF_CHAT, NotifyBytes(64).Int(0, 6002).Text(48, "<z=a>"));
  handler.OnNotification(NTF_PLAYER_CALLED, NotifyBytes(20).Int(0, 6002).Int(16, NotifyTestApp::kOwnId));
  // Each < and > that came in with a name, an award or a message has a # before it, while the
  // handler's own colour tags stay bare.
  EXPECT_EQ(host.sink.lines, (Calls{"#<b#> 获得#<url_btn=http://x,p#>#r金", " #<b#>[x]说: <c=8421440>#<z=a#><><>\r\n",
                                    " #<b#>[x]呼叫 <c=32768>me<><>\r\n"}));
  EXPECT_EQ(app.sounds.size(), 1u);
}

TEST_F(HookGameNotifyHandlerTest, ATableResetClearsTheReadyMarksOnlyBetweenRoundsAndForPlayers) {
  handler.OnNotification(NTF_TABLE_RESET, {});
  EXPECT_EQ(host.calls, Calls{"clear marks"});
  host.calls.clear();
  store.SetStatusFlags(1);
  handler.OnNotification(NTF_TABLE_RESET, {});
  EXPECT_TRUE(host.calls.empty());

  NotifyTestApp looker(2, true);
  HookGameNotifyHandler lookerHandler(looker, host, store);
  // The flag goes back to 0 so that only being a looker-on can explain the missing call.
  store.SetStatusFlags(0);
  lookerHandler.OnNotification(NTF_TABLE_RESET, {});
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(HookGameNotifyHandlerTest, LookRequestsShowThePopupUnlessRejectedOrUnwelcome) {
  // The two refusals are tried apart: 6002 is unwelcome while looks are allowed, then 7000, who
  // has no seat here, asks while all looks are rejected.
  app.PlayerSlot(2).UnwelcomeFlag = 1;
  handler.OnNotification(NTF_LOOK_REQUEST, NotifyBytes(4).Int(0, 6002));
  host.rejectLooks = true;
  handler.OnNotification(NTF_LOOK_REQUEST, NotifyBytes(4).Int(0, 7000));
  EXPECT_TRUE(frame.calls.empty());
  host.rejectLooks = false;
  handler.OnNotification(NTF_LOOK_REQUEST, NotifyBytes(4).Int(0, 7000));
  EXPECT_EQ(frame.calls, Calls{"ShowRequestPopup:7000"});
}

TEST_F(HookGameNotifyHandlerTest, OnlyAPlainWebAddressThatFitsBecomesTheAdvertPage) {
  // The prefix has 19 bytes, and 19 + 237 = 256. Written at offset 32 it ends at 288, inside the
  // 300-byte notification, so the address is refused for its length and not for a cut record.
  const std::string tooLong = "http://ads.example/" + std::string(237, 'a');  // 256 bytes
  for (const std::string& url : {std::string("javascript:alert(1)"), std::string("file:///etc/passwd"), tooLong})
    handler.OnNotification(NTF_ADVERT_URL, NotifyBytes(300).Text(32, url));
  EXPECT_TRUE(host.calls.empty());
  EXPECT_FALSE(host.HasAdvertUrl());

  // One byte less is accepted and stored whole, which puts the limit between 255 and 256.
  const std::string fits = tooLong.substr(0, 255);
  handler.OnNotification(NTF_ADVERT_URL, NotifyBytes(300).Text(32, fits));
  EXPECT_EQ(host.advertUrl, fits);
  // A round result now refreshes the ranking on the advert page.
  host.calls.clear();
  // An all-zero result is enough here; the click follows the board's and the scene's calls.
  handler.OnNotification(NTF_ROUND_RESULT, std::vector<uint8_t>(624));
  EXPECT_EQ(host.calls, (Calls{"column", "game over 624", "click 刷新排名"}));
}

TEST_F(HookGameNotifyHandlerTest, TheSessionEndSaysWhoLeftAndHowThenClosesTheWindow) {
  // Chair 2 at offset 4, the forced exit at 8 and the score change at 20: -35 is shown as 35
  // points deducted. The second record leaves the last two at zero and gets the plain text.
  handler.OnNotification(NTF_SESSION_ENDED, NotifyBytes(24).Int(4, 2).Int(8, 1).Int(20, -35));
  handler.OnNotification(NTF_SESSION_ENDED, NotifyBytes(24).Int(4, 2));
  // The box comes before the close, and the name in it keeps its bare <b>, without the # used in
  // chat.
  EXPECT_EQ(host.calls, (Calls{"front", "box 65 10 <b>[x] 已经强行退出，游戏结束。(扣除35分)", "close", "front",
                               "box 65 10 <b>[x] 已经离开，游戏结束。", "close"}));
  EXPECT_EQ(app.connection.disconnects, 2);
  EXPECT_EQ(frame.calls, (Calls{"OnTableReset", "OnTableReset"}));
}

TEST_F(HookGameNotifyHandlerTest, TheTableStateBehindTheTableInfoStartsTheRound) {
  NotifyBytes info(64 + 1920);
  // Table 4 is counted from zero, so the chat line names it as table 5.
  info.Int(4, 4).Int(8, 0);
  const std::vector<uint8_t> state = TableState(9, 0);
  // Built from both iterators, so the zero bytes inside the record do not end the string early.
  info.Text(64, std::string(state.begin(), state.end()));
  handler.OnNotification(NTF_TABLE_INFO, info);
  EXPECT_EQ(store.GetRoundNo(), 9);
  EXPECT_EQ(host.calls, Calls{"new round"});
  EXPECT_EQ(host.sink.lines, Calls{" <c=255>您已经被随机分配到第5桌\r\n"});

  host.calls.clear();
  handler.OnNotification(NTF_TABLE_INFO, NotifyBytes(64 + 1919));
  EXPECT_TRUE(host.calls.empty());
}

}  // namespace
