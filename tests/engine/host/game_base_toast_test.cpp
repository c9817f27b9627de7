/*
 * Checks the toasts and message boxes a game shows, from ShowToast, from a system command and from
 * the debug commands that list settings and figures. The game copies each record on its way to
 * ShowMessageBox, so the tests can read the text and flags and find the canvas entity by its id.
 * Fading is driven by hand: Steps moves the test clock and lets the world run its timed actions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/host/game_base.h"
#include "engine/render/canvas_entity.h"
#include "engine/render/engine_screen.h"
#include "engine/resource/resource_manager.h"
#include "engine/script/script_interpreter.h"
#include "engine/script/toast_text.h"
#include "host_fixture.h"
#include "platform/text.h"
#include "tests/engine/core/pixel_buffer_png.h"

namespace {

// Keeps what each box was built from.
class ToastGame : public TestGame {
 public:
  void ShowMessageBox(ToastRecord& record) override {
    // Copied before the base class works on the record, so it shows what was handed in. The canvas
    // id is already filled in at this point, and Box() relies on that.
    records.push_back(record);
    GameBase::ShowMessageBox(record);
  }
  std::vector<ToastRecord> records;
};

class ToastTest : public HostTest {
 protected:
  ToastTest() {
    game.InitDefaults();
    game.Init();
    game.InitScreen(400, 300);
  }
  // Lets the world's timed actions run for `steps` frame intervals.
  void Steps(int steps) {
    for (int i = 0; i < steps; ++i) {
      // The clock has to move before the actions run, or they would find no time elapsed and do
      // nothing.
      clock->Advance(30);
      game.World().RunApplies();
    }
  }
  // Null after the box has been destroyed. At least one box must have been shown, since back() on
  // an empty list is undefined.
  Entity* Box() { return game.World().GetEntity(game.records.back().canvasId); }

  ToastGame game;
};

TEST_F(ToastTest, AToastAtMinus1000IsCentredAndAQuietOneFadesAwayAndIsDestroyed) {
  game.ShowToast("你好", 0, 20000, -1000, -1000, 100, 80, 0, 0, nullptr);
  ASSERT_EQ(game.records.size(), 1u);
  Entity* box = Box();
  ASSERT_NE(box, nullptr);
  // -1000 stands for the middle of the screen on that axis: 400 / 2 = 200 and 300 / 2 = 150.
  EXPECT_EQ(box->GetX(), 200);
  EXPECT_EQ(box->GetY(), 150);
  EXPECT_TRUE(box->IsVisible());
  EXPECT_GE(box->GetLayer(), 10000);
  // Up by 0.1 to 1.0, then down by 0.01 a step.
  double peak = 0.0;
  // Fifteen steps cover the whole rise and the first part of the fall, so the highest value is
  // tracked instead of being expected at a fixed step.
  for (int i = 0; i < 15; ++i) {
    Steps(1);
    peak = std::max(peak, box->GetAlpha());
  }
  EXPECT_DOUBLE_EQ(peak, 1.0);
  const double a = box->GetAlpha();
  EXPECT_LT(a, 1.0);
  Steps(1);
  EXPECT_NEAR(a - box->GetAlpha(), 0.01, 1e-9);
  // At 0.01 a step, alpha falls from at most 1.0 to 0 within 100 steps, so 120 are enough for the
  // fade and the destruction.
  Steps(120);
  EXPECT_EQ(Box(), nullptr);
}

TEST_F(ToastTest, ABoxWithButtonsStaysAndCanBeDraggedByItsBackground) {
  game.ShowToast("确定吗?", 8, 1000, 120, 90, 100, 80, 210001, 210002, nullptr);
  Entity* box = Box();
  ASSERT_NE(box, nullptr);
  const CanvasData* data = CanvasEntity::Data(*box);
  ASSERT_NE(data, nullptr);
  // The canvas has room for the buttons below the text; the entity one font size more.
  EXPECT_GT(data->buffer.height, 40);
  EXPECT_EQ(box->GetHeight(), data->buffer.height + 20);
  ControlRecord* control = game.World().GetControl(box->GetControlId());
  ASSERT_NE(control, nullptr);
  // Dragging goes through an ordinary route on the box's control: event 10 sends system command
  // 45, which moves the hovered entity by the mouse delta.
  const EventRoute* drag = control->GetRoute(10);
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->command, 45u);
  // A quiet toast would be gone long before 200 steps; a box that waits for an answer stays at
  // full alpha.
  Steps(200);
  EXPECT_NE(Box(), nullptr);
  EXPECT_DOUBLE_EQ(Box()->GetAlpha(), 1.0);
}

TEST_F(ToastTest, LongTextIsCutOnACharacterBoundary) {
  // The first Chinese character does not fit as a whole after 1022 letters. It is dropped
  // completely instead of being cut in the middle, which would leave invalid text.
  std::string text(1022, 'a');
  text += "金块";
  game.ShowToast(text.c_str(), 0, 500, 10, 10, 100, 80, 0, 0, nullptr);
  EXPECT_EQ(game.records.back().text.size(), 1022u);
}

TEST_F(ToastTest, SystemCommand88ShowsTheTextAsAToast) {
  game.World().PostMessage(88, MessageData::Own(std::make_unique<ToastTextBlock>("脚本错误")));
  game.PumpMessages();
  ASSERT_EQ(game.records.size(), 1u);
  EXPECT_EQ(game.records[0].text, "脚本错误");
  EXPECT_EQ(game.records[0].flags, 1);
  EXPECT_NE(Box(), nullptr);
}

TEST_F(ToastTest, ShowGameSetShowsTheSizesAndTheMouseSpeed) {
  EXPECT_EQ(game.OnDebugCommand("/showgameset"), 1);
  ASSERT_EQ(game.records.size(), 1u);
  const std::string& text = game.records[0].text;
  // 400 is the width given to InitScreen. The /c(255) before each value turns it red, and
  // /c(16777215) goes back to white.
  EXPECT_NE(text.find("屏幕逻辑宽度:/c(255)400/c(16777215)/n"), std::string::npos);
  EXPECT_NE(text.find("鼠标移动速度:/c(255)5/c(16777215)/n"), std::string::npos);
  EXPECT_EQ(game.records[0].flags, 1);
}

// The frame as the player sees it, saved for a look.
void SaveFrame(GameBase& game, const char* name) {
  FrameSurface frame;
  frame.Create(game.GetDeviceWidth(), game.GetDeviceHeight());
  game.Present(frame.Buffer());
  SavePixelBufferPng(frame.Buffer(), name);
}

// Gives the counters known values and then compares each line of the toast. The expected figures
// are read before the command runs, because the toast adds an entity and other objects of its own.
TEST_F(ToastTest, ShowSystemShowsTheElevenFiguresEachInItsPlace) {
  ResourceManager& resources = GetResourceManager();
  resources.AdoptOwnedBlock(std::make_unique<std::array<char, 4321>>(), 4321);
  ScriptInterpreter* scripts = resources.GetScriptEngine();
  ASSERT_NE(scripts, nullptr);
  // Three scripts are loaded but only the first is started. Its wait of 100000 keeps it running
  // while the figures are taken, so the two script counts differ.
  ASSERT_EQ(scripts->LoadScripts(TypedValue::FromText("脚本开始 甲();\r\n等待(100000);\r\n脚本结束;\r\n"
                                                      "脚本开始 乙();\r\n脚本结束;\r\n"
                                                      "脚本开始 丙();\r\n脚本结束;\r\n")),
            3);
  scripts->RunScriptByName("甲", "");
  // Posted but not pumped, so two messages are still waiting when the figures are read.
  for (int i = 0; i < 2; ++i) game.World().PostMessage(210001, MessageData());
  game.World().CreateEntity(kEntityPlain, "", 10, 10, 5, 5, 0.0, 1, 1, 1.0);
  EngineCore& world = game.World();
  const struct {
    const char* label;
    size_t figure;
  } expected[] = {
      {"实体", world.GetEntityCount()},          {"控件", world.GetControlCount()},
      {"动画申请", world.GetApplyCount()},       {"资源", resources.GetResourceCount()},
      {"调色板", resources.GetPaletteCount()},   {"核心类", world.GetObjectCount()},
      {"系统内存", 4321},                         {"消息", 2},
      {"音效", 0},                                {"加载脚本", 3},
      {"运行脚本", 1},
  };

  EXPECT_EQ(game.OnDebugCommand("/showsystem"), 1);
  ASSERT_EQ(game.records.size(), 1u);
  const ToastRecord& box = game.records[0];
  EXPECT_EQ(box.text.rfind("<rightmargin=20;leftmargin=20> ", 0), 0u);
  // Every figure between the highlight and white, in this order.
  size_t at = 0;
  for (const auto& row : expected) {
    const std::string item = platform::Format(" %s：<color=255>%zu<color=16777215;break>", row.label, row.figure);
    // Each search starts where the last match ended, so a figure out of order is not found. At the
    // end `at` must equal the length, which proves that nothing follows the last figure.
    const size_t found = box.text.find(item, at);
    EXPECT_NE(found, std::string::npos) << item;
    if (found != std::string::npos) at = found + item.size();
  }
  EXPECT_EQ(at, box.text.size());
  EXPECT_EQ(box.flags, 1);
  // The manager outlives this test, and a block left in it would add its 4321 bytes to later
  // figures.
  resources.FreeOwnedBlocks();

  // Gives the box time to fade in, so that the saved picture shows it clearly.
  Steps(12);
  game.Draw();
  SaveFrame(game, "show_system_toast.png");
}

}  // namespace
