/*
 * Sends mouse input through a window host into a bar of chat buttons and checks what comes out: a
 * command to the listener after a click, a text to the tip window after a rest. One recorder plays
 * both receivers. The pictures are registered with a known size before the scene is attached, so
 * that button positions can be compared pixel by pixel.
 */
#include "shell/chat/chat_button_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/ui/button_image.h"
#include "tests/engine/ui/rich_text_box_fixture.h"
#include "tests/shell/chat/chat_scene_fixture.h"

namespace {

class Recorder : public ChatBarListener, public ChatTipWindow {
 public:
  void OnChatBarCommand(ChatBarCommand command) override { commands.push_back(command); }
  void ShowTip(const std::string& text) override { tips.push_back(text); }
  void HideTip() override { tips.push_back("hidden"); }
  std::vector<uint32_t> commands;
  std::vector<std::string> tips;
};

class ChatButtonSceneTest : public chattest::ChatSceneTest {
 protected:
  ChatButtonSceneTest() {
    for (const char* name : {"lq发送按钮", "lq表情按钮", "lq清屏按钮", "lq截屏按钮", "lq投诉按钮"})
      RegisterPicture(name, 24, 24, 4);
    scene.SetListener(&recorder);
    scene.SetTipWindow(&recorder);
    host.AttachScene(&scene, 200, 50);
  }
  void Mouse(MouseAction action, int x, int y) {
    host.OnMouse({.action = action, .button = action == MouseAction::kMove ? MouseButton::kNone : MouseButton::kLeft,
                  .flags = action == MouseAction::kDown ? 1u : 0u, .x = x, .y = y});
  }
  void Click(int x, int y) {
    Mouse(MouseAction::kMove, x, y);
    Mouse(MouseAction::kDown, x, y);
    Mouse(MouseAction::kUp, x, y);
    RunFor(10);
  }

  Recorder recorder;
  ChatButtonScene scene;
  // Declared last and so destroyed first, before the scene attached to it.
  WindowSceneHost host{window};
};

TEST_F(ChatButtonSceneTest, ButtonsSitAtTheirPlacesAndSendTheirCommands) {
  // The corners follow from the 24 x 24 pictures: a centre at 50, 13 gives 50 - 12 = 38 and 13 -
  // 12 = 1. In the 200 x 50 window the send button is at 200 - 24 = 176 and 50 - 24 - 5 = 21.
  struct Case {
    ChatBarCommand command;
    int left, top;
  };
  // The icons are centred on x 20, 50, 80, 117 and y 13, above the input's
  // row; the send button sits at the bottom right, 5 pixels up.
  for (const Case& c : {Case{kChatBarFaces, 8, 1}, Case{kChatBarClear, 38, 1}, Case{kChatBarScreenshot, 68, 1},
                        Case{kChatBarComplaint, 105, 1}, Case{kChatBarSend, 176, 21}}) {
    Entity* picture = scene.GetButton(c.command)->GetPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetLeft(), c.left) << c.command;
    EXPECT_EQ(picture->GetTop(), c.top) << c.command;
    recorder.commands.clear();
    Click(c.left + 12, c.top + 12);
    EXPECT_EQ(recorder.commands, std::vector<uint32_t>{c.command});
  }
}

TEST_F(ChatButtonSceneTest, RestingOverATippedButtonShowsItsTipAndLeavingItHidesIt) {
  window.cursorInside = true;
  Mouse(MouseAction::kMove, 50, 13);
  RunFor(1700);  // the router's hover comes after 1.5 s at rest
  ASSERT_FALSE(recorder.tips.empty());
  EXPECT_EQ(recorder.tips[0], "清屏");
  // A spot clear of the buttons: the complaint button ends at x 129 and the send button begins at
  // x 176.
  Mouse(MouseAction::kMove, 150, 40);
  RunFor(20);
  EXPECT_EQ(recorder.tips.back(), "hidden");
}

}  // namespace
