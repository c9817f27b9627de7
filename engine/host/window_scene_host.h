#pragma once
// The engine side of a window that shows a WindowScene: it attaches the
// scene at the window's client size, runs the scene's 5 ms frame timer and
// 100 ms hover timer as platform timers of its own message target (whatever
// the timer mode), and hands the window's size, paints and input to the
// scene. The window itself is reached through SceneWindow. UI thread only.

#include <cstdint>

#include "engine/host/scene_host_input.h"
#include "platform/message_target.h"

class SceneWindow;
class WindowScene;

class WindowSceneHost : public platform::MessageTarget, public SceneHostInput {
 public:
  static constexpr uint32_t kFramePeriodMs = 5;
  static constexpr uint32_t kHoverPeriodMs = 100;

  // Lives on the calling thread, which must have a queue.
  explicit WindowSceneHost(SceneWindow& window);
  ~WindowSceneHost() override;

  // Sets the scene up at the client size, starts the timers and lets the scene build itself.
  void AttachScene(WindowScene* scene, int width, int height);
  void KillTimers();

  // ---- The window's events; each does nothing without scene. ----
  void OnSize(int width, int height) override;
  void OnDestroy();
  void OnPaint(PixelBuffer& target) override;

  intptr_t HandleMessage(platform::Message& message) override;

  WindowScene* GetScene() const { return scene_; }
  SceneWindow& Window() const { return window_; }
  uint32_t FrameTimerId() const { return frameTimerId_; }
  uint32_t HoverTimerId() const { return hoverTimerId_; }

 private:
  HostInput* InputScene() const override;
  InputRouter* SceneRouter() const override;
  void OnFrameTimer();
  void OnHoverTimer(uint32_t id);

  SceneWindow& window_;
  WindowScene* scene_ = nullptr;
  bool cursorInside_ = false;
  uint32_t frameTimerId_ = 0;
  uint32_t hoverTimerId_ = 0;
};
