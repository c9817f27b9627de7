/*
 * Drives a chat text scene attached to a 200 by 100 host and checks how it steers its scroll bar,
 * popup menu, link buttons and picture downloads. Text goes in through AppendText, input through
 * the host's OnMouse or the scene's OnWheel and OnScroll, and results are read from the rich text
 * box and from a bar that merely stores what it is told. Menu, tip and click effects need RunFor
 * before they are checked, since it moves the fake clock and the queue together. Downloads run on
 * real threads instead and are awaited in real time.
 */
#include "shell/chat/chat_text_scene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/engine/ui/rich_text_box_fixture.h"

#include "shell/chat/chat_popup_menu.h"
#include "shell/chat/chat_rich_text.h"
#include "shell/chat/chat_url_button.h"
#include "tests/shell/chat/chat_scene_fixture.h"

namespace {

// Nothing is clamped or derived here, so the tests compare exactly the numbers the scene sent with
// those of the box.
class FakeBar : public ChatScrollBar {
 public:
  bool IsShown() const override { return shown; }
  void SetShown(bool s) override { shown = s; }
  void SetRange(int max, int p, int pos) override {
    maximum = max;
    page = p;
    position = pos;
  }
  void SetPosition(int pos) override { position = pos; }
  int GetMaximum() const override { return maximum; }
  int GetPage() const override { return page; }
  bool shown = false;
  int maximum = 0, page = 0, position = 0;
};

class ChatTextSceneTest : public chattest::ChatSceneTest {
 protected:
  // Picture and bar are in place before AttachScene passes the size, so layout done during the
  // attach can already use both.
  ChatTextSceneTest() {
    RegisterPicture("lq菜单按钮", 40, 18, 4);
    scene.SetScrollBar(&bar);
    host.AttachScene(&scene, 200, 100);
  }
  int BoxWidth() { return scene.GetRichText()->GetFrameCanvas()->GetWidth(); }

  ChatTextScene scene;
  FakeBar bar;
  WindowSceneHost host{window};
};

TEST_F(ChatTextSceneTest, TheBarComesWithTheFirstOverflowingLineAndTheTextNarrows) {
  ChatRichText* box = scene.GetRichText();
  ASSERT_NE(box, nullptr);
  scene.AppendText("one line\r\n");
  EXPECT_FALSE(bar.shown);
  EXPECT_EQ(BoxWidth(), 200);
  int appended = 1;
  // The cap of 50 lines makes a bar that never comes fail at the assert below instead of looping
  // forever.
  while (!bar.shown && appended < 50) {
    scene.AppendText("another line\r\n");
    ++appended;
  }
  ASSERT_TRUE(bar.shown);
  EXPECT_EQ(BoxWidth(), 200 - ChatTextScene::kScrollBarWidth);
  // Range and page are compared after the narrowing, so they must fit the text as laid out at the
  // smaller width.
  EXPECT_EQ(bar.maximum, box->GetTextHeight());
  EXPECT_EQ(bar.page, box->GetVisibleHeight());
  // Scrolled to the end: the last line is in view.
  EXPECT_EQ(bar.position, box->GetScrollPos());
  EXPECT_GT(box->GetScrollPos(), 0);

  scene.ClearText();
  EXPECT_FALSE(bar.shown);
  EXPECT_EQ(BoxWidth(), 200);
}

TEST_F(ChatTextSceneTest, AWheelNotchScrollsThreeLinesAndLessThanANotchNothing) {
  for (int i = 0; i < 30; ++i) scene.AppendText("line\r\n");
  ChatRichText* box = scene.GetRichText();
  // Appending keeps the box scrolled to its end, which makes this the lowest position.
  const int end = box->GetScrollPos();
  std::vector<int> linesUp;  // the positions one, two and three lines up
  for (int i = 0; i < 3; ++i) {
    box->LineUp();
    linesUp.push_back(box->GetScrollPos());
  }
  // If the text were too short, the third step up would stop at the top and the wheel check below
  // would prove nothing.
  ASSERT_LT(linesUp[2], linesUp[1]);
  box->ScrollToEnd();

  // 60 is half a notch of 120 and moves nothing. The full notch after it gives exactly three
  // lines, although 180 has been sent in total.
  scene.OnWheel(60);
  EXPECT_EQ(box->GetScrollPos(), end);
  scene.OnWheel(120);
  EXPECT_EQ(box->GetScrollPos(), linesUp[2]);
  EXPECT_EQ(bar.position, box->GetScrollPos());
  // Two notches down ask for six lines from only three above the end, so the box stops at the end.
  scene.OnWheel(-240);
  EXPECT_EQ(box->GetScrollPos(), end);

  scene.OnScroll(ChatScrollCode::kLineUp, 0);
  EXPECT_EQ(bar.position, linesUp[0]);
  // A thumb scroll takes its second argument as the target position, here the top.
  scene.OnScroll(ChatScrollCode::kThumb, 0);
  EXPECT_EQ(box->GetScrollPos(), 0);
  EXPECT_EQ(bar.position, 0);
}

TEST_F(ChatTextSceneTest, ARightClickOpensTheMenuWithCopyOnlyForASelection) {
  scene.AppendText("some text\r\n");
  ChatPopupMenu* menu = scene.GetPopupMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->IsShown());
  host.OnMouse({.action = MouseAction::kMove, .x = 50, .y = 50});
  host.OnMouse({.action = MouseAction::kDown, .button = MouseButton::kRight, .flags = 2, .x = 50, .y = 50});
  host.OnMouse({.action = MouseAction::kUp, .button = MouseButton::kRight, .x = 50, .y = 50});
  RunFor(20);
  EXPECT_TRUE(menu->IsShown());
  // The text was appended but never selected, so the menu opens with its copy entry disabled.
  EXPECT_FALSE(menu->IsCopyEnabled());
  EXPECT_GT(menu->Height(), 0);
}

TEST_F(ChatTextSceneTest, TheChatsLinkButtonShowsItsTipOverTheMouseAndOpensItsAddress) {
  RegisterPicture("lq按钮", 30, 16, 4);
  RegisterPicture("lq提示", 50, 20, 1);
  FakeDesktop desktop;
  scene.GetRichText()->EnableLinks(true);
  scene.AppendText("see <url_btn2=http://localhost/x,lq按钮,lq提示> here\r\n");
  RunFor(50);
  ChatUrlButton* button = nullptr;
  // Placed controls may have owners of other types, so each owner is cast. A failed cast leaves
  // button null, and the assert after the loop reports a text without a link button.
  for (uint32_t id : scene.GetRichText()->GetPlacedControls()) {
    ControlRecord* record = scene.World().GetControl(id);
    if (record != nullptr && (button = dynamic_cast<ChatUrlButton*>(record->owner)) != nullptr) break;
  }
  ASSERT_NE(button, nullptr);
  Entity* picture = button->GetBoundEntity();
  ASSERT_NE(picture, nullptr);
  const int x = picture->GetX();
  const int y = picture->GetY();
  // The first move stops two pixels to the left, so that the second is a real change of position
  // onto the button.
  host.OnMouse({.action = MouseAction::kMove, .x = x - 2, .y = y});
  host.OnMouse({.action = MouseAction::kMove, .x = x, .y = y});
  RunFor(200);
  Entity* tip = button->GetTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->IsVisible());
  // Guards the next check: only with y below the tip's height does the tip fail to fit above the
  // point. At y 10, a tip 20 high would start at -10.
  ASSERT_LT(y, tip->GetHeight());
  EXPECT_EQ(tip->GetTop(), 0);  // its bottom would be at the point, but that crosses the top
  EXPECT_EQ(tip->GetLeft(), x);
  EXPECT_GT(tip->GetAlpha(), 0.5);  // faded in

  host.OnMouse({.action = MouseAction::kDown, .button = MouseButton::kLeft, .flags = 1, .x = x, .y = y});
  host.OnMouse({.action = MouseAction::kUp, .button = MouseButton::kLeft, .x = x, .y = y});
  RunFor(50);
  EXPECT_EQ(desktop.opened, std::vector<std::string>{"http://localhost/x"});

  host.OnMouse({.action = MouseAction::kMove, .x = 5, .y = 90});
  RunFor(20);
  EXPECT_FALSE(tip->IsVisible());
}

// A picture by address comes on a thread of its own: the box answers at once,
// and the picture is registered (and saved) only once it is back here.
TEST_F(ChatTextSceneTest, PicturesByAddressComeOnThreadsOfTheirOwn) {
  FakeDesktop desktop;
  ChatRichText* box = scene.GetRichText();
  ASSERT_NE(box, nullptr);
  // Finished downloads are handed back through the queue, so it has to be pumped while waiting.
  // The limit of 5000 rounds of about 1 ms keeps a stuck download from hanging the test, and the
  // returned count is 0 only when none is left.
  const auto settle = [&] {
    for (int i = 0; i < 5000 && box->PendingFetches() > 0; ++i) {
      queue.RunOnce();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return box->PendingFetches();
  };
  // A failed download registers nothing, and its thread ends.
  EXPECT_EQ(box->LoadUrlImage({"far", "http://a.cn/p.bmp", true, {}}), 1);
  EXPECT_EQ(settle(), 0);
  EXPECT_EQ(GetResourceManager().FindImageRecord("far"), 0u);

  // Changed only after settle has seen no pending fetch, because a download thread may read it.
  desktop.body = TinyBmp();
  EXPECT_EQ(box->LoadUrlImage({"far", "http://a.cn/p.bmp", true, {}}), 1);
  // The queue has not run since the call, so the picture cannot be registered yet even if its
  // thread is already done.
  EXPECT_EQ(GetResourceManager().FindImageRecord("far"), 0u);
  EXPECT_EQ(settle(), 0);
  EXPECT_NE(GetResourceManager().FindImageRecord("far"), 0u);
  EXPECT_TRUE(std::filesystem::exists(scratch / "skins/TempImage/far.pps"));
  // Registered now, and an address the box never opens: no download.
  EXPECT_EQ(box->LoadUrlImage({"far", "http://a.cn/p.bmp", true, {}}), 1);
  EXPECT_EQ(box->LoadUrlImage({"near", "file:///etc/passwd.bmp", true, {}}), 0);
  EXPECT_EQ(box->PendingFetches(), 0);
  // The two downloads are the failed one and the successful one; the last two calls added none.
  EXPECT_EQ(desktop.fetched.size(), 2u);

  // Fetches that go before their picture is handed back wait for the thread,
  // and the picture is dropped.
  int stored = 0;
  {
    // The inner scope destroys the fetches while stored, which the callback holds by reference, is
    // still alive. Running the queue afterwards would expose a late hand-over.
    ChatImageFetches fetches([&](const UrlImageRequest&, DownloadedImage) { ++stored; });
    fetches.Start({"gone", "http://a.cn/p.bmp", false, {}});
  }
  queue.RunUntilIdle();
  EXPECT_EQ(stored, 0);
  EXPECT_EQ(GetResourceManager().FindImageRecord("gone"), 0u);
}

}  // namespace
