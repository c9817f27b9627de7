#pragma once
// A small engine scene inside an ordinary child window (the chat's text
// window, its control bar, the emoticon windows): a node with its own world,
// screen and input router and an off-screen surface at the window's client
// size. Its host (WindowSceneHost) drives it with a 5 ms frame timer and a
// 100 ms hover timer, whatever the timer mode. The chat scenes derive from
// it and override the hooks. All scenes share the one resource manager.
// UI thread only.

#include <cstdint>

#include "engine/core/engine_core.h"
#include "engine/core/engine_object.h"
#include "engine/host/frame_surface.h"
#include "engine/host/host_input.h"

class EngineScreen;
class InputRouter;
class WindowSceneHost;

class WindowScene : public EngineNode, public HostInput {
 public:
  WindowScene();
  // Clears the world and gives the resource manager back.
  ~WindowScene() override;

  // ---- Hooks. ----
  virtual void OnAttachHost() {}
  // A white background with a kept rendered copy, all of the screen dirty.
  virtual void ClearScreen();
  // The chat scenes build their content here.
  virtual void OnStart() {}
  // Messages without target outside 31 to 96; a nonzero result frees an owned block.
  virtual int OnSceneMessage(uint32_t /*code*/, MessageData& /*data*/, uint32_t /*target*/) { return 1; }
  // Codes 31 to 96: the destroy commands 93 to 95; the others are dropped (1).
  virtual int OnSystemMessage(EngineMessage& msg);
  virtual void OnHostDestroy() {}
  virtual void OnResized() {}
  virtual void OnTimer(uint32_t /*timerId*/) {}
  // Releases held buttons, then moves the cursor far outside (the router's leave).
  virtual void OnMouseLeave();
  virtual void OnMouseEnter() {}
  // A new surface at the size, all of it dirty and drawn again.
  virtual void Resize(int width, int height);
  // Copies the surface to the target at (0, 0).
  virtual void Paint(PixelBuffer& target);
  // Draws the world into the surface while the main window is visible.
  virtual void Render();
  // Timed actions, then the queue, then the music tick.
  virtual void Update();

  // ---- Input, in client coordinates (not scaled). ----
  void OnMouse(const MouseInput& input) override;
  void OnKey(KeyAction action, uint32_t key, uint32_t repeatCount, uint32_t flags) override;
  virtual void OnHoverTick(uint32_t timerId);

  void InitBackBuffer(int width, int height);
  void SetSize(int width, int height);
  platform::Rect GetClientRect() const { return {0, 0, width_, height_}; }
  void SetHost(WindowSceneHost* host) { host_ = host; }
  WindowSceneHost* GetHost() const { return host_; }
  void SetFrameInterval(uint32_t ms) { core_.SetFrameInterval(ms); }
  void InvalidateAll();
  // The world's router; null once the world let it go.
  InputRouter* GetRouter() const;
  EngineCore& World() { return core_; }
  EngineScreen& Screen() const { return *screen_; }

 private:
  WindowSceneHost* host_ = nullptr;
  EngineCore core_;
  EngineScreen* screen_;
  int width_ = 0;
  int height_ = 0;
  FrameSurface surface_;
};
