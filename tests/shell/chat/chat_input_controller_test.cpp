/*
 * Exercises the step between the chat box and the game connection. Typed text leaves as plain
 * chat, as chat with a local echo or as a slash command, while faces, phrase files, screenshots
 * and the service page have their own calls. Fakes record what reaches the input box, the command
 * host, the local chat window and the connection. Plain lines, echoed lines and faces share one
 * two-second guard read from a fake clock, so the order of sends and clock steps within a test
 * matters.
 */
#include "shell/chat/chat_input_controller.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/screenshot.h"
#include "platform/path.h"
#include "tests/client/notify_fixtures.h"
#include "tests/platform/scratch_dir.h"
#include "shell/chat/peer_chat_text.h"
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

// Both interfaces write to one list, so the order of calls across them can be checked.
class RecordingHost : public ChatCommandHost, public ChatTextWindow {
 public:
  bool RunDebugCommand(const std::string& text) override {
    calls.push_back("debug " + text);
    // Claims a single command; the true result keeps the controller from looking further and from
    // clearing the input.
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
  // Seat 1 holds the own user, so the tests that change PlayerSlot(1).Flags change what this user
  // may do.
  ChatInputControllerTest() { app.Seat(1, NotifyTestApp::kOwnId, "me"); }

  void Type(const std::string& text) { input.text = text; }

  // Declared before the app and the controller, so both are built and destroyed while the fake
  // clock is in place.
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

  // One millisecond short of the guard: the line is refused but stays in the input.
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
  // The limit is 61 bytes, with a Chinese character counted as two. After 60 letters the next one
  // would end at byte 62, so it is dropped together with everything behind it.
  EXPECT_EQ(app.connection.chats[1], std::string(60, 'a'));
  EXPECT_EQ(input.text, "");

  clock->Advance(5000);
  Type(std::string(59, 'b') + "金块");
  chat.SendText();
  // 59 + 2 = 61 just fits; the second character would end at byte 63.
  EXPECT_EQ(app.connection.chats[2], std::string(59, 'b') + "金");

  clock->Advance(5000);
  // The guard has run out here, so it is the empty text alone that stops the send.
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
  // Each line is offered to RunDebugCommand first, and the built-in commands are tried only if
  // that returns false. Names are case-sensitive, so /CLEAR clears no chat text. An unknown
  // command is swallowed: the input is emptied and nothing is sent.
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

TEST_F(ChatInputControllerTest, EchoedLinesAndFacesShowAtOnceUnderTheSameGuard) {
  // 59 bytes for others: the character that would make 60 stays out.
  Type(std::string(58, 'a') + "金块");
  chat.SendTextWithEcho();
  EXPECT_EQ(app.connection.echoedChats, Lines{std::string(58, 'a')});
  EXPECT_TRUE(app.connection.chats.empty());
  EXPECT_EQ(input.text, "");
  // The history keeps the line as it was cut, not as it was typed.
  EXPECT_EQ(input.history, Lines{std::string(58, 'a')});
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0], " 我说: <c=8421440>" + std::string(58, 'a') + "<><>\r\n");

  // An echoed line started the guard, and it holds back a face and a plain line alike, with no
  // message to the user.
  clock->Advance(1999);
  chat.SendFace(3);
  Type("soon");
  chat.SendText();
  EXPECT_EQ(app.connection.echoedChats.size(), 1u);
  EXPECT_TRUE(app.connection.chats.empty());
  EXPECT_EQ(sink.lines.size(), 1u);

  clock->Advance(1);
  chat.SendFace(3);
  EXPECT_EQ(app.connection.echoedChats.back(), "<><z=3>");
  // The face line differs from a typed one in its bytes: a full-width colon and a bare line feed
  // at the end.
  EXPECT_EQ(sink.lines.back(), " 我说：<><z=3>\n");
  EXPECT_EQ(input.text, "soon");  // a face leaves the input alone
  chat.SendTextWithEcho();
  EXPECT_EQ(app.connection.echoedChats.size(), 2u);  // the face started the guard again

  // A member in red: the badge, the red bold tag, and no more than the
  // request carries, which is all the others see. What the own user typed
  // shows as the others see it, never as markup.
  app.PlayerSlot(1).Flags = PlayerRecord::kMember | PlayerRecord::kRedChat;
  clock->Advance(2000);
  const std::string typed = "<url=http://x/>" + std::string(70, 'b');
  Type(typed);
  chat.SendTextWithEcho();
  // The 85 typed bytes, 15 of tag and 70 of b, are cut to 61 here, against 59 for the user without
  // flags above.
  const std::string sent = typed.substr(0, 61);
  EXPECT_EQ(app.connection.echoedChats.back(), sent);
  // The local line is built from the cut text and passes through the same restriction as a peer's
  // text.
  EXPECT_EQ(sink.lines.back(), "<m=lq紫晶>我说: <c=255,e=b,s=240>" + RestrictPeerChatText(sent) + "<><>\r\n");
}

TEST_F(ChatInputControllerTest, APhraseFileFillsTheListLineByLine) {
  platform_test::ScratchDir dir;
  const std::string longLine = std::string(1022, 'x') + "金";
  // Covers spaces around a phrase, blank lines, both kinds of line end, a line that is too long
  // and a last line without an end.
  dir.Write("phrases.txt", "  你好  \r\n\r\n   \n再见\n" + longLine + "\nlast");
  EXPECT_TRUE(chat.LoadPhraseFile(dir.path() + "phrases.txt"));
  // A line keeps 1023 bytes, cut before a character that would not fit.
  EXPECT_EQ(input.history, (Lines{"你好", "再见", std::string(1022, 'x'), "last"}));
  EXPECT_EQ(input.text, "");

  EXPECT_FALSE(chat.LoadPhraseFile(dir.path() + "missing.txt"));
  // A file that cannot be read leaves the phrases already listed in place.
  EXPECT_EQ(input.history.size(), 4u);
}

TEST_F(ChatInputControllerTest, FacesAfterTheFirstPageAreForMembers) {
  Type("hi");
  // Index 46 is the last of the first 47 faces, so it is open to everyone. The code is added
  // behind the typed text, and the input gets the focus.
  EXPECT_TRUE(chat.InsertFace("#悟空", 46));
  EXPECT_EQ(input.text, "hi#悟空");
  EXPECT_EQ(input.focused, 1);

  // The first index past that page: the input stays as it is and the chat window shows an offer
  // that names the refused face's group.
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
  // Month and hour are written without padding, but day, minute and second with two digits: 2008,
  // 1, 3 gives 2008103 and 9, 5, 7 gives 90507.
  EXPECT_EQ(ChatInputController::ScreenshotName("mkvt", 123, {2008, 1, 3, 9, 5, 7}), "mkvt_123_2008103_90507.jpg");

  platform_test::ScratchDir dir;
  platform::ScopedProgramDir programDir{platform::NativePath(dir.path())};
  clock->SetLocalTime({2008, 1, 3, 9, 5, 7});
  // Without a grabber no picture can be taken, and then no line may claim that one was saved.
  SetScreenGrabber(nullptr);
  EXPECT_FALSE(chat.TakeScreenshot());
  EXPECT_TRUE(sink.lines.empty());

  SetScreenGrabber([] {
    ScreenBits screen{.bitsPerPixel = 32, .width = 4, .height = 4, .stride = 16};
    // Four rows of 16 bytes, a stride of 4 pixels at 4 bytes each, make 64.
    screen.bits.assign(64, 90);
    return std::optional(screen);
  });
  EXPECT_TRUE(chat.TakeScreenshot());
  // The clock has not moved, so the name is the same; the second file gets _2 instead of replacing
  // the first.
  EXPECT_TRUE(chat.TakeScreenshot());
  // The grabber is shared by the whole process, so it is taken out again before other tests run.
  SetScreenGrabber(nullptr);
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "temp/hook_5001_2008103_90507.jpg"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "temp/hook_5001_2008103_90507_2.jpg"));
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[0], "<z=lq系统通知><c=255>当前游戏截图已保存到<url_text=" + GameClientApp::GetProgramDir() +
                               "temp\\,临时目录><c=255>。\r\n");
  // Links are switched on once per saved picture; the failed attempt added no call.
  EXPECT_EQ(host.calls, (Lines{"links on", "links on"}));
}

TEST_F(ChatInputControllerTest, TheServicePageIsOnTheSite) {
  chat.OpenServicePage();
  EXPECT_EQ(host.calls, Lines{"open " + app.GetSiteAddress() + "service/game_pro.asp?gameid=7"});
}

TEST(FaceIndex, EntriesNeedAnEqualsSignAndATwoCharacterCode) {
  // The entry without an equals sign is dropped, and so is ab: two ASCII letters do not count as a
  // two-character code, while two Chinese characters do.
  const std::vector<FaceIndexEntry> entries = ParseFaceIndex("悟空=0|八戒=3|broken|ab=2|沙僧=12");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].code, "悟空");
  EXPECT_EQ(entries[1].frame, 3);
  EXPECT_EQ(entries[2].code, "沙僧");  // the entry after the last bar
  EXPECT_EQ(entries[2].frame, 12);
  EXPECT_TRUE(ParseFaceIndex("").empty());
  // A bar at the end adds no empty entry.
  EXPECT_EQ(ParseFaceIndex("悟空=1|").size(), 1u);
}

}  // namespace
