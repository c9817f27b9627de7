#pragma once
// The engine side of the view that hosts a game in the game pane: it attaches
// the GameBase, sets up its screen from the view's client size, runs the frame
// timer (id 0; 1 ms in timer mode 1, else 5 ms) and the 100 ms hover timer as
// platform timers of its own message target, hands the window's input and
// paints to the game, and keeps a ring of frame times. The window itself (Qt
// in the program, a recorder in tests) is reached through GameHostWindow.
// UI thread only.

#include <array>
#include <cstdint>

#include "engine/host/scene_host_input.h"
#include "platform/message_target.h"

class GameBase;
class GameHostWindow;

class GameTableHost : public platform::MessageTarget, public SceneHostInput {
 public:
  static constexpr uint32_t kFrameTimerId = 0;
  static constexpr uint32_t kHoverPeriodMs = 100;
  static constexpr int kFrameRing = 100;

  // Lives on the calling thread, which must have a queue.
  explicit GameTableHost(GameHostWindow& window);
  ~GameTableHost() override;

  // 1, or 0 when the game refuses (GameBase::CheckReady); then nothing is kept.
  int AttachGame(GameBase* game);
  // Changeable only before the timers run.
  void SetAutoStart(int flag);
  // The view's first update: the screen is set up now with auto-start.
  void OnInitialUpdate();
  // Only before the timers run: the game's screen from the stored view size.
  void InitScreen();
  // The table was entered: the timers start and the game's loop begins.
  void OnGameEntered();
  void KillTimers();
  // Stores a frame time in the ring; the average of all 100 entries.
  int AddFrameTime(int ms);

  // ---- The window's events. ----
  void OnSize(int width, int height) override;
  void OnDestroy();
  void OnPaint(PixelBuffer& target) override;

  intptr_t HandleMessage(platform::Message& message) override;

  GameHostWindow& Window() const { return window_; }
  GameBase* GetGame() const { return game_; }
  bool IsRunning() const { return running_; }
  uint32_t HoverTimerId() const { return hoverTimerId_; }

 private:
  HostInput* InputScene() const override;
  InputRouter* SceneRouter() const override;
  bool Ready() const;
  // A tick of the 5 ms frame timer: timed actions and messages on every
  // tick, a frame when the gate is open.
  void OnFrameTimer();
  // A tick of the 1 ms frame timer of timer mode 1: timed actions only in an
  // open frame, after the update.
  void OnFrameTimerMode1();
  void FinishFrame(uint32_t startMs);
  void OnHoverTimer(uint32_t id);
  void PassViewPosition();

  GameHostWindow& window_;
  GameBase* game_ = nullptr;
  std::array<int, kFrameRing> frameTimes_{};
  int ringIndex_ = 0;
  bool cursorInside_ = false;
  uint32_t hoverTimerId_ = 0;
  bool running_ = false;
  int autoStart_ = 0;
  bool mode1Timer_ = false;  // the frame timer was started in timer mode 1
  int width_ = 0;
  int height_ = 0;
};
