// The own moves going out and the relayed moves coming in.
#include "game/scene/entity_updates.h"
#include "game/scene/play_messages.h"

#include <memory>
#include <variant>

#include "engine/base/engine_log.h"
#include "engine/core/anim_entity.h"
#include "engine/core/entity.h"
#include "game/game_limits.h"
#include "game/game_message_codes.h"
#include "game/mineral_catalogue.h"
#include "game/record_io.h"
#include "game/scene/hook_game.h"
#include "game/scene/scene_event_data.h"
#include "game/scene/scene_events.h"
#include "game/scene/scene_pictures.h"
#include "game/seat_send_delay.h"

namespace {

constexpr int kTntKind = 26;
constexpr int kFreezeKind = 35;
constexpr int kDynamiteKind = 14;
constexpr int kHeroKind = 37;
// The base time of both the freeze and the rope cut; SeatSendDelay for the seat is added on top.
constexpr int kStatusWaitMs = 3000;

bool IsGem(int32_t kind) { return kind >= 7 && kind <= 13; }

}  // namespace

MinerSeat* PlayMessages::Seat(int chair) const { return game_.Seats().Seat(chair); }

// Only a seated player plays, and only while a round runs.
bool PlayMessages::MayPlay() const { return !game_.IsLookerOn() && game_.Scene().IsRoundRunning(); }

// Sends the shot without changing the seat's record; tries, state and flight follow in OnFire when
// the message is relayed. A non-null hook also proves that the seat exists, which the later tests
// in the condition rely on.
void PlayMessages::FireHook() {
  GameScene& scene = game_.Scene();
  const int own = scene.GetOwnChair();
  MinerSeat* seat = Seat(own);
  SwingHook* hook = seat != nullptr ? seat->Hook() : nullptr;
  if (!MayPlay() || hook == nullptr || !hook->IsSwinging() || seat->IsFrozen() || seat->IsRopeCut()) return;
  // The hook waits for the server's echo; without one it swings on.
  hook->HoldForShot();
  // The phase is read after the hold, so the one sent is that of the waiting hook.
  scene.Sender().SendFire(FireRecord{own, hook->Phase(), 10});
}

// Needs a catch being pulled in: HookState 3 is what OnCatch sets, and a CaughtKind of -1 means an
// empty hook. The stock is not lowered here but in OnDynamite, when the message comes back.
void PlayMessages::UseDynamite() {
  GameScene& scene = game_.Scene();
  const int own = scene.GetOwnChair();
  const SeatStateRecord* state = scene.GetSeatState(own);
  MinerSeat* seat = Seat(own);
  if (!MayPlay() || state == nullptr || seat == nullptr || seat->Hook() == nullptr) return;
  if (state->HookState != 3 || state->Dynamite <= 0 || state->CaughtKind == -1) return;
  DynamiteRecord record{};
  record.Seat = own;
  // The tip, in play area coordinates, is where the stick will fly and the blast will be.
  record.X = seat->Hook()->Tip().x;
  record.Y = seat->Hook()->Tip().y;
  scene.Sender().SendDynamite(record);
}

// Reports hits of the own hook alone. The catch itself takes effect in OnCatch, for the own seat
// as for the others.
void PlayMessages::OnHookHit(const GrabRecord& grab) {
  if (game_.IsLookerOn() || grab.Seat != game_.OwnChair()) return;
  game_.Scene().Sender().SendGrab(grab);
}

// Tells which kind arrived and at what phase, and leaves the points unset. OnScore books the
// points that come with the relayed record.
void PlayMessages::ClaimScore(int chair) {
  if (game_.IsLookerOn() || chair != game_.OwnChair()) return;
  MinerSeat* seat = Seat(chair);
  SwingHook* hook = seat != nullptr ? seat->Hook() : nullptr;
  if (hook == nullptr) return;
  ScoreRecord record{};
  record.Seat = chair;
  record.Phase = hook->Phase();
  record.Kind = hook->CaughtKind();
  game_.Scene().Sender().SendScore(record);
}

// There is no test for the own chair as in ClaimScore, so a seated player can report for another
// seat too. The IsFrozen test drops the report when the freeze has already ended, for example by
// dynamite.
void PlayMessages::OnFreezeTimeUp(int seat) {
  MinerSeat* s = Seat(seat);
  const SeatStateRecord* state = game_.Scene().GetSeatState(seat);
  if (game_.IsLookerOn() || s == nullptr || state == nullptr || !s->IsFrozen()) return;
  game_.Scene().Sender().SendFreezeOver(FreezeOverRecord{.Seat = seat, .Kind = state->CaughtKind});
}

// The rope-cut counterpart of OnFreezeTimeUp. The seat number is all the message needs, since no
// catch is left on a cut rope.
void PlayMessages::OnRopeCutTimeUp(int seat) {
  MinerSeat* s = Seat(seat);
  if (game_.IsLookerOn() || s == nullptr || !s->IsRopeCut()) return;
  const auto bytes = RecordBytes(SeatRecord{.Seat = seat});
  game_.Scene().Sender().SendGameMessage(GM_ROPE_CUT_OVER, bytes.data(), bytes.size());
}

// Pairs each code with the record type it must carry. A payload of another type and an unknown
// code are both dropped without effect.
void PlayMessages::OnPlayMessage(const ReceivedGameMessage& message) {
  const GameMessagePayload& p = message.Payload;
  switch (message.Code) {
    case GM_FIRE:
      if (const auto* r = std::get_if<FireRecord>(&p)) OnFire(*r);
      return;
    case GM_GRAB:
      if (const auto* r = std::get_if<GrabRecord>(&p)) OnCatch(*r);
      return;
    case GM_SCORE:
      if (const auto* r = std::get_if<ScoreRecord>(&p)) OnScore(*r);
      return;
    case GM_DYNAMITE:
      if (const auto* r = std::get_if<DynamiteRecord>(&p)) OnDynamite(*r);
      return;
    case GM_SPAWN:
      if (const auto* r = std::get_if<SpawnRecord>(&p)) game_.Field().OnSpawn(*r);
      return;
    case GM_SEAT_RESET:
      if (const auto* r = std::get_if<SeatRecord>(&p)) ResetSeat(r->Seat);
      return;
    case GM_ITEM_AWARD:
      if (const auto* r = std::get_if<ItemAwardRecord>(&p)) OnItemAward(*r);
      return;
    case GM_HOOK_RESUME:
      if (const auto* r = std::get_if<HookResumeRecord>(&p)) OnHookResume(*r);
      return;
    case GM_ROPE_CUT:
      if (const auto* r = std::get_if<RopeCutRecord>(&p)) OnRopeCut(*r);
      return;
    case GM_FREEZE_OVER:
      if (const auto* r = std::get_if<FreezeOverRecord>(&p)) OnFreezeOver(*r);
      return;
    case GM_BOSS_SYNC:
      if (const auto* r = std::get_if<BossSyncRecord>(&p)) game_.Field().OnBossSync(*r);
      return;
    case GM_ROPE_CUT_OVER:
      if (const auto* r = std::get_if<SeatRecord>(&p)) OnRopeCutOver(r->Seat);
      return;
    default:
      return;
  }
}

// Puts the hook back to swinging from phase 0. CaughtKind is left as it was, and OnRopeCut depends
// on that: it looks at the kind after this call.
void PlayMessages::ResetSeat(int seat) {
  SeatStateRecord* state = game_.Scene().GetSeatState(seat);
  MinerSeat* s = Seat(seat);
  if (state == nullptr || s == nullptr) return;
  state->ShotPhase = 0;
  state->GrabRopeLength = 0;
  state->HookState = 1;
  if (SwingHook* hook = s->Hook()) {
    hook->DropCatch();
    hook->Reset(0, true);
  }
  s->Breathe();
}

// Runs for the own shot as well as for those of others, and this is where the held own hook is let
// go. The phase and speed come from the message, so the flight starts from the shooter's values.
void PlayMessages::OnFire(const FireRecord& fire) {
  GameScene& scene = game_.Scene();
  SeatStateRecord* state = scene.GetSeatState(fire.Seat);
  MinerSeat* seat = Seat(fire.Seat);
  if (state == nullptr || seat == nullptr || seat->Hook() == nullptr) return;
  game_.Round().UpdateNetworkDelay(fire.Seat, GM_FIRE);
  // Other seats' shots are silent.
  if (fire.Seat == game_.OwnChair()) scene.QueuePlaySound("Snd下夹", 0, 0, MessageData{}, 0);
  ++state->Tries;
  state->HookState = 2;
  seat->PlayFiring();
  seat->Hook()->Fire(fire.Phase, fire.FireSpeed);
}

void PlayMessages::OnCatch(const GrabRecord& grab) {
  GameScene& scene = game_.Scene();
  GameStateRecord& game = scene.GetGameState();
  SeatStateRecord* state = scene.GetSeatState(grab.Seat);
  MinerSeat* seat = Seat(grab.Seat);
  // A copy, because the slot is freed below while the kind and position are still needed for the
  // sounds, the freeze and the explosion.
  const FieldObject object = game.Objects[grab.Slot];
  if (state == nullptr || seat == nullptr || seat->Hook() == nullptr) return;
  // The slot may have been emptied before this message came. Returning here leaves the hook, the
  // hit count and the seat's state untouched.
  if (!IsMineralKind(object.Kind)) {
    EngineLog("抓取消息: 槽%d无物体", grab.Slot);
    return;
  }
  game_.Round().UpdateNetworkDelay(grab.Seat, GM_GRAB);
  ++state->Hits;
  state->HookState = 3;
  Entity* sprite = scene.FieldSprite(grab.Slot);
  // The hook is given the sprite before it is hidden and its slot is freed.
  seat->Hook()->RetractWithCatch(grab, sprite);
  seat->PlayPulling();
  if (sprite != nullptr) HideNow(*sprite);
  state->CaughtKind = object.Kind;
  game_.Field().FreeSlot(grab.Slot);
  if (object.Kind == kTntKind) {
    game_.Field().FreeDestroyed(grab.Destroyed);
    scene.QueuePlaySound("SndTNT", 0, 0, MessageData{}, 0);
    game_.Field().Explode(grab.Seat, object.X, object.Y, grab.Destroyed);
  }
  if (object.Kind == kFreezeKind) {
    state->FrozenMs = static_cast<int32_t>(game_.Clock().Now());
    // The wait starts on this client when the catch arrives: 3000 ms plus the delay worked out for
    // the own chair and the catching seat.
    const int32_t wait = SeatSendDelay(game_.OwnChair(), grab.Seat) + kStatusWaitMs;
    scene.QueueWait(static_cast<uint32_t>(wait), kEvFreezeOver,
                    MessageData::Own(std::make_unique<SceneSeatBlock>(grab.Seat)), 0, 0);
    seat->SetFrozen();
  }
  // These rules look at the field after the catch has left it, so they must stay below FreeSlot.
  if (game.LevelMode == 2) {
    if (game.ObjectCount > 1 && game.ObjectCount < 5 && game.HeroObjectsLeft < 1) {
      // With no hero objects left, a count of 4 hides lid 0, 3 hides lid 1 and 2 hides lid 2.
      if (Entity* lid = scene.Lid(std::max(4 - game.ObjectCount, 0))) HideNow(*lid);
    }
    // At two objects or fewer, those of the hero kind can be caught at last.
    if (game.ObjectCount <= 2 && game.HeroObjectsLeft == 0) {
      for (FieldObject& o : game.Objects) {
        if (o.Kind == kHeroKind) o.Catchable = 1;
      }
    }
    if (game.ObjectCount <= 10 && game.HeroVariant == 0 && game.HeroObjectsLeft == 0) {
      // A negative slot means there is no boss on the field.
      const int boss = game_.Field().BossSlot();
      if (boss >= 0) game.Objects[boss].Speed = 3;
    }
  }
  CatchSound(object.Kind);
}

// The kind indexes the catalogue directly, so it must be a valid mineral kind; OnCatch has tested
// it by then. Categories not listed make no sound.
void PlayMessages::CatchSound(int32_t kind) {
  const char* sound = nullptr;
  switch (MineralCatalogue[kind].Category) {
    case MineralCategory::Gold: sound = "Snd抓到金矿"; break;
    case MineralCategory::Stone: sound = "Snd抓到石头"; break;
    case MineralCategory::Gem: sound = "Snd抓到宝石"; break;
    case MineralCategory::Item: sound = "Snd抓到道具"; break;
    case MineralCategory::Animal: sound = "Snd抓到动物"; break;
    case MineralCategory::Decoration: sound = "Snd抓到装饰"; break;
    default: break;
  }
  if (sound != nullptr) game_.Scene().QueuePlaySound(sound, 0, 0, MessageData{}, 0);
}

// Books the relayed result of a pull, shows it on the seat and sets the hook swinging again. An
// empty pull comes through here too, with a Kind of -1, and ends in the same hook reset.
void PlayMessages::OnScore(const ScoreRecord& score) {
  GameScene& scene = game_.Scene();
  SeatStateRecord* state = scene.GetSeatState(score.Seat);
  MinerSeat* seat = Seat(score.Seat);
  if (state == nullptr || seat == nullptr || seat->Hook() == nullptr) return;
  game_.Round().UpdateNetworkDelay(score.Seat, GM_SCORE);
  // Kept because state->Buff is overwritten just below. Without it the later comparison would find
  // no change and GainBuff would not run.
  const int32_t buffBefore = state->Buff;
  state->HookState = 1;
  state->Buff = score.Buff;
  state->BuffState = score.BuffState;
  // Both parts are booked at once: 100 points with a combination bonus of 50 add 150. The ranking
  // is shown after this so that it includes them.
  state->Score += score.Score + score.ComboBonus;
  scene.ShowRanking();
  if (score.Kind == -1) scene.QueuePlaySound("Snd空钩", 0, 0, MessageData{}, 0);
  if ((score.Flags & 1) != 0) {
    const PictureRef magic = RegisteredPicture("Eff魔术");
    if (Entity* effect = scene.CreateImageEntity(2, seat->Anchor() != nullptr ? seat->Anchor()->GetX() : 0,
                                                 seat->Anchor() != nullptr ? seat->Anchor()->GetY() : 0,
                                                 magic.pictureId, 0, 0, 0, 0)) {
      scene.ShowEntity(effect, 1);
      // The shared chain keeps the effect alive until its frames have run once.
      const uint32_t chain = scene.NewEventId();
      scene.QueueFrames(effect, 0, 1, 0, chain, 0, MessageData{}, 0);
      scene.QueueDestroy(effect, chain, 0, 0, MessageData{});
    }
    scene.QueuePlaySound("Snd宝箱", 0, 0, MessageData{}, 0);
  }
  if (score.Kind == kDynamiteKind) {
    // Held at three, the same limit as the seat's own count in AddDynamite, so record and picture
    // agree.
    if (state->Dynamite < 3) ++state->Dynamite;
    seat->AddDynamite();
  }
  if (score.Score != 0) {
    // A frame match marks the score as doubled: 200 pops up as "+100倍2", while the counter still
    // moves by 200.
    seat->AddScore(score.Score, score.FrameMatch != 0);
    if (score.BuffState != 3) scene.QueuePlaySound("Snd加分", 0, 0, MessageData{}, 0);
  }
  if (score.BuffState == 3) {
    state->Buff = score.Buff;
    // The same buff awarded again is not flown in a second time.
    if (score.Buff != buffBefore) seat->GainBuff(score.Buff);
  } else if (score.BuffState == 0) {
    state->Buff = 0;
    // A BuffState of 0 ends the buff. Values other than 0 and 3 leave the picture as it is.
    seat->RemoveBuff();
  }
  if (IsGem(score.Kind)) {
    // The seat's frame changes with a combination; a single gem leaves it alone.
    if (score.ComboBonus > 0) state->GemFrame = score.GemFrame;
    seat->GemIntoSlot(MineralCatalogue[score.Kind].Picture, score.ComboBonus, score.ComboShown);
  }
  SwingHook* hook = seat->Hook();
  hook->DropCatch();
  // The swing goes on from the phase in the message, after the catch has been dropped.
  hook->Reset(score.Phase, true);
  seat->Breathe();
  // Comes last, so that a round ending here is settled with this score already booked.
  game_.Round().SettleWhenOver();
}

// First half of a throw: the stock, the freeze and the destroyed objects are dealt with now, the
// blast when the stick arrives.
void PlayMessages::OnDynamite(const DynamiteRecord& record) {
  GameScene& scene = game_.Scene();
  SeatStateRecord* state = scene.GetSeatState(record.Seat);
  MinerSeat* seat = Seat(record.Seat);
  if (state == nullptr || seat == nullptr || seat->Hook() == nullptr) return;
  game_.Field().FreeDestroyed(record.Destroyed);
  // Must come before CaughtKind is cleared, because the kind tells whether the catch was the one
  // that froze the seat.
  if (state->CaughtKind == kFreezeKind && seat->IsFrozen()) seat->Unfreeze(false);
  state->CaughtKind = -1;
  if (state->Dynamite > 0) --state->Dynamite;
  seat->RemoveDynamite();
  const PlayAreaOffset offset = scene.Offset();
  const PictureRef picture = RegisteredPicture("Obj道具炸弹");
  SwingHook* hook = seat->Hook();
  // Hook and record positions count from the play area's corner, so its offset is added for
  // entities on screen. Explode is given the positions without it.
  Entity* stick = scene.CreateImageEntity(2, hook->Origin().x + offset.x, hook->Origin().y + offset.y,
                                          picture.pictureId, 0, 0, 0, 0);
  auto arrived = MessageData::Own(std::make_unique<SceneDynamiteBlock>(record));
  if (stick == nullptr) {
    // With no stick to fly, the blast follows at once; otherwise the hook would not be told to go
    // on.
    OnDynamiteArrived(record);
    return;
  }
  scene.ShowEntity(stick, 1);
  const uint32_t chain = scene.NewEventId();
  scene.QueueMove(stick, chain, record.X + offset.x, record.Y + offset.y, 100, 30, 0, MessageData{}, 0);
  // The arrival event goes with the stick's removal, which waits on the chain for the flight to
  // end.
  scene.QueueDestroy(stick, chain, 0, kEvDynamiteArrived, std::move(arrived));
}

// Second half of a throw. Seat and state are looked up afresh because time has passed during the
// flight. The hook loses its catch and takes the new speed before it goes on retracting.
void PlayMessages::OnDynamiteArrived(const DynamiteRecord& record) {
  GameScene& scene = game_.Scene();
  SeatStateRecord* state = scene.GetSeatState(record.Seat);
  MinerSeat* seat = Seat(record.Seat);
  if (state == nullptr || seat == nullptr || seat->Hook() == nullptr) return;
  state->CaughtKind = -1;
  seat->Hook()->DropCatchAndSetSpeed(record.RetractSpeed);
  seat->Hook()->ContinueRetract();
  scene.QueuePlaySound("Snd爆炸", 0, 0, MessageData{}, 0);
  game_.Field().Explode(record.Seat, record.X, record.Y, record.Destroyed);
}

void PlayMessages::OnItemAward(const ItemAwardRecord& award) {
  GameScene& scene = game_.Scene();
  SeatStateRecord* state = scene.GetSeatState(award.Seat);
  MinerSeat* seat = Seat(award.Seat);
  if (state == nullptr || seat == nullptr) return;
  // Indexed by the item's distance from kFirstAwardKind, as the costs are: the second item gives
  // buff 4, the fourth buff 1. Kind must therefore be one of five in a row.
  static constexpr int32_t kBuffOfItem[5] = {0, 4, 2, 1, 3};
  if (award.Kind == kDynamiteKind) {
    if (state->Dynamite < 3) ++state->Dynamite;
    seat->AddDynamite();
  } else {
    state->Buff = kBuffOfItem[award.Kind - kFirstAwardKind];
    state->BuffState = 3;
  }
  // The price is taken off the score: 500 less 120 leaves 380, which the seat shows at once,
  // without counting or a popup.
  state->Score -= award.Costs[award.Kind - kFirstAwardKind];
  seat->ShowScoreNow(state->Score);
  scene.QueuePlaySound("Snd加分", 0, 0, MessageData{}, 0);
}

void PlayMessages::OnHookResume(const HookResumeRecord& resume) {
  MinerSeat* seat = Seat(resume.Seat);
  // The slot is closed to further catches even when the seat itself is not there.
  game_.Scene().GetGameState().Objects[resume.Slot].Catchable = 0;
  if (seat != nullptr && seat->Hook() != nullptr) seat->Hook()->Resume();
}

// Handles the two seats one by one; a seat that is not there is passed over and the other still
// gets its cut.
void PlayMessages::OnRopeCut(const RopeCutRecord& cut) {
  GameScene& scene = game_.Scene();
  GameStateRecord& game = scene.GetGameState();
  for (int i = 0; i < 2; ++i) {
    const int seatNo = cut.Seats[i];
    SeatStateRecord* state = scene.GetSeatState(seatNo);
    MinerSeat* seat = Seat(seatNo);
    if (state == nullptr || seat == nullptr || seat->Hook() == nullptr) continue;
    // Where the catch hung on the rope is where it falls back.
    const HookPoint at = seat->Hook()->CatchPosition();
    // Drops the catch, so the position had to be read before. It also comes before SetRopeCut,
    // which then hides the rope of a hook already reset.
    ResetSeat(seatNo);
    if (state->CaughtKind == kFreezeKind && seat->IsFrozen()) seat->Unfreeze(false);
    state->CaughtKind = -1;
    seat->SetRopeCut();
    state->RopeCutMs = static_cast<int32_t>(game_.Clock().Now());
    const int32_t wait = SeatSendDelay(game_.OwnChair(), seatNo) + kStatusWaitMs;
    scene.QueueWait(static_cast<uint32_t>(wait), kEvRopeCutOver,
                    MessageData::Own(std::make_unique<SceneSeatBlock>(seatNo)), 0, 0);
    const int slot = cut.Slots[i];
    // Without a valid slot nothing falls back to the field, but the seat's rope stays cut all the
    // same.
    if (!IsGameSlot(slot)) continue;
    FieldObject& object = game.Objects[slot];
    object = cut.Objects[i];
    // The times in the message are replaced by the local clock, so the object's age and movement
    // start from now.
    object.AppearMs = static_cast<int32_t>(game_.Clock().Now());
    object.LastMoveMs = object.AppearMs;
    object.X = at.x;
    object.Y = at.y;
    // Takes the object back into the count that OnCatch compares with its limits.
    ++game.ObjectCount;
    game_.Field().ShowFieldObject(slot);
  }
}

void PlayMessages::OnFreezeOver(const FreezeOverRecord& over) {
  GameScene& scene = game_.Scene();
  MinerSeat* seat = Seat(over.Seat);
  if (seat == nullptr || seat->Hook() == nullptr) return;
  Entity* spare = scene.SpareSprite();
  // A thaw without a catch has a negative Kind and leaves the spare sprite's picture as it was.
  if (spare != nullptr && IsMineralKind(over.Kind)) {
    const PictureRef picture = RegisteredPicture(KindPictureName(over.Kind, true).c_str());
    AnimEntity::SetPicture(*spare, picture.pictureId, 0, 0, picture.width, picture.height, 0xFF00FF);
    spare->SetSize(picture.width, picture.height);
  }
  // The pull speed is passed with its sign turned: 6 becomes -6.0.
  seat->Hook()->SetSpeed(-static_cast<double>(over.PullSpeed));
  seat->Hook()->RetractWithItem(over.Kind, spare);
  // A Kind of 0 or more means the hook still holds something, and the hook is told so.
  seat->Unfreeze(over.Kind >= 0);
}

// The rope is shown again before the hook goes back to swinging from phase 0. For a chair without
// a seat both steps do nothing.
void PlayMessages::OnRopeCutOver(int seat) {
  if (MinerSeat* s = Seat(seat)) s->EndRopeCut();
  ResetSeat(seat);
}
