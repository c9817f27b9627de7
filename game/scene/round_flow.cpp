// A round's way in: entering the table, ready, the new round and its intro.
#include "game/scene/entity_updates.h"
#include "game/scene/round_flow.h"

#include <cstdio>
#include <memory>

#include "engine/base/engine_log.h"
#include "engine/core/anim_entity.h"
#include "engine/core/entity.h"
#include "engine/render/canvas_entity.h"
#include "engine/ui/button_image.h"
#include "engine/ui/number_display.h"
#include "game/game_limits.h"
#include "game/game_message_codes.h"
#include "game/record_io.h"
#include "game/rules/hook_game_rules.h"
#include "game/scene/hook_game.h"
#include "game/scene/scene_event_data.h"
#include "game/scene/scene_events.h"
#include "game/scene/scene_pictures.h"

namespace {

constexpr int kCountdownLayer = 4;
constexpr int kStepMs = 30;
// The intro saucer's move, in hundredths of a pixel per step.
constexpr int kSaucerSpeedCap = 200;
constexpr int kSaucerAcceleration = 2000;
constexpr uint32_t kKeyColour = 0xFF00FF;

// Draws nothing without digits, so callers need no check of their own for the drawing.
void DrawNumber(NumberDisplay* digits, Entity& canvas, int x, int y, int value) {
  if (digits == nullptr) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  digits->DrawText(canvas, x, y, text, kTextCentred);
}

}  // namespace

// Three kinds of entry meet here. A looker-on or a resumed player joins a round already running; a
// fresh player gets the waiting picture or the start button, and with a server also reports ready.
void RoundFlow::OnLoopStarted() {
  GameScene& scene = game_.Scene();
  TableClient& client = game_.Client();
  EngineLog("%s", "游戏开始!...");
  const bool lookerOn = client.IsLookerOn();
  const bool resumed = client.IsResumedGame();
  if ((resumed || lookerOn) && scene.IsRoundRunning()) {
    // Queued, not called directly, so the round starts from the event queue after the rest of this
    // method has run.
    scene.QueueWait(30, kEvStartRound, MessageData{}, 0, 0);
  }
  if (!lookerOn && !resumed) {
    if (client.ShowsWaitingPicture()) {
      scene.ShowWaiting(1);
    } else if (ImageButton* start = scene.StartButton()) {
      start->Show();
    }
  }
  client.BringMainWindowToFront();
  scene.OnAutoStart();
  scene.RefreshSeatNames(-1);
  if (game_.IsStandalone() || lookerOn || resumed) return;
  ReadyRecord ready{};
  ready.Chair = scene.GetOwnChair();
  const auto bytes = RecordBytes(ready);
  scene.Sender().SendGameMessage(GM_READY, bytes.data(), bytes.size());
}

uint32_t RoundFlow::RoundNow() const { return game_.Clock().Now(); }

void RoundFlow::OnGlobalInit() {
  game_.Clock().Restart();
  timeUpCounter_ = 0;
  timeUpSent_ = false;
  autoPlay_ = false;
  delay_.Reset();
}

// The server must take the ready call before anything but the result box changes: on a refusal the
// window closes with the field as it was. Stand-alone play leaves earlier, as there the rules
// start the round at once.
void RoundFlow::OnReadyButton() {
  GameScene& scene = game_.Scene();
  TableClient& client = game_.Client();
  if (client.IsLookerOn() || scene.IsRoundRunning()) return;
  if (Entity* box = scene.ResultBox()) HideNow(*box);
  if (game_.IsStandalone()) {
    // No server answers: the rules start the round over the seated chairs.
    OnStandaloneReady();
    return;
  }
  std::string refusal;
  if (!client.SendReady(refusal)) {
    client.ShowInformation(refusal);
    client.CloseMainWindow();
    return;
  }
  if (ImageButton* start = scene.StartButton()) start->Hide();
  MarkSeatReady(scene.GetOwnChair());
  for (Entity* e : {scene.HitRatePanel(), scene.TargetCanvas(), scene.TimeCanvas()}) {
    if (e != nullptr) HideNow(*e);
  }
  ClearField();
}

void RoundFlow::OnStandaloneReady() {
  GameScene& scene = game_.Scene();
  if (ImageButton* start = scene.StartButton()) start->Hide();
  MarkSeatReady(scene.GetOwnChair());
  if (scene.Sender().StartOwnRound(game_.StandaloneParameters()) != kStartOk) return;
  BeginNewRound();
}

void RoundFlow::MarkSeatReady(int chair) {
  // The own chair is passed in unchecked, so a number that is no seat ends here.
  if (!IsSeat(chair)) return;
  GameScene& scene = game_.Scene();
  scene.SetReadyMark(chair, 1);
  if (MinerSeat* seat = game_.Seats().Seat(chair)) {
    seat->SetNameColour(MinerSeat::kOtherNameColour);
    seat->ShowReadySign(true);
  }
}

// Takes the last round's objects, seat items, scores and panels off the table. It is shared by the
// ready button, a new round and a joined round, so it leaves ready marks and the round clock to
// its callers.
void RoundFlow::ClearField() {
  GameScene& scene = game_.Scene();
  if (game_.IsLookerOn()) game_.Client().ClearLookNotice();
  game_.Field().StopSprites();
  for (int chair = 0; chair < kSeatCount; ++chair) {
    if (MinerSeat* seat = game_.Seats().Seat(chair)) seat->ResetRoundItems();
    if (NumberDisplay* score = scene.ScoreDisplay(chair)) score->SetValue(0);
  }
  for (Entity* e : {scene.ResultBox(), scene.HitRatePanel()}) {
    if (e != nullptr) HideNow(*e);
  }
  timeUpCounter_ = 0;
}

// Runs once the new table state is stored. It first takes away what the last round left, on the
// seats as well as the field, and only then looks at whether a round runs; a state without one
// therefore still leaves a cleared table.
void RoundFlow::BeginNewRound() {
  GameScene& scene = game_.Scene();
  scene.ShowWaiting(0);
  game_.Field().ClearBossSync();
  game_.Client().RefreshScoreBoardRanking();
  if (ImageButton* start = scene.StartButton()) start->Hide();
  // Must come before the running check and the intro below, which both read the stored state.
  if (HookGameRules* rules = game_.StandaloneRules()) {
    // The rules' new round is the table's record from here on.
    rules->BuildState(scene.GetTableState());
  }
  for (int chair = 0; chair < kSeatCount; ++chair) scene.SetReadyMark(chair, 0);
  ClearField();
  for (int chair = 0; chair < kSeatCount; ++chair) {
    MinerSeat* seat = game_.Seats().Seat(chair);
    if (seat == nullptr) continue;
    seat->ShowReadySign(false);
    if (seat->IsRopeCut()) seat->EndRopeCut();
    if (seat->IsFrozen()) seat->Unfreeze(false);
  }
  for (int i = 0; i < 3; ++i) {
    if (Entity* lid = scene.Lid(i)) HideNow(*lid);
  }
  StopFieldTick();
  game_.Field().StopBoss();
  // A new table state without a running round is no round: no intro.
  if (!scene.IsRoundRunning()) return;
  // Must come before PlayIntro, whose SetUpField takes the spawn base from this clock. Restarted
  // later, the clock would fall behind that base, and the unsigned difference would wrap to a huge
  // time and make a spawn due.
  game_.Clock().Restart();
  // Lets the time-up chat line appear once more in this round.
  timeUpSent_ = false;
  PlayIntro();
  if (Entity* crown = scene.Crown()) HideNow(*crown);
  result_.HeroPending = 0;
  scene.ShowRoundHeader();
}

void RoundFlow::StartFieldTick() {
  // Ends the former repeat first; two at once would run the field twice every 30 ms.
  StopFieldTick();
  fieldTick_ = game_.Scene().QueueRepeatMessage(30, kEvFieldTick, MessageData{}, 0, -1, 0);
}

void RoundFlow::StopFieldTick() {
  // An id of 0 means no tick is queued, so stopping twice does no harm.
  if (fieldTick_ != 0) game_.Scene().CancelApply(fieldTick_, 3, 0);
  fieldTick_ = 0;
}

void RoundFlow::DrawTargetAndTime() {
  GameScene& scene = game_.Scene();
  const GameStateRecord& game = scene.GetGameState();
  NumberDisplay* digits = scene.HudDigits();
  if (Entity* target = scene.TargetCanvas()) {
    CanvasEntity::Clear(*target);
    // Mode 2 has a target picture of its own and no target score is drawn on it.
    if (game.LevelMode == 2) {
      CanvasEntity::DrawImage(*target, 0, 0, RegisteredPicture("游戏目标"), 0, 0, 0.0, 1.0, kKeyColour);
    } else {
      CanvasEntity::DrawImage(*target, 0, 0, RegisteredPicture("Gui游戏目标"), 0, 0, 0.0, 1.0, kKeyColour);
      if (digits != nullptr) digits->SetDigitLayout(8, 16, 0);
      DrawNumber(digits, *target, 105, 15, game.TargetScore);
    }
    target->Refresh();
  }
  if (Entity* time = scene.TimeCanvas()) {
    CanvasEntity::Clear(*time);
    CanvasEntity::DrawImage(*time, 0, 0, RegisteredPicture("Gui游戏时间"), 0, 0, 0.0, 1.0, kKeyColour);
    if (digits != nullptr) digits->SetDigitLayout(15, 20, 0);
    // Whole minutes: 120000 ms draws 2, and 150000 ms draws 2 as well.
    DrawNumber(digits, *time, 85, 15, game.RoundLengthMs / 60000);
    // Both canvases draw with the same digits object, so its layout is put back to the smaller
    // size after the wide time digits.
    if (digits != nullptr) digits->SetDigitLayout(8, 16, 0);
    time->Refresh();
  }
}

// Expects a freshly restarted clock: the spawn base and LastSpawnMs both take its present value,
// so the first regular spawn is counted from here and not from the last round.
void RoundFlow::SetUpField() {
  GameScene& scene = game_.Scene();
  const uint32_t now = game_.Clock().Now();
  spawnBase_ = now;
  scene.GetGameState().LastSpawnMs = static_cast<int32_t>(now);
  StartFieldTick();
  scene.Layout();
  game_.Field().PlaceAtRoundStart();
  DrawTargetAndTime();
}

// Queues the whole intro and returns; the moves, the countdown and the saucer then run side by
// side. The countdown's last step brings on the play, whether or not the moves have ended.
void RoundFlow::PlayIntro() {
  GameScene& scene = game_.Scene();
  GameStateRecord& game = scene.GetGameState();
  SetUpField();
  const PlayAreaOffset offset = scene.Offset();
  if (Entity* target = scene.TargetCanvas()) {
    scene.MoveEntityTo(target, offset.x - 100, offset.y + 15);
    target->SetAlpha(1.0);
    scene.ShowEntity(target, 1);
    scene.QueueMove(target, 0, offset.x + 95, offset.y + 15, 20, 0, 0, MessageData{}, 0);
  }
  if (Entity* time = scene.TimeCanvas()) {
    scene.MoveEntityTo(time, offset.x - 100, offset.y + 45);
    time->SetAlpha(1.0);
    scene.ShowEntity(time, 1);
    // The move below waits on this id, so the time panel slides in half a second after the target
    // panel.
    const uint32_t chain = scene.NewEventId();
    scene.QueueWait(500, 0, MessageData{}, 0, chain);
    scene.QueueMove(time, chain, offset.x + 72, offset.y + 45, 20, 0, 0, MessageData{}, 0);
  }
  IntroCountdownStep(0);
  if (game.LevelMode != 2) return;
  if (Entity* banner = scene.Banner()) {
    const PictureRef picture = RegisteredPicture(game.HeroVariant != 0 ? "普通模式" : "英雄模式");
    AnimEntity::SetPicture(*banner, picture.pictureId, 0, 0, picture.width, picture.height, kKeyColour);
    banner->SetSize(picture.width, picture.height);
    scene.ShowEntity(banner, 1);
  }
  if (Entity* base = scene.BossBase()) {
    scene.MoveEntityTo(base, offset.x + 390, offset.y + 355);
    base->SetLayer(3009);
    scene.ShowEntity(base, 1);
  }
  if (Entity* saucer = scene.IntroBoss()) {
    // In from the left edge, gathering speed up to 2 px a step; then onto its base.
    scene.MoveEntityTo(saucer, offset.x, offset.y + 355);
    saucer->SetLayer(3010);
    scene.ShowEntity(saucer, 1);
    // The cap of 200 hundredths is the 2 px a step. BeginPlay cancels whatever is left of this
    // move.
    scene.QueueMoveAccelerated(saucer, 0, offset.x + 440, offset.y + 355, 0, kSaucerSpeedCap, kSaucerAcceleration, 0.0,
                               kStepMs, kEvBossToCentre, MessageData{}, 0, 0);
  }
  game_.Field().StartApproach();
}

// Shows one countdown picture and queues the event for the next, from step 0 to 3. Each lasts
// about a second, so the play begins some 4 s after the intro starts; StartRound relies on the
// same 4000 ms.
void RoundFlow::IntroCountdownStep(int step) {
  // A step outside 0 to 3 queues nothing, which ends the chain.
  if (step < 0 || step > 3) return;
  GameScene& scene = game_.Scene();
  const PlayAreaOffset offset = scene.Offset();
  const PictureRef picture = RegisteredPicture("Gui倒记时");
  Entity* count = scene.CreateImageEntity(kCountdownLayer, offset.x + 390, offset.y + 350, picture.pictureId, 0, 0,
                                          0, 0);
  scene.QueuePlaySound(step == 3 ? "Snd开始" : "Snd读秒", 0, 0, MessageData{}, 0);
  if (step == 0) scene.StartBackgroundMusic();
  if (count == nullptr) {
    // Without its picture the countdown still runs its second.
    scene.QueueWait(1000, step < 3 ? kEvIntroStep : kEvBeginPlay,
                    step < 3 ? MessageData::Own(std::make_unique<SceneWordBlock>(step + 1)) : MessageData{}, 0, 0);
    return;
  }
  // Steps 0 to 3 show frames 2 to 5.
  AnimEntity::SetFrame(*count, step + 2);
  count->SetSize(30, 40);
  scene.ShowEntity(count, 1);
  scene.QueueResize(count, 30, 40, 90, 120, 9, 12, 0, kStepMs, 0, MessageData{}, 0);
  // About a second of fading, 30 ms a step; then the next step or the play.
  const uint32_t chain = scene.NewEventId();
  // At 0.03 a step, fading from full takes 34 steps of 30 ms, or 1020 ms.
  scene.QueueFade(count, -0.03, 0.0, chain, kStepMs, 0, MessageData{}, 0, 0);
  // The next step hangs on the picture's removal, so two counts do not overlap. The step number
  // travels in a block the message owns; the last event needs none.
  scene.QueueDestroy(count, chain, 0, step < 3 ? kEvIntroStep : kEvBeginPlay,
                     step < 3 ? MessageData::Own(std::make_unique<SceneWordBlock>(step + 1)) : MessageData{});
}
