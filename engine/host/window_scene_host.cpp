/*
 * Drives a scene from two platform timers and the window's events. A frame tick updates the scene
 * and, when a frame is due, renders it and asks the window to repaint; the window then comes back
 * through OnPaint for the pixels. The hover tick polls the cursor, since enter and leave are
 * worked out here.
 */
#include "engine/host/window_scene_host.h"

#include "engine/host/input_router.h"
#include "engine/host/scene_window.h"
#include "engine/host/window_scene.h"
#include "engine/resource/resource_manager.h"
#include "platform/timers.h"

WindowSceneHost::WindowSceneHost(SceneWindow& window) : window_(window) {}

WindowSceneHost::~WindowSceneHost() {
  KillTimers();
  // The scene is not owned; it must still exist here, and it loses its pointer to this host.
  if (scene_ != nullptr) scene_->SetHost(nullptr);
}

void WindowSceneHost::AttachScene(WindowScene* scene, int width, int height) {
  if (scene == nullptr) return;
  // Must come before new ids are stored, or the old timers could no longer be stopped.
  KillTimers();
  scene_ = scene;
  scene_->SetHost(this);
  scene_->InitBackBuffer(width, height);
  ResourceManager& resources = ::GetResourceManager();
  frameTimerId_ = static_cast<uint32_t>(resources.NewGeneratedId());
  hoverTimerId_ = static_cast<uint32_t>(resources.NewGeneratedId());
  platform::SetTimer(handle(), frameTimerId_, kFramePeriodMs);
  platform::SetTimer(handle(), hoverTimerId_, kHoverPeriodMs);
  scene_->OnAttachHost();
  scene_->ClearScreen();
  scene_->OnStart();
  window_.Invalidate(scene_->GetClientRect());
}

void WindowSceneHost::KillTimers() {
  if (frameTimerId_ != 0) platform::KillTimer(handle(), frameTimerId_);
  if (hoverTimerId_ != 0) platform::KillTimer(handle(), hoverTimerId_);
}

intptr_t WindowSceneHost::HandleMessage(platform::Message& message) {
  if (message.code != platform::WM_TIMER || scene_ == nullptr) return 0;
  const auto id = static_cast<uint32_t>(message.wparam);
  if (id == frameTimerId_) {
    OnFrameTimer();
  } else if (id == hoverTimerId_) {
    OnHoverTimer(id);
  } else {
    // Any other id is taken as a timer of the scene's own.
    scene_->OnTimer(id);
  }
  return 0;
}

void WindowSceneHost::OnFrameTimer() {
  // Runs on each tick, so messages do not wait for the next frame.
  scene_->Update();
  if (!scene_->World().IsFrameDue()) return;
  scene_->Render();
  window_.Invalidate(scene_->GetClientRect());
}

void WindowSceneHost::OnHoverTimer(uint32_t id) {
  if (window_.IsCursorInside()) {
    // On entry the scene gets OnMouseEnter and its first hover tick together; OnMouseLeave comes
    // once, up to about 100 ms after the cursor has left.
    if (!cursorInside_) {
      cursorInside_ = true;
      scene_->OnMouseEnter();
    }
    scene_->OnHoverTick(id);
  } else if (cursorInside_) {
    cursorInside_ = false;
    scene_->OnMouseLeave();
  }
}

void WindowSceneHost::OnSize(int width, int height) {
  if (scene_ == nullptr) return;
  scene_->SetSize(width, height);
  scene_->OnResized();
}

void WindowSceneHost::OnDestroy() {
  // Told while the timers still run; the destructor's later KillTimers repeats the stop with the
  // same ids.
  if (scene_ != nullptr) scene_->OnHostDestroy();
  KillTimers();
}

void WindowSceneHost::OnPaint(PixelBuffer& target) {
  if (scene_ != nullptr) scene_->Paint(target);
}

HostInput* WindowSceneHost::InputScene() const { return scene_; }

InputRouter* WindowSceneHost::SceneRouter() const { return scene_ != nullptr ? scene_->GetRouter() : nullptr; }
