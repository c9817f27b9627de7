// A round in play: its start or resume, the one-second clock, time-up,
// the pacing of new objects, the delay samples and the table messages.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/base/engine_log.h"
#include "engine/core/entity.h"
#include "engine/render/canvas_entity.h"
#include "engine/ui/number_display.h"
#include "game/game_limits.h"
#include "game/game_message_codes.h"
#include "game/mineral_catalogue.h"
#include "game/record_io.h"
#include "game/scene/entity_updates.h"
#include "game/scene/hook_game.h"
#include "game/scene/round_flow.h"
#include "game/scene/scene_events.h"
#include "platform/clock.h"

namespace {

constexpr uint32_t kPlayerNoticeColour = 4953725;

// The format must hold two %d and then one %s. Text beyond 159 bytes is cut. The name goes in as
// it stands, so callers pass it through ChatName first.
std::string Notice(const char* format, const std::string& name) {
  char text[160];
  std::snprintf(text, sizeof text, format, 255, kPlayerNoticeColour, name.c_str());
  return text;
}

}  // namespace

// Opens the play after the countdown, or after the wait that StartRound queues for a round still
// in its first 4 s. The clock therefore shows the full round length.
void RoundFlow::BeginPlay() {
  GameScene& scene = game_.Scene();
  GameStateRecord& game = scene.GetGameState();
  if (NumberDisplay* clock = scene.RoundClock()) {
    clock->SetValue(game.RoundLengthMs / 1000);
    clock->Show();
  }
  scene.StartRoundClockTimer();
  for (int chair = 0; chair < kSeatCount; ++chair) {
    MinerSeat* seat = game_.Seats().Seat(chair);
    // An empty name marks a chair without a player, which gets no hook swing or dynamite.
    if (seat == nullptr || seat->Name().empty()) continue;
    if (SwingHook* hook = seat->Hook()) hook->Reset(0, true);
    seat->PlaceDynamite(scene.GetTableState().Seats[chair].Dynamite);
    seat->Breathe();
    if (chair == scene.GetOwnChair()) seat->ShowGemFlash(0);
  }
  if (game.LevelMode != 2) return;
  const uint32_t now = game_.Clock().Now();
  // Without this, the time since an object's last move would include the intro.
  for (FieldObject& object : game.Objects) object.LastMoveMs = static_cast<int32_t>(now);
  if (Entity* saucer = scene.IntroBoss()) {
    // The saucer may still be on its way, so its queued moves are dropped before it is hidden.
    scene.CancelEntityApplies(saucer->GetId(), 3, 1);
    HideNow(*saucer);
  }
  if (Entity* base = scene.BossBase()) HideNow(*base);
  game_.Field().TakePivot();
}

// Joins a round that is already running, without the intro: the panels go straight to the places
// where PlayIntro's moves would end. PlayedMs decides whether the play is still to begin or the
// seats must be filled from the stored state.
void RoundFlow::StartRound() {
  GameScene& scene = game_.Scene();
  GameStateRecord& game = scene.GetGameState();
  game_.Field().SetBossAngle(0);
  ClearField();
  StopFieldTick();
  scene.ShowRoundHeader();
  // From here the clock counts from the moment of joining; the time before it is held in PlayedMs
  // alone.
  game_.Clock().Restart();
  SetUpField();
  const PlayAreaOffset offset = scene.Offset();
  if (Entity* target = scene.TargetCanvas()) {
    scene.MoveEntityTo(target, offset.x + 95, offset.y + 15);
    scene.ShowEntity(target, 1);
  }
  if (Entity* time = scene.TimeCanvas()) {
    scene.MoveEntityTo(time, offset.x + 72, offset.y + 45);
    scene.ShowEntity(time, 1);
  }
  scene.ShowRanking();
  if (game.PlayedMs <= 4000) {
    // Waits out the rest of the intro: with 1500 ms played, BeginPlay comes 2500 ms later.
    scene.QueueWait(static_cast<uint32_t>(4000 - game.PlayedMs), kEvBeginPlay, MessageData{}, 0, 0);
    return;
  }
  scene.StartRoundClockTimer();
  if (NumberDisplay* clock = scene.RoundClock()) {
    // The 4 s of intro are no playing time, so they are added back: a round of 120 s with 34 s
    // played shows 90.
    clock->SetValue(game.RoundLengthMs / 1000 - game.PlayedMs / 1000 + 4);
    clock->Show();
  }
  for (int chair = 0; chair < kSeatCount; ++chair) {
    MinerSeat* seat = game_.Seats().Seat(chair);
    if (seat == nullptr || seat->Name().empty()) continue;
    const SeatStateRecord& state = scene.GetTableState().Seats[chair];
    if (SwingHook* hook = seat->Hook()) hook->Reset(0, true);
    seat->PlaceDynamite(state.Dynamite);
    seat->ShowScoreNow(state.Score);
    seat->ShowBuff(state.Buff);
    seat->Breathe();
    // The slots hold the gems' kinds; the seat shows their pictures.
    for (int32_t kind : state.GemSlots) {
      // The range check comes first because kind indexes the catalogue; kind 0 adds no gem.
      if (IsMineralKind(kind) && kind != 0) seat->AddGem(MineralCatalogue[kind].Picture);
    }
  }
}

// Counts the shown clock down a second at a time. Once it stands at 0, timeUpCounter_ counts the
// seconds spent waiting for the result, and the end of the round stops both through the running
// check.
void RoundFlow::OnRoundClockTimer() {
  GameScene& scene = game_.Scene();
  NumberDisplay* clock = scene.RoundClock();
  Entity* anchor = clock != nullptr ? clock->GetAnchor() : nullptr;
  if (anchor == nullptr || !anchor->IsVisible() || !scene.IsRoundRunning()) return;
  // A clock still moving or fading in counts no second.
  if (scene.World().EntityHasApplies(anchor->GetId())) return;
  const TableClient& client = game_.Client();
  const int shown = clock->GetValue();
  if (shown > 0) {
    timeUpCounter_ = 0;
    clock->SetValue(shown - 1);
    const int left = shown - 1;
    // In these three seconds the sound takes the turn, so automatic play does not act.
    if (left == 6 || left == 4 || left == 2) {
      scene.QueuePlaySound("Snd时间", 0, 0, MessageData{}, 0);
    } else if (!client.IsLookerOn() && autoPlay_) {
      AutoPlayStep();
    }
    // Chair 0 reports the time-up at zero. The others follow only if the round still runs: chair 1
    // a second later, chair 2 after two, so one lost player cannot hold up the result.
    if (left == 0 && !client.IsLookerOn() && scene.GetOwnChair() == 0) SendTimeUp();
    return;
  }
  if (client.IsLookerOn()) return;
  ++timeUpCounter_;
  // The rules settle only once their own clock says the time is up: the
  // stand-alone table asks again each second until they do.
  if (timeUpCounter_ == scene.GetOwnChair() || (game_.IsStandalone() && timeUpCounter_ > scene.GetOwnChair())) {
    SendTimeUp();
  }
  // Tests for equality, so the loss is reported once although the counter may run on.
  if (timeUpCounter_ == kLostAfterSeconds && !game_.IsStandalone()) {
    scene.Sender().SendToServer(GM_CONNECTION_LOST, nullptr, 0);
    game_.Client().EndForLostConnection();
  }
}

void RoundFlow::SendTimeUp() {
  GameScene& scene = game_.Scene();
  if (!game_.IsStandalone()) {
    RoundResultRecord unused;
    scene.Sender().SendTimeUp(unused);
    return;
  }
  // Stand-alone this method may run every second until the rules settle, but the line belongs in
  // the chat once.
  if (!timeUpSent_) game_.Client().AppendChatText("游戏结束!\r\n");
  timeUpSent_ = true;
  RoundResultRecord result;
  if (scene.Sender().SendTimeUp(result)) OnGameOver(result);
}

// Asks the rules without the time-up chat line. While they do not call the round over, SendTimeUp
// returns false and nothing happens.
void RoundFlow::SettleWhenOver() {
  RoundResultRecord result;
  if (game_.IsStandalone() && game_.Scene().Sender().SendTimeUp(result)) OnGameOver(result);
}

void RoundFlow::AutoPlayStep() {
  GameScene& scene = game_.Scene();
  const SeatStateRecord* own = scene.GetSeatState(scene.GetOwnChair());
  // Fires only while the own hook is in state 1.
  if (!scene.IsRoundRunning() || game_.IsLookerOn() || own == nullptr || own->HookState != 1) return;
  // The cosmetic generator, never the rules' one.
  std::srand(platform::GetTickCount());
  // The remainders 21 to 99 fire, so about 79 of 100 tries do.
  if (std::rand() % 100 > 20) game_.Plays().FireHook();
}

void RoundFlow::FieldTick() {
  game_.Field().Tick();
  SpawnPacing();
}

// A first gate only: the period has passed since the last spawn, or fewer than 4 objects are left.
// SpawnPacing then adds the limits for mode and chair.
bool RoundFlow::IsSpawnDue() {
  GameScene& scene = game_.Scene();
  const GameStateRecord& game = scene.GetGameState();
  if (!scene.IsRoundRunning() || game_.IsLookerOn()) return false;
  const uint32_t now = game_.Clock().Now();
  return now - static_cast<uint32_t>(game.LastSpawnMs) >= static_cast<uint32_t>(game.SpawnPeriodS) * 1000 ||
         game.ObjectCount < 4;
}

// Every player's client runs this, so the waits grow with the chair number: the lowest chair asks
// first, and a higher one steps in only when no spawn came.
void RoundFlow::SpawnPacing() {
  if (!IsSpawnDue()) return;
  GameScene& scene = game_.Scene();
  const GameStateRecord& game = scene.GetGameState();
  const uint32_t now = game_.Clock().Now();
  const uint32_t own = static_cast<uint32_t>(scene.GetOwnChair());
  const uint32_t sinceChange = now - game_.Field().LastFieldChange();
  bool send = false;
  if (game.LevelMode != 2) {
    // For an early spawn on a thin field, a coin toss each tick spreads the requests, and a client
    // asks at most about once a second.
    if (game.ObjectCount < 4 && (std::rand() & 1) != 0 && sinceChange >= own * 1000 && now - lastExtraSpawn_ > 1000) {
      lastExtraSpawn_ = now;
      send = true;
    }
    const uint32_t period = static_cast<uint32_t>(game.SpawnPeriodS) * 1000;
    // With a period of 10 s and a base of 20000, chair 0 asks at 30000 and chair 2 not before
    // 32000. A spawn arriving at 30200 moves chair 2's base to 30000, so it does not ask.
    if (now - spawnBase_ >= period + own * 1000) {
      // Adds the period instead of taking the present time, so a late tick does not shift the
      // later spawns.
      spawnBase_ += period;
      send = true;
    }
  } else if (game.ObjectCount < 8 && game.HeroObjectsLeft > 0 && sinceChange >= own * 2000 &&
             now - lastExtraSpawn_ > 8000) {
    lastExtraSpawn_ = now;
    send = true;
  }
  if (!send) return;
  scene.Sender().SendSpawn();
}

void RoundFlow::AdvanceSpawnBase(uint32_t now) {
  const uint32_t period = static_cast<uint32_t>(game_.Scene().GetGameState().SpawnPeriodS) * 1000;
  // The client that asked has already moved its base on, so its own spawn's arrival falls short of
  // a period and does not move it twice.
  if (now - spawnBase_ >= period) spawnBase_ += period;
}

void RoundFlow::UpdateNetworkDelay(int seat, int32_t code) {
  GameScene& scene = game_.Scene();
  if (seat != scene.GetOwnChair() || game_.IsLookerOn()) return;
  // Without a sample the average is unchanged, so the seat record, the scene and the text are left
  // alone.
  if (!delay_.Sample(code, game_.Clock().Now())) return;
  if (SeatStateRecord* own = scene.GetSeatState(seat)) own->DelayMs = delay_.Average();
  scene.SetDelayAverage(delay_.Average());
  ShowDelayText();
}

void RoundFlow::ShowDelayText() {
  Entity* text = game_.Scene().DelayText();
  if (text == nullptr) return;
  const DelayText delay = DescribeDelay(delay_.Average());
  CanvasEntity::Clear(*text);
  CanvasEntity::SetPenColor(*text, delay.colour);
  CanvasEntity::DrawText(*text, 0, 0, delay.text);
  text->Refresh();
}

void RoundFlow::CheckOnline() {
  GameScene& scene = game_.Scene();
  scene.Sender().SendToServer(GM_PING, nullptr, 0);
  // The 3 s give the other clients time to answer the ping with GM_PONG before the query goes out.
  scene.QueueWait(3000, kEvSendOnlineQuery, MessageData{}, 0, 0);
}

// A message whose payload is not of the kind its code calls for is dropped without effect.
void RoundFlow::OnTableMessage(const ReceivedGameMessage& message) {
  GameScene& scene = game_.Scene();
  TableClient& client = game_.Client();
  switch (message.Code) {
    case GM_PLAYER_RETURNED:
      if (const auto* seat = std::get_if<SeatRecord>(&message.Payload)) {
        client.ShowChatNotice(Notice("<c=%d>[系统]<c=%d>%s重新回到了游戏!\r\n", ChatName(seat->Seat)));
        game_.Plays().ResetSeat(seat->Seat);
      }
      return;
    case GM_PLAYER_DROPPED:
      if (const auto* seat = std::get_if<SeatRecord>(&message.Payload)) {
        client.ShowChatNotice(Notice("<c=%d>[系统]<c=%d>%s掉线了!\r\n", ChatName(seat->Seat)));
      }
      return;
    case GM_CONNECTION_LOST:
      // Another client's guard ran out; this one waits for its own.
      EngineLog("%s", "收到他人的连接中断消息,不予理会");
      return;
    case GM_PING:
      scene.Sender().SendToServer(GM_PONG, nullptr, 0);
      return;
    case GM_ONLINE_QUERY:
      if (const auto* online = std::get_if<OnlineQueryRecord>(&message.Payload)) {
        char text[160];
        std::snprintf(text, sizeof text, "<c=%d>[系统]:\r\n", 255);
        std::string notice = text;
        for (int chair = 0; chair < kSeatCount; ++chair) {
          const bool on = online->Online[chair] != 0;
          std::snprintf(text, sizeof text, on ? "       <c=%d>%s<c=%d>[在线]\r\n" : "       <c=%d>%s<c=%d>[离线]\r\n",
                        kPlayerNoticeColour, ChatName(chair).c_str(), on ? 255 : 65280);
          notice += text;
        }
        client.ShowChatNotice(notice);
      }
      return;
    case GM_START_ROUND:
      // The round is joined only when the client reports that it could resume.
      if (client.ResumeOrRelogin()) StartRound();
      return;
    case GM_READY:
      if (const auto* ready = std::get_if<ReadyRecord>(&message.Payload)) {
        UpdateNetworkDelay(ready->Chair, GM_READY);
        for (int chair = 0; chair < kSeatCount; ++chair) {
          // Flags only set marks here; a cleared flag takes none away, which is left to
          // BeginNewRound.
          if (ready->ReadyFlags[chair] != 0) MarkSeatReady(chair);
        }
      }
      return;
    default:
      return;
  }
}
