/*
 * Drives one attached game from two platform timers and passes the window's size, paints and input
 * on to it. The calls build on each other: AttachGame, OnSize with the view's size,
 * OnInitialUpdate, then OnGameEntered, which starts the timers. From there HandleMessage sends a
 * timer tick to the frame path, the hover path or the game's own timers. running_ separates setup
 * from play: once it is set, the screen cannot be set up again and the auto-start flag is fixed.
 */
#include "engine/host/game_table_host.h"

#include "engine/core/engine_clock.h"
#include "engine/host/game_base.h"
#include "engine/host/game_host_window.h"
#include "engine/host/input_router.h"
#include "engine/resource/resource_manager.h"
#include "platform/timers.h"

namespace {

constexpr uint32_t kMode1PeriodMs = 1;
constexpr uint32_t kFramePeriodMs = 5;

}  // namespace

GameTableHost::GameTableHost(GameHostWindow& window) : window_(window) {}

GameTableHost::~GameTableHost() {
  KillTimers();
  // The host does not delete the game, so it takes back the pointer that AttachGame handed over.
  if (game_ != nullptr) game_->SetHostView(nullptr);
}

int GameTableHost::AttachGame(GameBase* game) {
  if (game == nullptr || !game->CheckReady()) return 0;
  game_ = game;
  game_->SetHostView(this);
  game_->InitDefaults();
  game_->OnInit();
  game_->Init();
  return 1;
}

void GameTableHost::SetAutoStart(int flag) {
  if (!running_) autoStart_ = flag;
}

void GameTableHost::OnInitialUpdate() {
  if (autoStart_ == 1) InitScreen();
}

void GameTableHost::InitScreen() {
  if (running_ || game_ == nullptr) return;
  game_->InitScreen(width_, height_);
  PassViewPosition();
  game_->OnScreenInit();
  game_->OnScreenReady();
}

void GameTableHost::OnGameEntered() {
  // The game is entered once: a second notice would build its field, seats
  // and HUD again over the running ones.
  if (game_ == nullptr || running_) return;
  // This has to come before running_ is set, because InitScreen returns at once in a running host.
  if (autoStart_ == 0) InitScreen();
  KillTimers();
  // The mode is kept from the start of the timer, so each tick is handled in the way that fits the
  // period chosen here.
  mode1Timer_ = GetTimerMode() == 1;
  platform::SetTimer(handle(), kFrameTimerId, mode1Timer_ ? kMode1PeriodMs : kFramePeriodMs);
  hoverTimerId_ = static_cast<uint32_t>(GetResourceManager().NewGeneratedId());
  platform::SetTimer(handle(), hoverTimerId_, kHoverPeriodMs);
  game_->OnLoopStart();
  game_->OnLoopStarted();
  running_ = true;
  if (autoStart_ == 1) game_->OnAutoStart();
}

void GameTableHost::KillTimers() {
  platform::KillTimer(handle(), kFrameTimerId);
  if (hoverTimerId_ != 0) platform::KillTimer(handle(), hoverTimerId_);
}

int GameTableHost::AddFrameTime(int ms) {
  // Wraps before the write, so index 100 becomes 0 and the oldest entry is replaced. The sum is
  // divided by 100 even while the ring is filling: ten frames of 20 ms after the start give 200 /
  // 100 = 2.
  ringIndex_ %= kFrameRing;
  frameTimes_[static_cast<size_t>(ringIndex_)] = ms;
  ++ringIndex_;
  int64_t sum = 0;
  for (int t : frameTimes_) sum += t;
  return static_cast<int>(sum / kFrameRing);
}

intptr_t GameTableHost::HandleMessage(platform::Message& message) {
  if (message.code != platform::WM_TIMER || game_ == nullptr) return 0;
  const auto id = static_cast<uint32_t>(message.wparam);
  if (id == kFrameTimerId) {
    if (mode1Timer_) {
      OnFrameTimerMode1();
    } else {
      OnFrameTimer();
    }
  } else if (id == hoverTimerId_) {
    OnHoverTimer(id);
  } else {
    game_->OnTimer(id);
  }
  return 0;
}

void GameTableHost::OnFrameTimer() {
  EngineCore& world = game_->World();
  if (world.HasPendingWork()) world.RunApplies();
  // Messages are pumped before the gate is tested, so they are handled on ticks that draw no frame
  // too.
  game_->PumpMessages();
  if (!game_->IsFrameDue()) return;
  const uint32_t start = EngineTimeMs();
  game_->Update();
  FinishFrame(start);
}

void GameTableHost::OnFrameTimerMode1() {
  game_->PumpMessages();
  if (!game_->IsFrameDue()) return;
  const uint32_t start = EngineTimeMs();
  game_->Update();
  EngineCore& world = game_->World();
  if (world.HasPendingWork()) world.RunApplies();
  FinishFrame(start);
}

// startMs was taken before Update, so the recorded time covers updating and drawing but not the
// message pump.
void GameTableHost::FinishFrame(uint32_t startMs) {
  game_->Draw();
  game_->TakeScreenChanged();
  window_.Invalidate(game_->GetDeviceRect());
  game_->SetFrameTime(AddFrameTime(static_cast<int>(EngineTimeMs() - startMs)));
}

void GameTableHost::OnHoverTimer(uint32_t id) {
  if (window_.IsCursorInside()) {
    // The flag turns a polled state into single enter and leave calls. A visit that falls between
    // two 100 ms ticks goes unnoticed.
    if (!cursorInside_) {
      cursorInside_ = true;
      game_->OnMouseEnter();
    }
    game_->OnHoverTick(id);
  } else if (cursorInside_) {
    cursorInside_ = false;
    game_->OnMouseLeave();
  }
}

void GameTableHost::PassViewPosition() {
  ScreenPoint at = window_.ScreenPosition();
  game_->SetViewPosition(at.x, at.y);
}

bool GameTableHost::Ready() const { return game_ != nullptr && game_->IsInitialised(); }

void GameTableHost::OnSize(int width, int height) {
  // The size is stored even without a ready game, because InitScreen reads it later.
  width_ = width;
  height_ = height;
  if (!Ready()) return;
  game_->OnResize(width, height);
  PassViewPosition();
  if (running_) game_->OnAutoStart();
}

void GameTableHost::OnDestroy() {
  if (game_ != nullptr) game_->Cleanup();
}

void GameTableHost::OnPaint(PixelBuffer& target) {
  if (Ready()) game_->Present(target);
}

HostInput* GameTableHost::InputScene() const { return Ready() ? game_ : nullptr; }

InputRouter* GameTableHost::SceneRouter() const { return Ready() ? game_->GetRouter() : nullptr; }
