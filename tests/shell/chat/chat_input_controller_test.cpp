#include "shell/chat/chat_input_controller.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/screenshot.h"
#include "platform/path.h"
#include "tests/client/notify_fixtures.h"
#include "tests/platform/scratch_dir.h"
#include "tests/shell/chat/recording_chat_sink.h"

namespace {

using clienttest::NotifyTestApp;
using Lines = std::vector<std::string>;

class FakeInput : public ChatInput {
 public:
  std::string GetText() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
  void AddHistory(const std::string& t) override { history.push_back(t); }
  void FocusAtEnd() override { ++focused; }
  std::string text;
  Lines history;
  int focused = 0;
};

class RecordingHost : public ChatCommandHost, public ChatTextWindow {
 public:
  bool RunDebugCommand(const std::string& text) override {
    calls.push_back("debug " + text);
    return text == "/showfps";
  }
  void CheckOnline() override { calls.push_back("check online"); }
  void ToggleAutoPlay() override { calls.push_back("auto play"); }
  void SendTimeUp() override { calls.push_back("time up"); }
  void ResumeOrRelogin() override { calls.push_back("relogin"); }
  void AppendChatText(const std::string& markup) override { calls.push_back("chat " + markup); }
  void OpenUrl(const std::string& url) override { calls.push_back("open " + url); }
  void ClearText() override { calls.push_back("clear"); }
  void EnableLinks(bool on) override { calls.push_back(on ? "links on" : "links off"); }
  Lines calls;
};

class ChatInputControllerTest : public testing::Test {
 protected:
  ChatInputControllerTest() { app.Seat(1, NotifyTestApp::kOwnId, "me"); }

  void Type(const std::string& text) { input.text = text; }

  platform::ScopedFakeClock clock{100000};
  NotifyTestApp app;
  FakeInput input;
  RecordingHost host;
  chattest::RecordingChatSink sink;
  ChatInputController chat{app, host, input, host, sink};
};

TEST_F(ChatInputControllerTest, ALineGoesOutCutOnACharacterAndNotTwiceInTwoSeconds) {
  Type("hello");
  chat.SubmitInput();
  EXPECT_EQ(app.connection.chats, Lines{"hello"});
  EXPECT_EQ(input.text, "");
  EXPECT_EQ(input.history, Lines{"hello"});

  clock->Advance(1999);
  Type("again");
  chat.SendText();
  EXPECT_EQ(app.connection.chats.size(), 1u);
  EXPECT_EQ(input.text, "again");  // kept for later

  clock->Advance(1);
  // 60 ASCII bytes, then a character whose second byte would be the 62nd.
  Type(std::string(60, 'a') + "金块" + "tail");
  chat.SendText();
  ASSERT_EQ(app.connection.chats.size(), 2u);
  EXPECT_EQ(app.connection.chats[1], std::string(60, 'a'));
  EXPECT_EQ(input.text, "");

  clock->Advance(5000);
  Type(std::string(59, 'b') + "金块");
  chat.SendText();
  EXPECT_EQ(app.connection.chats[2], std::string(59, 'b') + "金");

  clock->Advance(5000);
  Type("");
  chat.SendText();
  EXPECT_EQ(app.connection.chats.size(), 3u);
}

TEST_F(ChatInputControllerTest, SlashLinesAreCommandsAndNeverChat) {
  struct Case {
    const char* typed;
    Lines calls;
    bool cleared;
  };
  const std::vector<Case> cases = {
      {"/showfps", {"debug /showfps"}, false},
      {"/clear", {"debug /clear", "clear"}, true},
      {"/check online", {"debug /check online", "check online"}, true},
      {"/Killer3000", {"debug /Killer3000", "auto play", "chat <c=255>要你命3000...启动完毕!Good Luck!\r\n"}, true},
      {"/UpdataGame", {"debug /UpdataGame", "relogin"}, true},
      {"/GameOver", {"debug /GameOver", "time up"}, true},
      {"/GameError", {"debug /GameError"}, true},
      {"/CLEAR", {"debug /CLEAR"}, true},
      {"/nonsense", {"debug /nonsense"}, true},
  };
  for (const Case& c : cases) {
    host.calls.clear();
    Type(c.typed);
    chat.SubmitInput();
    EXPECT_EQ(host.calls, c.calls) << c.typed;
    EXPECT_EQ(input.text.empty(), c.cleared) << c.typed;
  }
  EXPECT_TRUE(app.connection.chats.empty());

  // The send button sends what is typed, slash or not.
  Type("/clear");
  chat.SendText();
  EXPECT_EQ(app.connection.chats, Lines{"/clear"});
}

TEST_F(ChatInputControllerTest, FacesAfterTheFirstPageAreForMembers) {
  Type("hi");
  EXPECT_TRUE(chat.InsertFace("#悟空", 46));
  EXPECT_EQ(input.text, "hi#悟空");
  EXPECT_EQ(input.focused, 1);

  EXPECT_FALSE(chat.InsertFace("#八戒", 47));
  EXPECT_EQ(input.text, "hi#悟空");
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0], "<z=lq增值服务> #b加入<url_btn=" + chat.GetMemberPageUrl() +
                               ",lq紫晶会员>才能使用炫酷表情哦!#悟空\r\n");

  app.PlayerSlot(1).Flags = PlayerRecord::kMember;
  EXPECT_TRUE(chat.InsertFace("#八戒", 94));
  EXPECT_EQ(input.text, "hi#悟空#八戒");
}

TEST_F(ChatInputControllerTest, ScreenshotsAreNamedByTheTimeKeptSideBySideAndOnlyThenAnnounced) {
  EXPECT_EQ(ChatInputController::ScreenshotName("mkvt", 123, {2008, 1, 3, 9, 5, 7}), "mkvt_123_2008103_90507.jpg");

  platform_test::ScratchDir dir;
  platform::ScopedProgramDir programDir{platform::NativePath(dir.path())};
  clock->SetLocalTime({2008, 1, 3, 9, 5, 7});
  SetScreenGrabber(nullptr);
  EXPECT_FALSE(chat.TakeScreenshot());
  EXPECT_TRUE(sink.lines.empty());

  SetScreenGrabber([] {
    ScreenBits screen{.bitsPerPixel = 32, .width = 4, .height = 4, .stride = 16};
    screen.bits.assign(64, 90);
    return std::optional(screen);
  });
  EXPECT_TRUE(chat.TakeScreenshot());
  EXPECT_TRUE(chat.TakeScreenshot());
  SetScreenGrabber(nullptr);
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "temp/hook_5001_2008103_90507.jpg"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "temp/hook_5001_2008103_90507_2.jpg"));
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[0], "<z=lq系统通知><c=255>当前游戏截图已保存到<url_text=" + GameClientApp::GetProgramDir() +
                               "temp\\,临时目录><c=255>。\r\n");
  EXPECT_EQ(host.calls, (Lines{"links on", "links on"}));
}

TEST_F(ChatInputControllerTest, TheServicePageIsOnTheSite) {
  chat.OpenServicePage();
  EXPECT_EQ(host.calls, Lines{"open " + app.GetSiteAddress() + "service/game_pro.asp?gameid=7"});
}

TEST(FaceIndex, EntriesNeedAnEqualsSignAndATwoCharacterCode) {
  const std::vector<FaceIndexEntry> entries = ParseFaceIndex("悟空=0|八戒=3|broken|ab=2|沙僧=12");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].code, "悟空");
  EXPECT_EQ(entries[1].frame, 3);
  EXPECT_EQ(entries[2].code, "沙僧");  // the entry after the last bar
  EXPECT_EQ(entries[2].frame, 12);
  EXPECT_TRUE(ParseFaceIndex("").empty());
  EXPECT_EQ(ParseFaceIndex("悟空=1|").size(), 1u);
}

}  // namespace
