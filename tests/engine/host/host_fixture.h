#pragma once
// A game host under test: a window that records what the host asks of it, a
// game that records its hooks, the fake clock, app hooks that report a
// visible main window, and a scratch program folder for the log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine_clock.h"
#include "engine/host/game_base.h"
#include "engine/host/game_host_window.h"
#include "engine/host/scene_window.h"
#include "platform/clock.h"
#include "tests/engine/base/recording_app_hooks.h"
#include "tests/engine/core/log_reader.h"
#include "tests/platform/scratch_dir.h"

// A scene's window that records the repaints asked of it.
class RecordingSceneWindow : public SceneWindow {
 public:
  void Invalidate(const platform::Rect& rect) override { invalidated.push_back(rect); }
  bool IsCursorInside() const override { return cursorInside; }
  std::vector<platform::Rect> invalidated;
  bool cursorInside = false;
};

class RecordingWindow : public GameHostWindow {
 public:
  void Invalidate(const platform::Rect& rect) override { invalidated.push_back(rect); }
  ScreenPoint ScreenPosition() const override { return position; }
  bool IsCursorInside() const override { return cursorInside; }
  void SetCursorScreenPos(int x, int y) override { cursorMoves.push_back({x, y}); }
  void ShowChatNotice(const std::string& text) override { notices.push_back(text); }
  void QuitMainWindow() override { ++quits; }

  std::vector<platform::Rect> invalidated;
  ScreenPoint position{300, 200};
  bool cursorInside = false;
  std::vector<ScreenPoint> cursorMoves;
  std::vector<std::string> notices;
  int quits = 0;
};

// Records the order of its hooks; the scene messages it is handed keep their blocks.
class TestGame : public GameBase {
 public:
  int CheckReady() override {
    calls.push_back("CheckReady");
    return ready;
  }
  void InitDefaults() override {
    calls.push_back("InitDefaults");
    GameBase::InitDefaults();
  }
  void OnInit() override { calls.push_back("OnInit"); }
  void OnScreenInit() override {
    calls.push_back("OnScreenInit");
    if (timerMode != 0) SetTimerMode(timerMode);
  }
  void OnScreenReady() override { calls.push_back("OnScreenReady"); }
  void OnLoopStart() override { calls.push_back("OnLoopStart"); }
  void OnLoopStarted() override { calls.push_back("OnLoopStarted"); }
  void OnAutoStart() override { calls.push_back("OnAutoStart"); }
  void OnCleanup() override { calls.push_back("OnCleanup"); }
  void OnTimer(uint32_t id) override { timers.push_back(id); }
  void OnMouseEnter() override { calls.push_back("OnMouseEnter"); }
  void OnMouseLeave() override {
    calls.push_back("OnMouseLeave");
    GameBase::OnMouseLeave();
  }
  void OnHoverTick(uint32_t id) override {
    ++hoverTicks;
    GameBase::OnHoverTick(id);
  }
  void Update() override { ++updates; }
  int OnSceneMessage(uint32_t code, MessageData& data, uint32_t /*target*/) override {
    sceneCodes.push_back(code);
    if (data) kept.push_back(data.Take());
    return 0;
  }
  int OnShowTip(MessageData& data) override {
    gotTip = data.Get();
    return showTipResult;
  }

  int ready = 1;
  int timerMode = 0;  // set in OnScreenInit when not 0
  int updates = 0;
  int hoverTicks = 0;
  int showTipResult = 0;
  DataBlock* gotTip = nullptr;
  std::vector<std::string> calls;
  std::vector<uint32_t> timers;
  std::vector<uint32_t> sceneCodes;
  std::vector<std::unique_ptr<DataBlock>> kept;
};

class HostTest : public ::testing::Test {
 protected:
  HostTest() {
    ResetEngineClock();
    hooks.visible = true;
  }
  ~HostTest() override { ResetEngineClock(); }

  platform_test::ScratchProgramDir scratch;
  platform::ScopedFakeClock clock{100000};
  RecordingAppHooks hooks;
};

// A block that counts its deletions.
struct CountedBlock : DataBlock {
  explicit CountedBlock(int* counter) : deaths(counter) {}
  ~CountedBlock() override { ++*deaths; }
  int* deaths;
};
