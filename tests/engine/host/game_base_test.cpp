#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/game_base.h"
#include "engine/host/game_table_host.h"
#include "engine/host/input_router.h"
#include "engine/render/engine_screen.h"
#include "engine/render/text_renderer.h"
#include "engine/resource/resource_manager.h"
#include "engine/script/script_interpreter.h"
#include "host_fixture.h"
#include "platform/thread_queue.h"

namespace {

class GameBaseTest : public HostTest {
 protected:
  // A game set up at the device size, its logical size fixed when given.
  void Start(int width, int height, int logicalWidth = 0, int logicalHeight = 0) {
    // The order matters: defaults, then Init, then the optional fixed logical size, and the screen
    // last because it is built from the sizes known by then. Without a logical size the game works
    // at the device size.
    game.InitDefaults();
    game.Init();
    if (logicalWidth != 0) game.SetLogicalSize(logicalWidth, logicalHeight, 1);
    game.InitScreen(width, height);
  }
  // An entity with a control, and an input block that names the control as hovered.
  ControlRecord* HoveredControl(InputEventBlock& block) {
    // Centred on 50, 40 with alpha 0.5. The tests compute their expected positions from these
    // numbers.
    Entity* e = game.World().CreateEntity(kEntityPlain, "", 50, 40, 20, 20, 0.0, 1, 1, 0.5);
    ControlRecord* record = game.World().CreateControlForEntity(e->GetId(), 0);
    block.hoveredControl = record->id;
    return record;
  }
  // Rows follow each other without padding, four bytes a pixel: 39, 29 in a surface 40 wide is at
  // (29 * 40 + 39) * 4 = 4796. On a little-endian machine the value reads as 0xAARRGGBB. Copying
  // the bytes avoids an unaligned read.
  uint32_t Pixel(const PixelBuffer& b, int x, int y) {
    uint32_t p;
    std::memcpy(&p, b.pixels + (static_cast<size_t>(y) * b.width + x) * 4, 4);
    return p;
  }

  TestGame game;
};

// A code nobody answers must not leak: the message leaves the queue, its block is freed once and a
// warning names the code.
TEST_F(GameBaseTest, UnknownSystemCommandIsLoggedAndItsBlockFreed) {
  Start(200, 100);
  LogReader log;
  int deaths = 0;
  game.World().PostMessage(89, MessageData::Own(std::make_unique<CountedBlock>(&deaths)));
  game.PumpMessages();
  EXPECT_EQ(deaths, 1);
  EXPECT_NE(log.Appended().find("警告：一个未响应的系统回调命令:89"), std::string::npos);
  EXPECT_EQ(game.World().GetMessageCount(), 0u);
}

TEST_F(GameBaseTest, LookCommandsSetTheHoveredEntitysAlphaAndLeaveALentBlockToItsSender) {
  Start(200, 100);
  const struct {
    uint32_t code;
    double alpha;
  } cases[] = {{37, 1.0}, {38, 0.8}, {39, 0.3}, {40, 1.0}, {50, 0.5}};
  // The commands are called directly with a lent block that lives on the stack, so nothing but
  // this loop may free it. For code 50 the expected alpha equals the starting 0.5, and the result
  // 0 is what shows that it was answered.
  for (const auto& c : cases) {
    InputEventData data{InputEventBlock{}};
    ControlRecord* record = HoveredControl(data.block);
    EngineMessage msg{c.code, MessageData::Lend(&data), 0};
    EXPECT_EQ(game.OnSystemCommand(msg), 0) << c.code;
    EXPECT_DOUBLE_EQ(record->entity->GetAlpha(), c.alpha) << c.code;
  }
  // Without a block or a hovered control there is nothing to look at: result 1.
  EngineMessage none{37, MessageData{}, 0};
  EXPECT_EQ(game.OnSystemCommand(none), 1);
  InputEventData unknown{InputEventBlock{}};
  // No control has this id, so the command finds nothing to act on and answers 1, just as it does
  // without a block.
  unknown.block.hoveredControl = 9999;
  EngineMessage stray{37, MessageData::Lend(&unknown), 0};
  EXPECT_EQ(game.OnSystemCommand(stray), 1);
}

// For a system command the result 0 does not mean that the block was taken over. The pump still
// frees what the message owns, unlike a 0 from the scene.
TEST_F(GameBaseTest, AnOwnedBlockOfACommandThatAnswers0IsStillFreed) {
  Start(200, 100);
  int deaths = 0;
  // Derives from InputEventData so that the command finds the input block it expects, while the
  // destructor counts how often it is freed.
  struct CountedInput : InputEventData {
    CountedInput(const InputEventBlock& b, int* d) : InputEventData(b), deaths(d) {}
    ~CountedInput() override { ++*deaths; }
    int* deaths;
  };
  InputEventBlock block;
  // Called for its effect on `block`, which must name the hovered control before it is copied into
  // the message below.
  HoveredControl(block);
  game.World().PostMessage(37, MessageData::Own(std::make_unique<CountedInput>(block, &deaths)));
  game.PumpMessages();
  EXPECT_EQ(deaths, 1);
}

TEST_F(GameBaseTest, DragByMovesTheEntityByTheMouseDelta) {
  Start(200, 100);
  InputEventData data{InputEventBlock{}};
  ControlRecord* record = HoveredControl(data.block);
  data.block.dx = 7;
  data.block.dy = -3;
  EngineMessage msg{45, MessageData::Lend(&data), 0};
  EXPECT_EQ(game.OnSystemCommand(msg), 0);
  // 50 + 7 = 57 and 40 - 3 = 37: the delta is added to the position the entity has, not taken as a
  // new one.
  EXPECT_EQ(record->entity->GetX(), 57);
  EXPECT_EQ(record->entity->GetY(), 37);
}

// Ownership depends on the answer. The scene keeps the block of 210001 in `kept`, and it dies only
// when that list is cleared. With 1 as the answer to the tip command, the pump frees the block
// itself.
TEST_F(GameBaseTest, PumpSendsTargetsToTheirObjectsAndOtherCodesToTheScene) {
  Start(200, 100);
  int deaths = 0;
  game.World().PostMessage(210001, MessageData::Own(std::make_unique<CountedBlock>(&deaths)));
  game.World().PostMessage(20, MessageData{});
  game.PumpMessages();
  EXPECT_EQ(game.sceneCodes, (std::vector<uint32_t>{210001, 20}));
  // The scene answered 0 and took the block: it is the scene's now.
  ASSERT_EQ(game.kept.size(), 1u);
  EXPECT_EQ(deaths, 0);
  game.kept.clear();
  EXPECT_EQ(deaths, 1);

  game.showTipResult = 1;
  auto block = std::make_unique<CountedBlock>(&deaths);
  DataBlock* raw = block.get();
  game.World().PostMessage(91, MessageData::Own(std::move(block)));
  game.PumpMessages();
  // The block is already gone here, so the pointer may be compared but not followed.
  EXPECT_EQ(game.gotTip, raw);
  EXPECT_EQ(deaths, 2);
}

// The message carries an id rather than a pointer, and the entity disappears only when the pump
// gets to it.
TEST_F(GameBaseTest, DestroyCommandsRemoveTheirTargets) {
  Start(200, 100);
  Entity* e = game.World().CreateEntity(kEntityPlain, "", 10, 10, 4, 4, 0.0, 1, 1, 1.0);
  const uint32_t id = e->GetId();
  game.World().PostMessage(kMsgDestroyEntity, TargetId(id));
  game.PumpMessages();
  EXPECT_EQ(game.World().GetEntity(id), nullptr);
}

// Commands are compared as a whole and by case. A trailing space, capitals, a missing slash or
// just the first word of a longer command gives 0, while a known text gives 1.
TEST_F(GameBaseTest, DebugCommandsMatchTheWholeText) {
  Start(200, 100);
  RecordingWindow window;
  platform::ThreadQueue queue;
  GameTableHost host(window);
  // /endgame reaches the window through this host, hence the single quit counted below. The host
  // is local and the game outlives it, so the view is reset to null before the test ends.
  game.SetHostView(&host);
  for (const char* text : {"/logon", "/logoff", "/showfps", "/hidefps", "/invalidate need",
                           "/invalidate fullscreen", "/show invalidatearea", "/hide invalidatearea",
                           "/endgame", "/quillfern"}) {
    EXPECT_EQ(game.OnDebugCommand(text), 1) << text;
  }
  EXPECT_EQ(window.quits, 1);
  for (const char* text : {"/showfps ", "/LOGON", "logon", "", "/invalidate"}) {
    EXPECT_EQ(game.OnDebugCommand(text), 0) << text;
  }
  game.OnDebugCommand("/logon");
  EXPECT_TRUE(game.IsLogging());
  game.OnDebugCommand("/logoff");
  EXPECT_FALSE(game.IsLogging());
  game.SetHostView(nullptr);
}

// The same game is silent before /logon and writes after it. Cleanup logs its own line, calls
// OnCleanup last and leaves the game uninitialised.
TEST_F(GameBaseTest, LifecycleLinesAreWrittenOnlyWhileLoggingIsOn) {
  Start(200, 100);
  {
    LogReader log;
    game.Log("silent");
    EXPECT_EQ(log.Appended(), "");
  }
  game.OnDebugCommand("/logon");
  LogReader log;
  game.Cleanup();
  EXPECT_NE(log.Appended().find("GameBase系统清理完毕...!"), std::string::npos);
  EXPECT_EQ(game.calls.back(), "OnCleanup");
  EXPECT_FALSE(game.IsInitialised());
}

// The resource manager is shared by the whole process and holds only a pointer to the game's
// interpreter. Cleanup has to take it back, or later users would reach an interpreter bound to a
// world that has gone.
TEST_F(GameBaseTest, TheScriptEngineIsTheManagersUntilCleanup) {
  Start(200, 100);
  ScriptInterpreter* scripts = GetResourceManager().GetScriptEngine();
  ASSERT_NE(scripts, nullptr);
  EXPECT_EQ(scripts->GetCore(), &game.World());
  EXPECT_EQ(scripts->GetGroupFlags(),
            kScriptCreateFunctions | kScriptEntityFunctions | kScriptResourceFunctions);
  game.Cleanup();
  EXPECT_EQ(GetResourceManager().GetScriptEngine(), nullptr);
}

TEST_F(GameBaseTest, MouseMovesAreScaledToTheLogicalSize) {
  Start(1024, 931, 780, 710);
  game.OnMouse({MouseAction::kMove, MouseButton::kNone, 0, 512, 465});
  ASSERT_NE(game.GetRouter(), nullptr);
  // 512 * 780 / 1024 is exactly 390, and 465 * 710 / 931 is 354.6, cut down to 354. Rounding to
  // the nearest would give 355.
  EXPECT_EQ(game.GetRouter()->GetEventBlock().x, 390);
  EXPECT_EQ(game.GetRouter()->GetEventBlock().y, 354);
}

TEST_F(GameBaseTest, MouseMovesPassUnscaledAtEqualSizes) {
  Start(300, 200);
  game.OnMouse({MouseAction::kMove, MouseButton::kNone, 0, 123, 77});
  EXPECT_EQ(game.GetRouter()->GetEventBlock().x, 123);
  EXPECT_EQ(game.GetRouter()->GetEventBlock().y, 77);
}

// Route numbers end at 29. A larger one is logged and dropped, while an accepted one is stored on
// the router's own control.
TEST_F(GameBaseTest, SceneRoutesAbove29AreRefusedWithALogLine) {
  Start(200, 100);
  LogReader log;
  game.SetMouseRoute(30, 210001, 0);
  EXPECT_NE(log.Appended().find("鼠标控件设置错误，不合理的状态值"), std::string::npos);
  game.SetMouseRoute(4, 210002, 0);
  const EventRoute* route = game.GetRouter()->GetControl()->GetRoute(4);
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->command, 210002u);
}

TEST_F(GameBaseTest, PresentCopiesTheBackBufferAtEqualSizes) {
  Start(40, 30);
  // Engine colours keep red in the low byte, while the pixel read back has it in the third, so
  // 0x0000FF here is 0xFFFF0000 below.
  game.Screen().SetBackgroundColor(0x0000FF, 0);
  game.Draw();
  FrameSurface target;
  target.Create(40, 30);
  game.Present(target.Buffer());
  EXPECT_EQ(Pixel(target.Buffer(), 0, 0), 0xFFFF0000u);
  EXPECT_EQ(Pixel(target.Buffer(), 39, 29), 0xFFFF0000u);
}

TEST_F(GameBaseTest, TheDirtyRectangleOverlayOutlinesWhatWasRedrawn) {
  Start(40, 30);
  game.OnDebugCommand("/show invalidatearea");
  game.Screen().SetBackgroundColor(0x0000FF, 0);
  game.Draw();
  FrameSurface target;
  target.Create(40, 30);
  game.Present(target.Buffer());
  EXPECT_EQ(Pixel(target.Buffer(), 0, 0), 0xFF27FE2Du);    // the pen on the border
  EXPECT_EQ(Pixel(target.Buffer(), 20, 15), 0xFFFF0000u);  // the frame inside
  game.OnDebugCommand("/hide invalidatearea");
  // Hiding the overlay changes nothing in the scene. Marking the whole screen makes the next Draw
  // produce a full frame, in which the outline is gone.
  game.Screen().InvalidateAll();
  game.Draw();
  game.Present(target.Buffer());
  EXPECT_EQ(Pixel(target.Buffer(), 0, 0), 0xFFFF0000u);
}

TEST_F(GameBaseTest, TheFrameTimeOverlayWritesTheAverageInRed) {
  Start(120, 40);
  game.SetFrameTime(17);
  game.OnDebugCommand("/showfps");
  game.Screen().SetBackgroundColor(0x000000, 0);
  game.Draw();
  FrameSurface target;
  target.Create(120, 40);
  game.Present(target.Buffer());
  int red = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 100; ++x) {
      const uint32_t p = Pixel(target.Buffer(), x, y);
      // Accepts the softened edges of glyphs: more than half red with no green or blue. The
      // background is black, so only the text can match.
      if (((p >> 16) & 0xFF) > 128 && (p & 0xFFFF) == 0) ++red;
    }
  }
  EXPECT_GT(red, 20);
  // The shared renderer has its own colour back.
  EXPECT_NE(SharedTextRenderer().GetStyle().colour, 255u);
}

// The logical frame is half the device size in both directions. The last pixel, 79, 59, lies
// outside 40 x 30 and is green only if the frame was stretched.
TEST_F(GameBaseTest, FramesAreStretchedToTheDeviceSize) {
  Start(80, 60, 40, 30);
  game.Screen().SetBackgroundColor(0x00FF00, 0);
  game.Draw();
  FrameSurface target;
  target.Create(80, 60);
  game.Present(target.Buffer());
  EXPECT_EQ(Pixel(target.Buffer(), 79, 59), 0xFF00FF00u);
  EXPECT_EQ(Pixel(target.Buffer(), 0, 0), 0xFF00FF00u);
}

TEST_F(GameBaseTest, AResizeWithAFixedLogicalSizeStretchesTheNextFrameAnew) {
  Start(80, 60, 40, 30);
  game.Screen().SetBackgroundColor(0x00FF00, 0);
  game.Draw();
  // The logical size stays 40 x 30, so only the stretching changes. The resize itself has to ask
  // for a new frame, as an unchanged scene would otherwise give Draw nothing to do and the new
  // area would stay unpainted.
  game.OnResize(120, 90);
  EXPECT_EQ(game.GetLogicalWidth(), 40);
  game.Draw();  // nothing in the scene changed
  FrameSurface target;
  target.Create(120, 90);
  game.Present(target.Buffer());
  EXPECT_EQ(Pixel(target.Buffer(), 119, 89), 0xFF00FF00u);
}

TEST_F(GameBaseTest, NothingIsDrawnWhileTheMainWindowIsHidden) {
  Start(40, 30);
  hooks.visible = false;
  game.Screen().SetBackgroundColor(0x0000FF, 0);
  game.Draw();
  // Visible again before Present, but with no second Draw, so the target shows whether the hidden
  // Draw left the old frame alone.
  hooks.visible = true;
  FrameSurface target;
  target.Create(40, 30);
  game.Present(target.Buffer());
  EXPECT_EQ(Pixel(target.Buffer(), 5, 5), 0xFF000000u);  // the first frame, black
}

TEST_F(GameBaseTest, EdgeScrollPutsTheCursorTenPixelsInsideEachEdge) {
  Start(200, 100);
  RecordingWindow window;
  platform::ThreadQueue queue;
  GameTableHost host(window);
  game.SetHostView(&host);
  game.SetViewPosition(300, 200);
  game.Screen().SetSceneSize(1000, 1000);
  // The middle of a larger scene leaves room to scroll in each direction, so no limit hides the
  // step of 5.
  game.Screen().ScrollTo(500, 500, 1);
  const ScreenViewport before = game.Screen().Viewport();
  InputEventBlock block;
  block.x = 50;
  block.y = 95;  // bottom edge
  game.EdgeScroll(block);
  ASSERT_EQ(window.cursorMoves.size(), 1u);
  // The cursor position is on the desktop: the view's origin plus the point in the view. x is 300
  // + 50 = 350, and y is 200 + 100 - 10 = 290, ten pixels above the bottom edge.
  EXPECT_EQ(window.cursorMoves[0].x, 350);
  EXPECT_EQ(window.cursorMoves[0].y, 290);
  EXPECT_EQ(game.Screen().Viewport().scrollY, before.scrollY + 5);
  // The top-left corner is two edges at once.
  block.x = 3;
  block.y = 4;
  game.EdgeScroll(block);
  ASSERT_EQ(window.cursorMoves.size(), 3u);
  // The left edge is handled before the top one, each with its own cursor move: x becomes 300 + 10
  // = 310 first, then y becomes 200 + 10 = 210.
  EXPECT_EQ(window.cursorMoves[1].x, 310);
  EXPECT_EQ(window.cursorMoves[2].y, 210);
  EXPECT_EQ(game.Screen().Viewport().scrollX, before.scrollX - 5);
  game.SetHostView(nullptr);
}

// The mouse moves once, before the bar exists. Each later change of hover therefore comes from
// ShowEntity or the move calls, which look again at the last cursor position.
TEST_F(GameBaseTest, ShowingHidingAndMovingAnEntityUnderTheCursorRecheckTheHover) {
  Start(200, 100);
  game.OnMouse({MouseAction::kMove, MouseButton::kNone, 0, 50, 62});
  // A thin bar turned upright: the cursor, 12 px below its centre, is inside only because of the turn.
  Entity* bar = game.CreateCanvasEntity(3, 50, 50, 40, 6, 0x00FF00);
  ASSERT_NE(bar, nullptr);
  bar->SetMouseSensitive(1);
  // Lying flat, the bar covers y 47 to 53 and misses the cursor at 62. Turned by 90 degrees it
  // covers 30 to 70, so the hit test has to respect the angle.
  bar->SetAngle(90.0);
  // A reference to the router's live block, so the checks below see each update without fetching
  // it again.
  const InputEventBlock& block = game.GetRouter()->GetEventBlock();
  game.ShowEntity(bar, 1);
  EXPECT_EQ(block.hoveredEntity, bar->GetId());
  game.ShowEntity(bar, 0);
  EXPECT_EQ(block.hoveredEntity, 0u);
  game.ShowEntity(bar, 1);
  EXPECT_EQ(block.hoveredEntity, bar->GetId());
  // The bar now covers x 48 to 54, which still includes the cursor at 50.
  EXPECT_TRUE(game.MoveEntityBy(bar, 1, 0));  // still under the cursor
  EXPECT_EQ(block.hoveredEntity, bar->GetId());
  game.MoveEntityTo(bar, 150, 50);
  EXPECT_EQ(block.hoveredEntity, 0u);
}

// A null entity or control is a logged mistake, not a crash, and MoveEntityBy reports it with
// false.
TEST_F(GameBaseTest, ShowAndMoveOfAMissingEntityAreLogged) {
  Start(200, 100);
  LogReader log;
  game.ShowEntity(nullptr, 1);
  EXPECT_FALSE(game.MoveEntityBy(nullptr, 1, 1));
  game.ShowControl(nullptr, 1);
  const std::string text = log.Appended();
  EXPECT_NE(text.find("物体隐藏错误，一个不存在的物体"), std::string::npos);
  EXPECT_NE(text.find("物体移动错误，一个不存在的物体"), std::string::npos);
  EXPECT_NE(text.find("控件操作（显示）错误，控件不存在"), std::string::npos);
}

}  // namespace
