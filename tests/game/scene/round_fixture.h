#pragma once
// A whole hook game on a real game host, headless: the fake clock drives the
// host's frame timer, the round clock's timer and the rules alike; the
// pictures the game loads are drawn in code (plain coloured boxes, digit
// strips with readable digits); the client around the game is recorded.

#include <gtest/gtest.h>

#include <QImage>
#include <QDir>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_clock.h"
#include "engine/host/game_table_host.h"
#include "engine/render/text_renderer.h"
#include "engine/resource/engine_image.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"
#include "engine/ui/button_image.h"
#include "game/rules/hook_game_rules.h"
#include "game/scene/hook_game.h"
#include "platform/clock.h"
#include "platform/thread_queue.h"
#include "tests/engine/base/recording_app_hooks.h"
#include "tests/engine/host/host_fixture.h"
#include "tests/engine/render/fake_fonts.h"
#include "tests/game/scene/game_pictures.h"
#include "tests/platform/scratch_dir.h"

class RecordingClient : public TableClient {
 public:
  std::optional<SeatPlayer> PlayerAt(int chair) const override {
    if (chair < 0 || chair > 2 || players[chair].name.empty()) return std::nullopt;
    return players[chair];
  }
  bool IsLookerOn() const override { return lookerOn; }
  bool IsResumedGame() const override { return resumed; }
  bool ShowsWaitingPicture() const override { return waiting; }
  bool HasGemSlotOption() const override { return gemSlots; }
  int SwingSpeedFactor() const override { return 0; }
  int32_t UserId() const override { return 77; }
  std::string GameCode() const override { return "hook"; }
  bool SendReady(std::string& refusal) override {
    ++readies;
    refusal = refusalText;
    return refusalText.empty();
  }
  void ShowInformation(const std::string& text) override { boxes.push_back(text); }
  bool ResumeOrRelogin() override { return true; }
  void BringMainWindowToFront() override { ++foregrounds; }
  void CloseMainWindow() override { ++closes; }
  void EndForLostConnection() override { ++lost; }
  void ShowRoundResultInPlayerList(const RoundResultRecord&) override { ++results; }
  void ShowChatNotice(const std::string& text) override { notices.push_back(text); }
  bool WriteJpeg(const PixelBuffer&, const std::string& path, int) override {
    jpegs.push_back(path);
    return true;
  }
  void AppendChatText(const std::string& text) override { chat.push_back(text); }
  void RefreshScoreBoardRanking() override { ++rankingRefreshes; }
  void ClearLookNotice() override { ++lookNoticesCleared; }

  std::string ChatText() const {
    std::string all;
    for (const std::string& line : chat) all += line;
    return all;
  }

  SeatPlayer players[3] = {{"矿工甲", "新手", 0, true}, {}, {}};
  bool lookerOn = false;
  bool resumed = false;
  bool waiting = false;
  bool gemSlots = true;
  std::string refusalText;
  int readies = 0, foregrounds = 0, closes = 0, lost = 0, results = 0, rankingRefreshes = 0, lookNoticesCleared = 0;
  std::vector<std::string> boxes, notices, jpegs, chat;
};

class RoundTest : public ::testing::Test {
 protected:
  RoundTest();
  ~RoundTest() override;

  // The game pane is attached, set up and entered at 1024 x 768.
  void Enter();
  // Moves the clock on in steps, letting the host's timers fire.
  void RunFor(int ms, int step = 5);
  // Runs until `done` holds, at most `limitMs`; false when it never did.
  template <class Done>
  bool RunUntil(Done done, int limitMs, int step = 5) {
    for (int t = 0; t < limitMs; t += step) {
      if (done()) return true;
      RunFor(step, step);
    }
    return done();
  }
  // A shown start or restart button's click: the ready event its route posts.
  void PressReady(const ImageButton& button);
  void PressKey(uint32_t key);
  // The back buffer drawn now: its CRC-32, with a PNG of it in the test output folder.
  uint32_t Frame(const std::string& name);
  MinerSeat& OwnSeat() { return *game.Seats().Seat(scene.GetOwnChair()); }
  SwingHook& OwnHook() { return *OwnSeat().Hook(); }

  platform_test::ScratchProgramDir scratch;
  platform::ScopedFakeClock clock{100000};
  RecordingAppHooks hooks;
  bool sharedRendererMade = (SharedTextRenderer(), true);
  FakeFontRasterizer fonts;
  platform::ThreadQueue queue;
  RecordingWindow window;
  RecordingClient client;
  TableStateRecord state{};
  GameScene scene{state};
  HookGame game{scene, client};
  HookGameRules rules;
  GameTableHost host{window};
};
