/*
 * Shows the Qt chat view offscreen, feeds it notices, markup, wheel turns and key presses, and
 * checks the pixels, widgets and sent chats that result. Pictures are generated in flat colours,
 * so counting pixels of one colour tells whether a picture was drawn. Time is real here: RunFor
 * keeps the Qt event loop turning, and painting needs it before a grab is compared. Some players
 * carry markup in their names or messages, which has to come out as plain text.
 */
#include "shell/chat/qt/chat_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdlib>
#include <filesystem>

#include "engine/core/engine_clock.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"
#include "platform/qt/qt_text.h"
#include "platform/text.h"
#include "platform/qt/ui_thread_loop.h"
#include "shell/chat/chat_rich_text.h"
#include "shell/chat/qt/chat_windows.h"
#include "tests/client/notify_fixtures.h"
#include "tests/engine/base/recording_app_hooks.h"
#include "tests/platform/qt/offscreen_app.h"
#include "tests/platform/scratch_dir.h"

namespace {

using clienttest::NotifyBytes;
using clienttest::NotifyTestApp;

// Frames of one colour each, with a darker one-pixel rim.
void RegisterColouredPicture(const char* name, int width, int height, int frames, uint32_t bgr) {
  // Pictures() runs for each test while the resource manager outlives them, so a name already
  // known is left alone.
  if (GetResourceManager().FindImageRecord(name) != 0) return;
  EngineImagePtr image(new EngineImage);
  image->width = uint16_t(width);
  image->height = uint16_t(height);
  image->frameCount = uint16_t(frames);
  // Four bytes per pixel with the frames one after another: 24 by 24 with 2 frames takes 4608
  // bytes.
  image->pixelBytes = uint32_t(width * height * 4 * frames);
  image->pixels = new uint8_t[image->pixelBytes]();
  for (int f = 0; f < frames; ++f) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool rim = x == 0 || y == 0 || x == width - 1 || y == height - 1;
        // Halves all three channels in one shift. The mask drops the bit each byte would pass down
        // into its neighbour: 0x00C0FF becomes 0x00607F.
        const uint32_t c = rim ? (bgr >> 1) & 0x7F7F7F : bgr;
        // Frame, row and column make one pixel index. In a 24 by 24 picture, frame 1, row 2,
        // column 3 is pixel 627, at byte 2508.
        uint8_t* p = image->pixels + ((static_cast<size_t>(f) * height + y) * width + x) * 4;
        // The colour has red in its low byte while the pixel stores blue first, so 0x00C0FF is
        // written as 00 C0 FF and shows on screen as 0xFFC000.
        p[0] = uint8_t(c >> 16);  // B
        p[1] = uint8_t(c >> 8);   // G
        p[2] = uint8_t(c);        // R
        p[3] = 255;
      }
    }
  }
  // Ownership of the image passes to the manager. The name gets an ending here, while lookups use
  // it without one.
  GetResourceManager().RegisterGenerated(std::string(name) + ".imge", RF_LOADED, kTypeImage, kFormatPps,
                                         std::move(image));
}

// Opened addresses are kept in a list and the other commands do nothing, so no test starts a
// browser.
class CommandHost : public ChatCommandHost {
 public:
  bool RunDebugCommand(const std::string&) override { return false; }
  void CheckOnline() override {}
  void ToggleAutoPlay() override {}
  void SendTimeUp() override {}
  void ResumeOrRelogin() override {}
  void AppendChatText(const std::string&) override {}
  void OpenUrl(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

class ChatViewTest : public qt_test::OffscreenAppTest {
 protected:
  static void Pictures() {
    RegisterColouredPicture("zqf悟空", 24, 24, 2, 0x00C0FF);  // orange
    RegisterColouredPicture("lq紫晶", 14, 14, 1, 0xC040A0);
    RegisterColouredPicture("lq系统通知", 16, 16, 1, 0x2060E0);
    RegisterColouredPicture("lq增值服务", 16, 16, 1, 0x20A040);
    RegisterColouredPicture("lq紫晶会员", 60, 18, 1, 0xA040C0);
    // Small enough to stay clear of the input line over the bar.
    for (const char* button : {"lq表情按钮", "lq清屏按钮", "lq截屏按钮", "lq投诉按钮"})
      RegisterColouredPicture(button, 18, 12, 4, 0xB0B0B0);
    RegisterColouredPicture("lq发送按钮", 30, 20, 4, 0x60A060);
    RegisterColouredPicture("lq向后翻页", 28, 28, 4, 0x808080);
  }
  ChatViewTest() {
    // Reset here and again in the destructor, so that no clock state passes from one test to the
    // next.
    ResetEngineClock();
    hooks.visible = true;
    Pictures();
    app.Seat(1, NotifyTestApp::kOwnId, "我自己");
    // Both texts of this player hold markup, so a notice that names the player must not turn them
    // into a link or a colour.
    app.Seat(0, 6002, "<url=http://evil.example/>", "#r");
    app.Seat(2, 6003, "紫晶会员").Flags = PlayerRecord::kMember;
  }
  ~ChatViewTest() override { ResetEngineClock(); }

  // Waits in real time while handling Qt events in slices of up to 5 ms, so timers and repaints
  // take place during the wait.
  static void RunFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  static void Save(const QImage& shot, const char* file) {
    // Pictures are written only when HG_TEST_OUTPUT names a folder; without it the tests leave no
    // files there.
    if (const char* out = std::getenv("HG_TEST_OUTPUT")) {
      std::filesystem::create_directories(out);
      shot.save(QString::fromUtf8(out) + "/" + QString::fromUtf8(file));
    }
  }

  // Members are built in this order and destroyed in reverse, so app is gone before the loop, the
  // hooks and the scratch folder.
  platform_test::ScratchProgramDir scratch;
  RecordingAppHooks hooks;
  platform::UiThreadLoop loop;
  NotifyTestApp app;
  CommandHost host;
};

TEST_F(ChatViewTest, ThePaneShowsTheTablesLinesLinksAndEmoticons) {
  ChatView view(app, host);
  view.resize(260, 330);
  view.show();
  view.OnGameEntered();
  ChatNotices& notices = view.Notices();
  notices.ShowPlayerEntered(app.PlayerSlot(2));
  // The notice is a block of 120 bytes with the speaker's id at byte 0 and the text at byte 48.
  notices.ShowPlayerSays(NotifyBytes(120).Int(0, 6003).Text(48, "大家好#悟空 一起挖金子"));
  // If this tag were obeyed it would load a picture named x, which the last check of the test
  // looks for.
  notices.ShowPlayerSays(NotifyBytes(120).Int(0, 6002).Text(48, "<url_load=http://evil.example/a.png,x,1>点我"));
  notices.ShowPlayerStarted(6003);
  view.AppendChatMarkup("【第1局】<c=255>#b标准关 <>\r\n         基础分：<c=255>100<> 分\r\n");
  view.AppendChatMarkup("规则请看<url_text=http://localhost/rules/hook.html,游戏规则>。\r\n");
  view.Controller().InsertFace("#八戒", 50);  // the members-only notice with its button
  RunFor(300);

  const QImage shot = view.grab().toImage();
  Save(shot, "chat_pane.png");
  // The page's green fills the text window; the bar is under it.
  const QRgb page = shot.pixel(120, 250);
  EXPECT_NEAR(qRed(page), 0xCC, 2);
  EXPECT_NEAR(qGreen(page), 0xE8, 2);
  EXPECT_NEAR(qBlue(page), 0xCF, 2);
  // The orange emoticon is drawn somewhere in the text.
  int orange = 0;
  // Counts the exact body colour with alpha masked off; the darker rim does not match. A full 24
  // by 24 frame has 22 by 22, or 484, such pixels, so a threshold of 100 still passes when part of
  // it is covered.
  for (int y = 0; y < 280; ++y)
    for (int x = 0; x < 243; ++x) orange += (shot.pixel(x, y) & 0xFFFFFF) == 0xFFC000;
  EXPECT_GT(orange, 100);
  // Nothing a peer wrote became a link or a download.
  EXPECT_EQ(GetResourceManager().FindImageRecord("x"), 0u);
}

TEST_F(ChatViewTest, TheTextScrollsWithTheWheelAndTheBarFollowsTheOverflow) {
  ChatView view(app, host);
  view.resize(240, 200);
  view.show();
  RunFor(50);
  auto* textWindow = view.findChild<ChatTextWindowView*>();
  ASSERT_NE(textWindow, nullptr);
  // Without overflow the bar is hidden, and IsShown reports the bar's state, not the window's.
  EXPECT_FALSE(textWindow->IsShown());
  for (int i = 0; i < 30; ++i) view.AppendChatMarkup(platform::Format(" <c=255>第%d行\r\n", i + 1));
  EXPECT_TRUE(textWindow->IsShown());
  ChatRichText* box = view.TextScene().GetRichText();
  const int end = box->GetScrollPos();
  // The angle delta of 120 is one wheel notch upwards; the pixel delta stays empty.
  QWheelEvent notch(QPointF(50, 50), textWindow->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // sendEvent returns after the event is handled, so the position can be checked without running
  // the loop.
  QCoreApplication::sendEvent(textWindow, &notch);
  EXPECT_LT(box->GetScrollPos(), end);
  EXPECT_EQ(textWindow->Bar().value(), box->GetScrollPos());
  RunFor(100);
  Save(view.grab().toImage(), "chat_pane_scrolled.png");
  view.ClearText();
  EXPECT_FALSE(textWindow->IsShown());
}

TEST_F(ChatViewTest, ASystemTextMayBeLargeAndTheCapReturnsAfterIt) {
  ChatView view(app, host);
  view.resize(300, 400);
  ChatRichText* box = view.TextScene().GetRichText();
  ASSERT_NE(box, nullptr);
  const char* big = "<s=900>金\r\n";  // 60 pixels asked for
  // Clears the text first, so each height belongs to the one line just appended and the three
  // results can be compared.
  const auto heightOf = [&](auto append) {
    view.ClearText();
    append();
    return box->GetTextHeight();
  };
  const int capped = heightOf([&] { view.AppendChatMarkup(big); });
  const int system = heightOf([&] { view.AppendSystemText(big); });
  // The margin of 30 pixels shows that the larger size really took effect. The same markup
  // appended once more must then come out at the first height again.
  EXPECT_GT(system, capped + 30);
  EXPECT_EQ(heightOf([&] { view.AppendChatMarkup(big); }), capped);
}

TEST_F(ChatViewTest, EnterInTheInputSubmitsAndThePickerOpensPagesAndSendsACode) {
  ChatView view(app, host);
  view.resize(300, 330);
  view.show();
  view.OnGameEntered();
  RunFor(50);
  view.Input().setEditText(QStringLiteral("你好"));
  QKeyEvent elsewhere(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // The same key goes to the text window first, while text is waiting in the input, so a submit
  // from the wrong widget would show up in chats.
  QCoreApplication::sendEvent(view.findChild<ChatTextWindowView*>(), &elsewhere);
  EXPECT_TRUE(app.connection.chats.empty()) << "Enter outside the input submits nothing";
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // The key goes to the line edit inside the input, which is where typing arrives.
  QCoreApplication::sendEvent(view.Input().lineEdit(), &enter);
  EXPECT_EQ(app.connection.chats, std::vector<std::string>{"你好"});
  EXPECT_TRUE(view.Input().currentText().isEmpty());

  // Fifty faces are more than one page holds, which the page change below depends on.
  for (int i = 0; i < 50; ++i) view.FaceScene().AddFace("zqf悟空", i % 2, "#悟空");
  view.ShowFacePicker();
  RunFor(100);
  ChatFaceWindowView& picker = view.FaceWindow();
  EXPECT_TRUE(picker.isVisible());
  Save(picker.grab().toImage(), "chat_face_picker.png");
  view.FaceScene().NextPage();
  EXPECT_EQ(view.FaceScene().GetPage(), 1);
  // The picked code goes into the input line and is not sent yet. The submit above emptied that
  // line, so the code is its whole text.
  view.OnFacePicked("#悟空", 3);
  EXPECT_FALSE(picker.isVisible());
  EXPECT_EQ(platform::FromQString(view.Input().currentText()), "#悟空");
  // Just hidden: the face button's click does not open it again at once.
  view.ShowFacePicker();
  // No RunFor may come between the pick and this call, since the refusal covers just the moment
  // after hiding.
  EXPECT_FALSE(picker.isVisible());
}

}  // namespace
