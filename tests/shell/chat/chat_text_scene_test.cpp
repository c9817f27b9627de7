#include "shell/chat/chat_text_scene.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/rich_text_box_fixture.h"

#include "shell/chat/chat_popup_menu.h"
#include "shell/chat/chat_rich_text.h"
#include "tests/shell/chat/chat_scene_fixture.h"

namespace {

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
  while (!bar.shown && appended < 50) {
    scene.AppendText("another line\r\n");
    ++appended;
  }
  ASSERT_TRUE(bar.shown);
  EXPECT_EQ(BoxWidth(), 200 - ChatTextScene::kScrollBarWidth);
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
  const int end = box->GetScrollPos();
  std::vector<int> linesUp;  // the positions one, two and three lines up
  for (int i = 0; i < 3; ++i) {
    box->LineUp();
    linesUp.push_back(box->GetScrollPos());
  }
  ASSERT_LT(linesUp[2], linesUp[1]);
  box->ScrollToEnd();

  scene.OnWheel(60);
  EXPECT_EQ(box->GetScrollPos(), end);
  scene.OnWheel(120);
  EXPECT_EQ(box->GetScrollPos(), linesUp[2]);
  EXPECT_EQ(bar.position, box->GetScrollPos());
  scene.OnWheel(-240);
  EXPECT_EQ(box->GetScrollPos(), end);

  scene.OnScroll(ChatScrollCode::kLineUp, 0);
  EXPECT_EQ(bar.position, linesUp[0]);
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
  EXPECT_FALSE(menu->IsCopyEnabled());
  EXPECT_GT(menu->Height(), 0);
}

}  // namespace
