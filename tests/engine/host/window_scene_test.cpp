/*
 * Drives a scene host by stepping the fixture's clock and running a thread queue by hand, then
 * checks what the scene, its world and the recording window saw. Each test attaches the scene
 * before it looks at a result; from then on timer ticks, sizes, mouse moves and keys go in through
 * the host, and the test scene logs the hooks they set off. Timers move on when RunFor is called,
 * which is why update counts can be exact.
 */
#include "engine/host/window_scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/host/input_router.h"
#include "engine/host/scene_window.h"
#include "engine/host/window_scene_host.h"
#include "engine/render/engine_screen.h"
#include "host_fixture.h"
#include "platform/thread_queue.h"
#include "platform/timers.h"

namespace {

// Logs the hooks the host calls. ClearScreen, OnMouseLeave, Update and Render also run the base
// version, since the tests look at real painting and message handling as well as at the calls.
class TestScene : public WindowScene {
 public:
  void OnAttachHost() override { calls.push_back("OnAttachHost"); }
  void ClearScreen() override {
    calls.push_back("ClearScreen");
    WindowScene::ClearScreen();
  }
  void OnStart() override { calls.push_back("OnStart"); }
  void OnResized() override { calls.push_back("OnResized"); }
  void OnHostDestroy() override { calls.push_back("OnHostDestroy"); }
  void OnMouseEnter() override { calls.push_back("OnMouseEnter"); }
  void OnMouseLeave() override {
    calls.push_back("OnMouseLeave");
    WindowScene::OnMouseLeave();
  }
  void OnTimer(uint32_t id) override { timers.push_back(id); }
  void Update() override {
    ++updates;
    WindowScene::Update();
  }
  void Render() override {
    ++renders;
    WindowScene::Render();
  }
  // Keeps just the code; the data comes by reference and is left with the caller.
  int OnSceneMessage(uint32_t code, MessageData& /*data*/, uint32_t /*target*/) override {
    sceneCodes.push_back(code);
    return 1;
  }

  std::vector<std::string> calls;
  std::vector<uint32_t> timers;
  std::vector<uint32_t> sceneCodes;
  int updates = 0;
  int renders = 0;
};

class WindowSceneTest : public HostTest {
 protected:
  // Steps one millisecond at a time and runs the queue after each step. A single jump of 300 ms
  // would give the queue one run instead of 300, and the tick counts would no longer follow.
  void RunFor(int ms) {
    for (int i = 0; i < ms; ++i) {
      clock->Advance(1);
      queue.RunOnce();
    }
  }
  uint32_t PaintedPixel(int width, int height, int x, int y) {
    FrameSurface target;
    target.Create(width, height);
    host.OnPaint(target.Buffer());
    uint32_t p;
    // Rows are read as tightly packed, 4 bytes a pixel: (39, 29) in a 40 x 30 surface is pixel 29
    // x 40 + 39 = 1199, the last one.
    std::memcpy(&p, target.Buffer().pixels + (static_cast<size_t>(y) * width + x) * 4, 4);
    return p;
  }

  platform::ThreadQueue queue;
  RecordingSceneWindow window;
  TestScene scene;
  // Declared last, so it is destroyed first, while the window it refers to and the scene attached
  // to it still exist.
  WindowSceneHost host{window};
};

TEST_F(WindowSceneTest, AttachingBuildsTheSceneAndPaintsItWhite) {
  host.AttachScene(&scene, 40, 30);
  EXPECT_EQ(scene.calls, (std::vector<std::string>{"OnAttachHost", "ClearScreen", "OnStart"}));
  EXPECT_EQ(scene.GetHost(), &host);
  ASSERT_EQ(window.invalidated.size(), 1u);
  EXPECT_EQ(window.invalidated[0], (platform::Rect{0, 0, 40, 30}));
  // Longer than the 30 ms frame gate, so a frame has been rendered before the paint.
  RunFor(40);
  EXPECT_EQ(PaintedPixel(40, 30, 39, 29), 0xFFFFFFFFu);
}

TEST_F(WindowSceneTest, TheFrameTimerRunsEveryFiveMsEvenInTimerMode1) {
  ASSERT_EQ(GetTimerMode(), 1);
  host.AttachScene(&scene, 40, 30);
  RunFor(300);
  // 300 ms / 5 ms = 60 updates. The gate lets through about 300 / 30 = 10 frames, with one either
  // way allowed for where it first opens.
  EXPECT_EQ(scene.updates, 60);
  // Frames only when the 30 ms gate opens.
  EXPECT_GE(scene.renders, 9);
  EXPECT_LE(scene.renders, 11);
  // One invalidation comes from attaching, then one from each rendered frame.
  EXPECT_EQ(window.invalidated.size(), 1u + static_cast<size_t>(scene.renders));
}

TEST_F(WindowSceneTest, SystemCodesOtherThanTheDestroyCommandsAreDroppedWithTheirData) {
  host.AttachScene(&scene, 40, 30);
  int deaths = 0;
  Entity* e = scene.World().CreateEntity(kEntityPlain, "", 5, 5, 4, 4, 0.0, 1, 1, 1.0);
  const uint32_t id = e->GetId();
  scene.World().PostMessage(45, MessageData::Own(std::make_unique<CountedBlock>(&deaths)));
  scene.World().PostMessage(88, MessageData::Own(std::make_unique<CountedBlock>(&deaths)));
  scene.World().PostMessage(kMsgDestroyEntity, TargetId(id));
  scene.World().PostMessage(210003, MessageData{});
  scene.Update();
  // Both counted blocks died with their dropped messages, the destroy command removed the entity,
  // and 210003 alone reached the scene's own handler.
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(scene.World().GetEntity(id), nullptr);
  EXPECT_EQ(scene.sceneCodes, (std::vector<uint32_t>{210003}));
}

TEST_F(WindowSceneTest, ResizingToNothingAndBackRedrawsEverything) {
  host.AttachScene(&scene, 40, 30);
  host.OnSize(0, 0);
  EXPECT_EQ(scene.GetClientRect(), (platform::Rect{0, 0, 0, 0}));
  EXPECT_EQ(PaintedPixel(40, 30, 10, 10), 0u);  // nothing to copy
  host.OnSize(60, 50);
  EXPECT_EQ(scene.GetClientRect(), (platform::Rect{0, 0, 60, 50}));
  EXPECT_EQ(PaintedPixel(60, 50, 59, 49), 0xFFFFFFFFu);
  EXPECT_EQ(scene.calls.back(), "OnResized");
}

TEST_F(WindowSceneTest, TheHoverTimerTracksTheCursorAndOtherTimersGoToTheScene) {
  host.AttachScene(&scene, 40, 30);
  // Attaching has already logged three calls; they are cleared so that the hover calls stand
  // alone.
  scene.calls.clear();
  window.cursorInside = true;
  RunFor(100);
  window.cursorInside = false;
  RunFor(100);
  // One call per change of side, although the timer polls many times in each 100 ms.
  EXPECT_EQ(scene.calls, (std::vector<std::string>{"OnMouseEnter", "OnMouseLeave"}));
  // The router's cursor went far outside.
  EXPECT_EQ(scene.GetRouter()->GetEventBlock().x, -10000);
  platform::SetTimer(host.handle(), 31337, 50);
  RunFor(50);
  EXPECT_EQ(scene.timers, (std::vector<uint32_t>{31337}));
}

TEST_F(WindowSceneTest, DestroyingTheWindowStopsTheTimers) {
  host.AttachScene(&scene, 40, 30);
  host.OnDestroy();
  EXPECT_EQ(scene.calls.back(), "OnHostDestroy");
  // A running frame timer would add 20 updates in the next 100 ms, so an equal count shows it has
  // stopped.
  const int updates = scene.updates;
  RunFor(100);
  EXPECT_EQ(scene.updates, updates);
}

TEST_F(WindowSceneTest, InputReachesTheRouterUnscaled) {
  host.OnMouse({MouseAction::kMove, MouseButton::kNone, 0, 9, 9});  // no scene yet: nothing happens
  host.AttachScene(&scene, 40, 30);
  host.OnMouse({MouseAction::kMove, MouseButton::kNone, 0, 33, 21});
  EXPECT_EQ(scene.GetRouter()->GetEventBlock().x, 33);
  EXPECT_EQ(scene.GetRouter()->GetEventBlock().y, 21);
  host.OnKey(KeyAction::kDown, 0x41, 1, 0);
  EXPECT_EQ(scene.GetRouter()->GetEventBlock().keyHeld, 0x41u);
}

}  // namespace
