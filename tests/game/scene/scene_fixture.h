/*
 * Puts one recorder behind all five part interfaces and runs a real GameScene against it, so a
 * test can see what the scene asks of its pieces without any of them acting. Calls are kept as
 * text in the order they arrive, while chat text and play messages are also or instead kept in
 * lists of their own. SceneTest prepares pictures, clock and table state but leaves the scene
 * unstarted. A test first sets ownChair if it needs another chair, then calls Start, and from
 * there drives the scene directly and reads back the recorder, the shared state record or the
 * scene's accessors.
 */
#pragma once
// A game scene set up headless: the fake clock and fonts, a scratch program
// folder, the pictures that set-up loads registered in code, and recording
// pieces plugged in where the round flow, seats, hook and field go.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine_clock.h"
#include "engine/render/text_renderer.h"
#include "engine/resource/engine_image.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"
#include "game/scene/game_scene.h"
#include "platform/clock.h"
#include "tests/engine/base/recording_app_hooks.h"
#include "tests/engine/core/log_reader.h"
#include "tests/engine/render/fake_fonts.h"
#include "tests/game/scene/game_pictures.h"
#include "tests/platform/scratch_dir.h"

// Every call of every piece, as "<piece>.<operation>[ args]".
class RecordingParts : public RoundFlowPart, public SeatsPart, public HookPart, public FieldPart, public ChatPart {
 public:
  void OnReadyButton() override { calls.push_back("round.OnReadyButton"); }
  void ShowResultBox() override { calls.push_back("round.ShowResultBox"); }
  void IntroCountdownStep(int step) override {
    calls.push_back("round.IntroCountdownStep " + std::to_string(step));
  }
  void FieldTick() override { calls.push_back("round.FieldTick"); }
  void BeginPlay() override { calls.push_back("round.BeginPlay"); }
  void StartRound() override { calls.push_back("round.StartRound"); }
  void OnLoopStarted() override { calls.push_back("round.OnLoopStarted"); }
  void OnGlobalInit() override { calls.push_back("round.OnGlobalInit"); }
  void OnRoundClockTimer() override { calls.push_back("round.OnRoundClockTimer"); }
  // A query, not an action: it answers from a field the test can set and leaves no entry, so
  // comparisons of the whole call list are not disturbed by it.
  uint32_t RoundNow() const override { return roundNow; }
  void ClearField() override { calls.push_back("round.ClearField"); }
  void OnTableMessage(const ReceivedGameMessage& m) override {
    calls.push_back("round.OnTableMessage " + std::to_string(m.Code));
  }
  void CreateSeat(int chair, int view) override {
    calls.push_back("seats.CreateSeat " + std::to_string(chair) + " " + std::to_string(view));
  }
  void MoveSeat(int chair, int x, int y) override {
    calls.push_back("seats.MoveSeat " + std::to_string(chair) + " " + std::to_string(x) + " " +
                    std::to_string(y));
  }
  // Not recorded either. The chair indexes the array unchecked, so it must be 0 to 2.
  std::string PlayerName(int chair) const override { return names[chair]; }
  void Refresh(int chair) override { calls.push_back("seats.Refresh " + std::to_string(chair)); }
  void SetNameColour(int chair, uint32_t colour) override {
    calls.push_back("seats.SetNameColour " + std::to_string(chair) + " " + std::to_string(colour));
  }
  // Goes to its own list and not into calls, so a test can compare the exact text and the number
  // of lines.
  void AppendChatText(const std::string& text) override { chat.push_back(text); }
  void ClearPlayer(int chair) override { calls.push_back("seats.ClearPlayer " + std::to_string(chair)); }
  void HideReadySign(int chair) override { calls.push_back("seats.HideReadySign " + std::to_string(chair)); }
  void PlayRopeAnimation(uint32_t id) override { calls.push_back("seats.PlayRopeAnimation " + std::to_string(id)); }
  void StepOwnMiner() override { calls.push_back("seats.StepOwnMiner"); }
  void FireHook() override { calls.push_back("hook.FireHook"); }
  void UseDynamite() override { calls.push_back("hook.UseDynamite"); }
  void OnHookHit(const GrabRecord& g) override { calls.push_back("hook.OnHookHit " + std::to_string(g.Slot)); }
  void ClaimScore(int chair) override { calls.push_back("hook.ClaimScore " + std::to_string(chair)); }
  void OnDynamiteArrived(const DynamiteRecord& r) override {
    calls.push_back("hook.OnDynamiteArrived " + std::to_string(r.Seat));
  }
  void OnFreezeTimeUp(int seat) override { calls.push_back("hook.OnFreezeTimeUp " + std::to_string(seat)); }
  void OnRopeCutTimeUp(int seat) override { calls.push_back("hook.OnRopeCutTimeUp " + std::to_string(seat)); }
  void OnPlayMessage(const ReceivedGameMessage& m) override {
    calls.push_back("hook.OnPlayMessage " + std::to_string(m.Code));
    // The whole message is kept besides its code, for tests that need more than the code in the
    // call text.
    played.push_back(m);
  }
  void PlaceFieldSprites() override { calls.push_back("field.PlaceFieldSprites"); }
  void SendBossSyncWhenPending() override { calls.push_back("field.SendBossSyncWhenPending"); }
  void BossFallStep() override { calls.push_back("field.BossFallStep"); }
  void BombStep() override { calls.push_back("field.BombStep"); }
  void BossApproachStep() override { calls.push_back("field.BossApproachStep"); }

  // The same object fills all five places, which is what puts the calls of different pieces into
  // one common order.
  SceneParts All() { return {this, this, this, this, this}; }
  // Matches the entire text, arguments included: "seats.Refresh 1" is not found by asking for
  // "seats.Refresh". It tells neither how often nor when a call came, and set-up calls count too
  // unless the test clears the list first.
  bool Called(const std::string& call) const {
    for (const std::string& c : calls) {
      if (c == call) return true;
    }
    return false;
  }

  std::vector<std::string> calls;
  uint32_t roundNow = 0;
  std::vector<ReceivedGameMessage> played;
  std::vector<std::string> chat;
  // Indexed by chair. The middle name is 11 characters of two bytes, 22 bytes in all, so drawing
  // the plates covers both a short name and one that has to be fitted.
  std::string names[3] = {"甲", "乙乙乙乙乙乙乙乙乙乙乙", "丙"};
};

// Google Test builds a new instance for every test, so recordings, table state and fake time do
// not carry over from one test to the next.
class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    // Members are constructed before this body runs, so the fake clock is already installed when
    // the engine clock is reset.
    ResetEngineClock();
    hooks.visible = true;
    const struct {
      const char* name;
      int width;
      int height;
    } pictures[] = {
        {"盖1", 40, 40},       {"盖2", 40, 40},         {"盖3", 40, 40},       {"boss底", 300, 120},
        {"英雄BOSS", 296, 296}, {"英雄模式", 80, 30},    {"普通模式", 80, 30},  {"bomb", 30, 30},
        {"胜利", 200, 80},     {"失败", 200, 80},       {"Gui玩家光晕", 110, 36}, {"Gui排名", 60, 20},
        {"Gui命中率", 120, 60}, {"皇冠", 40, 30},        {"提示框", 200, 40},   {"Gui时钟", 30, 30},
        {"背景底纹1920_1200", 1920, 1200}, {"背景0", 780, 710},
        {"Gui游戏边框", 780, 710}, {"岚栖开始", 90, 40},    {"Gui重新开始", 90, 40},
        {"岚栖数字16", 160, 20}, {"岚栖数字15", 160, 20}, {"岚栖数字14", 160, 20}, {"岚栖数字24", 80, 16}, {"quillfern", 100, 100},
    };
    // Registration has to come before Start, because the scene looks its pictures up by name while
    // it builds its sprites.
    for (const auto& p : pictures) RegisterGamePicture(p.name, p.width, p.height);
    // This one is read from the program folder as a file, so it is written to the scratch folder.
    // Its width of 295 is the full width the waiting indicator reaches with all its dots.
    WriteProgramPicture(286, 295, 28);
  }
  ~SceneTest() override {
    // Runs while the state record, the recorder and the fonts still exist, since members are
    // destroyed only after this body.
    scene.Cleanup();
    ResetEngineClock();
  }

  // The host's set-up order on a device of this size, the desktop as given.
  void Start(int width, int height, int screenWidth = 1920, int screenHeight = 1080) {
    // Screen size, own chair and parts go in before the first initialising call, because set-up
    // already uses them: it creates the seats relative to the own chair and calls the parts.
    scene.SetScreenSize(screenWidth, screenHeight);
    scene.SetOwnChair(ownChair);
    scene.SetParts(parts.All());
    scene.InitDefaults();
    scene.OnInit();
    scene.Init();
    scene.InitScreen(width, height);
    scene.OnScreenInit();
    scene.OnScreenReady();
    scene.OnLoopStart();
    scene.OnAutoStart();
  }

  platform_test::ScratchProgramDir scratch;
  // Time moves only when a test advances it, so timed actions run in exact steps.
  platform::ScopedFakeClock clock{100000};
  RecordingAppHooks hooks;
  // The process's shared renderer outlives every test: it is made before the
  // fake fonts are installed, so only the scene's own canvases use them.
  bool sharedRendererMade = (SharedTextRenderer(), true);
  FakeFontRasterizer fonts;
  // Shared with the scene: tests write scores, flags and seat positions here and then call the
  // scene to make it show them.
  TableStateRecord state{};
  RecordingParts parts;
  int ownChair = 0;
  // Declared last, so it is constructed after everything it uses and destroyed before it.
  GameScene scene{state};
};
