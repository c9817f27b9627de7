/*
 * Runs a small engine world that draws into its own surface. The constructor gives the core a
 * screen and a router, and InitBackBuffer then creates the surface. From there Update handles
 * timed work and queued messages, Render draws the world into the surface, and Paint copies that
 * surface out without drawing anew. Input goes to the router, looked up per call because it can be
 * gone.
 */
#include "engine/host/window_scene.h"

#include "engine/base/app_hooks.h"
#include "engine/host/input_router.h"
#include "engine/host/scene_queue.h"
#include "engine/render/engine_screen.h"
#include "engine/resource/resource_manager.h"

namespace {

// The host ticks every 5 ms, so about one tick in six (30 / 5) finds a frame due.
constexpr uint32_t kFrameIntervalMs = 30;
constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace

WindowScene::WindowScene() : core_(std::make_unique<EngineScreen>()) {
  screen_ = static_cast<EngineScreen*>(core_.GetScreen());
  SetCore(&core_);
  InputRouter* router = core_.RegisterObject(std::make_unique<InputRouter>());
  core_.SetRouterId(router->GetControlId());
  screen_->SetDrawMode(1);
  screen_->SetBackgroundMode(4);
  core_.SetFrameInterval(kFrameIntervalMs);
  ::GetResourceManager().BeginUse();
}

WindowScene::~WindowScene() {
  // Emptied here by hand: core_ itself is destroyed only after this body, when the resource
  // manager has already been released.
  core_.Clear();
  ::GetResourceManager().Release();
}

void WindowScene::ClearScreen() {
  screen_->SetBackgroundColor(kWhite, 1);
  InvalidateAll();
}

int WindowScene::OnSystemMessage(EngineMessage& msg) {
  switch (msg.code) {
    case kMsgDestroyObject:
    case kMsgDestroyEntity:
    case kMsgDeleteControl:
      core_.RunDestroyCommand(msg);
      return 0;
    default:
      return 1;
  }
}

void WindowScene::InitBackBuffer(int width, int height) {
  // The screen needs its device first, because SetSize goes on to render.
  screen_->InitDevice(32, width, height);
  SetSize(width, height);
}

void WindowScene::SetSize(int width, int height) {
  // Stored before the virtual Resize, so an override already sees the new size in GetClientRect.
  width_ = width;
  height_ = height;
  Resize(width, height);
}

void WindowScene::Resize(int width, int height) {
  surface_.Create(width, height);
  screen_->AddDirtyRect(0, 0, width, height);
  // Drawn at once and without Render's visibility check, so the new surface has a picture for the
  // next Paint.
  core_.Render(surface_.Buffer());
}

void WindowScene::Paint(PixelBuffer& target) { CopyFrame(surface_.Buffer(), target); }

void WindowScene::Render() {
  if (GetMainWindowVisible()) core_.Render(surface_.Buffer());
}

void WindowScene::Update() {
  if (core_.HasPendingWork()) core_.RunApplies();
  DrainSceneQueue(
      core_, [this](EngineMessage& msg) { OnSystemMessage(msg); },
      [this](EngineMessage& msg) { OnSceneMessage(msg.code, msg.data, msg.target); });
}

InputRouter* WindowScene::GetRouter() const { return dynamic_cast<InputRouter*>(GetInputRouter()); }

void WindowScene::InvalidateAll() { screen_->InvalidateAll(); }

void WindowScene::OnMouseLeave() {
  if (InputRouter* router = GetRouter()) router->OnMouseLeave();
}

void WindowScene::OnMouse(const MouseInput& input) {
  if (InputRouter* router = GetRouter()) router->OnMouse(input);
}

void WindowScene::OnKey(KeyAction action, uint32_t key, uint32_t repeatCount, uint32_t flags) {
  if (InputRouter* router = GetRouter()) router->OnKey(action, key, repeatCount, flags);
}

void WindowScene::OnHoverTick(uint32_t /*timerId*/) {
  if (InputRouter* router = GetRouter()) router->OnTick();
}
