// The field's objects: their pictures, their placement, the walking
// animals, new objects and explosions.
#include "game/scene/entity_updates.h"
#include "game/scene/field_objects.h"

#include <cstdio>

#include "engine/base/engine_log.h"
#include "engine/core/anim_entity.h"
#include "engine/core/entity.h"
#include "game/game_limits.h"
#include "game/mineral_catalogue.h"
#include "game/scene/hook_game.h"
#include "game/scene/scene_events.h"
#include "game/scene/scene_pictures.h"

namespace {

constexpr int kStillZ = 3000;
constexpr int kMovingZ = 2999;
constexpr int kWalkCycle = kWalkCycleSteps;
constexpr int kStepMs = 30;
constexpr uint32_t kKeyColour = 0xFF00FF;
constexpr int kFrameTimeForShake = 20;

bool IsAnimal(int32_t kind) { return kind >= 20 && kind <= 25; }
// Phases 40 to 119 walk left. Both the movement in Tick and the picture's side ask this function,
// so an animal turns its picture and its path at the same phase.
bool WalksRight(int32_t phase) { return phase < 40 || phase >= 120; }

// Indexes the catalogue without a check, so callers test the kind with IsMineralKind first.
// Picture 7 is written as 07.
std::string PictureNumberName(int32_t kind) {
  char name[32];
  std::snprintf(name, sizeof name, "Obj矿物%02d", MineralCatalogue[kind].Picture);
  return name;
}

// The entity takes the size of its new picture. Tick keeps the frame because it sets the picture
// on each pass, and the walking animation would otherwise lose its place.
void SetPicture(Entity& e, const std::string& name, bool keepFrame) {
  const int frame = keepFrame ? AnimEntity::GetFrame(e) : 0;
  const PictureRef picture = RegisteredPicture(name.c_str());
  AnimEntity::SetPicture(e, picture.pictureId, 0, 0, picture.width, picture.height, kKeyColour);
  e.SetSize(picture.width, picture.height);
  if (keepFrame) AnimEntity::SetFrame(e, frame);
}

}  // namespace

std::string FieldObjectPictureName(const FieldObject& object) {
  if (!IsMineralKind(object.Kind)) return {};
  std::string name = PictureNumberName(object.Kind);
  if (IsAnimal(object.Kind)) name += WalksRight(object.WalkPhase) ? "_右" : "_左";
  return name;
}

std::string KindPictureName(int32_t kind, bool left) {
  if (!IsMineralKind(kind)) return {};
  std::string name = PictureNumberName(kind);
  if (IsAnimal(kind)) name += left ? "_左" : "_右";
  return name;
}

GameStateRecord& FieldObjects::Game() const { return game_.Scene().GetGameState(); }

uint32_t FieldObjects::Now() const { return game_.RoundNow(); }

// Callers choose the starting alpha: 1.0 for an object that is there at once, 0.0 for one that
// OnSpawn then fades in.
void FieldObjects::ShowObject(int slot, double alpha) {
  GameScene& scene = game_.Scene();
  Entity* sprite = scene.FieldSprite(slot);
  if (sprite == nullptr) return;
  const FieldObject& object = Game().Objects[slot];
  SetPicture(*sprite, FieldObjectPictureName(object), false);
  // The sprite belongs to the slot, not to the object, and may still carry the angle of an earlier
  // one.
  sprite->SetAngle(0);
  const PlayAreaOffset offset = scene.Offset();
  scene.MoveEntityTo(sprite, object.X + offset.x, object.Y + offset.y);
  // In hero mode the others ride on the boss, one layer above it.
  Entity* boss = BossSprite();
  if (boss != nullptr && boss != sprite) {
    sprite->SetLayer(boss->GetLayer() + 1);
  } else {
    // Walking objects lie one layer below the still ones and so pass behind them.
    sprite->SetLayer(object.Speed < 1 ? kStillZ : kMovingZ);
  }
  sprite->SetAlpha(alpha);
  scene.ShowEntity(sprite, 1);
  scene.QueueFrames(sprite, 0, -1, 0, 0, 0, MessageData{}, 0);
}

void FieldObjects::PlaceAtRoundStart() {
  GameScene& scene = game_.Scene();
  // Reset before anything is drawn, so the riders start unturned.
  bossAngle_ = 0;
  for (int chair = 0; chair < kSeatCount; ++chair) {
    const SeatStateRecord& seat = scene.GetTableState().Seats[chair];
    if (MinerSeat* s = game_.Seats().Seat(chair)) {
      s->MoveSeat(seat.SeatX, seat.SeatY);
      s->ShowGemFrame();
    }
  }
  const uint32_t now = Now();
  const auto place = [&](int slot) {
    FieldObject& object = Game().Objects[slot];
    if (!IsMineralKind(object.Kind)) {
      // A slot without a mineral may still show its sprite from the round before.
      if (Entity* sprite = scene.FieldSprite(slot)) HideNow(*sprite);
      return;
    }
    object.AppearMs = static_cast<int32_t>(now);
    // Without a fresh stamp the first Tick would count the time since an older one as walking
    // steps.
    object.LastMoveMs = static_cast<int32_t>(now);
    ShowObject(slot, 1.0);
  };
  // The boss first: the others take their layer from it.
  const int boss = BossSlot();
  if (boss >= 0) place(boss);
  for (int slot = 0; slot < kGameSlotCount; ++slot) {
    if (slot != boss) place(slot);
  }
  if (Game().LevelMode != 2) return;
  // ShowObject has put the riders at their stored places; this moves them to their places around
  // the boss.
  DrawBossAndRiders();
  for (int i = 0; i < 3; ++i) {
    Entity* lid = scene.Lid(i);
    if (lid == nullptr) continue;
    char name[16];
    std::snprintf(name, sizeof name, "盖%d", i + 1);
    SetPicture(*lid, name, false);
    lid->SetLayer(kStillZ);
    scene.ShowEntity(lid, 1);
    scene.QueueFrames(lid, 0, -1, 0, 0, 0, MessageData{}, 0);
  }
}

// Moves sprites to where their objects already are, for instance after the play area's offset has
// changed. No time is counted, and in hero mode the boss and riders are redrawn together.
void FieldObjects::PlaceFieldSprites() {
  GameScene& scene = game_.Scene();
  if (Game().LevelMode == 2) {
    DrawBossAndRiders();
    return;
  }
  const PlayAreaOffset offset = scene.Offset();
  for (int slot = 0; slot < kGameSlotCount; ++slot) {
    const FieldObject& object = Game().Objects[slot];
    Entity* sprite = scene.FieldSprite(slot);
    if (sprite != nullptr && IsMineralKind(object.Kind)) {
      scene.MoveEntityTo(sprite, object.X + offset.x, object.Y + offset.y);
    }
  }
}

void FieldObjects::Tick() {
  GameScene& scene = game_.Scene();
  GameStateRecord& game = Game();
  const uint32_t now = Now();
  if (game.LevelMode == 2) {
    const int boss = BossSlot();
    if (boss < 0) return;
    const int64_t played = static_cast<int64_t>(now) + game.PlayedMs;
    // Whole seconds are compared, so the boss first walks at 4000 ms; 3999 / 1000 is still 3.
    if (played / 1000 > 3 && scene.IsRoundRunning()) {
      const int walls = BossStep();
      if (walls >= 0) {
        // A standing boss returns its walls on each tick; this limits the reports to one in about
        // five seconds until OnBossSync clears lastSync_.
        if (lastSync_ != 0 && now - lastSync_ < 5001) return;
        // Zero means that no report was made, so a clock reading of 0 is stored as 1.
        lastSync_ = now != 0 ? now : 1;
        const FieldObject& b = game.Objects[boss];
        syncBuffer_ = {walls, b.X, b.Y, 0, static_cast<int32_t>(bossAngle_), syncBuffer_[5]};
        syncPending_ = lastSync_;
        // The wait grows with the chair: 30 ms for chair 0, 2030 ms for chair 2. A sync handled in
        // the meantime clears syncPending_, and the later clients then send nothing.
        scene.QueueWait(static_cast<uint32_t>(game_.OwnChair() * 1000 + 30), kEvBossSync, MessageData{}, 0, 0);
      }
    } else {
      // Keeps the stamp current while the boss waits, so its first step does not include the
      // waiting time.
      game.Objects[boss].LastMoveMs = static_cast<int32_t>(now);
    }
    return;
  }
  // Rounded down to a whole step: 100 becomes 90. With a stamp of 30 that gives two steps, and the
  // remaining 10 ms count towards the next tick.
  const int64_t t30 = static_cast<int64_t>(now) / kStepMs * kStepMs;
  const PlayAreaOffset offset = scene.Offset();
  for (int slot = 0; slot < kGameSlotCount; ++slot) {
    FieldObject& object = game.Objects[slot];
    if (object.Kind == -1 || object.Speed <= 0) continue;
    // A stamp taken after the last whole step lies ahead of t30: no step yet.
    const int64_t elapsed = t30 - object.LastMoveMs;
    // Whole walk cycles are dropped, so the loop below stays shorter than one cycle however long
    // the pause was.
    const int steps = elapsed > 0 ? static_cast<int>((elapsed / kStepMs) % kWalkCycle) : 0;
    for (int i = 0; i < steps; ++i) {
      object.X += WalksRight(object.WalkPhase) ? object.Speed : -object.Speed;
      object.WalkPhase = (object.WalkPhase + 1) % kWalkCycle;
    }
    // A stamp ahead of t30 is kept; moving it back would credit time from before the stamp was
    // taken.
    if (elapsed >= 0) object.LastMoveMs = static_cast<int32_t>(t30);
    Entity* sprite = scene.FieldSprite(slot);
    if (sprite == nullptr || !IsMineralKind(object.Kind)) continue;
    SetPicture(*sprite, FieldObjectPictureName(object), true);
    scene.MoveEntityTo(sprite, object.X + offset.x, object.Y + offset.y);
  }
}

void FieldObjects::OnSpawn(const SpawnRecord& spawn) {
  GameStateRecord& game = Game();
  const uint32_t now = Now();
  for (int i = 0; i < 5; ++i) {
    const int slot = spawn.Slots[i];
    // A message may fill fewer than five entries; those without a valid slot are passed over and
    // not counted.
    if (!IsGameSlot(slot)) continue;
    if (game.LevelMode == 2) --game.HeroObjectsLeft;
    FieldObject& object = game.Objects[slot];
    object = spawn.Objects[i];
    // Must follow the copy, which overwrites the whole object; the stamps have to be on this
    // client's round clock, since Tick compares them with it.
    object.AppearMs = static_cast<int32_t>(now);
    object.LastMoveMs = static_cast<int32_t>(now);
    ++game.ObjectCount;
    lastFieldChange_ = now;
    ShowObject(slot, 0.0);
    if (Entity* sprite = game_.Scene().FieldSprite(slot)) {
      game_.Scene().QueueFade(sprite, 0.02, 1.0, 0, 0, 0, MessageData{}, 0, 0);
    }
  }
  game.LastSpawnMs = static_cast<int32_t>(now);
  game_.Round().AdvanceSpawnBase(now);
  // More than ten objects slow a boss of speed 3 to 2; other speeds stay as they are.
  if (game.LevelMode == 2 && game.ObjectCount > 10) {
    const int boss = BossSlot();
    if (boss >= 0 && game.Objects[boss].Speed == 3) game.Objects[boss].Speed = 2;
  }
  for (int i = 0; i < 8; ++i) game.SpawnTrailer[i] = spawn.Trailer[i];
}

void FieldObjects::FreeSlot(int slot) {
  if (!IsGameSlot(slot)) return;
  GameStateRecord& game = Game();
  // Freeing a slot twice lowers ObjectCount once. The sprite is not touched, so a fade that
  // Explode has started can run on.
  if (game.Objects[slot].Kind == -1) return;
  game.Objects[slot].Kind = -1;
  if (game.ObjectCount > 0) --game.ObjectCount;
  lastFieldChange_ = Now();
}

void FieldObjects::FreeDestroyed(const int32_t (&destroyed)[kGameSlotCount]) {
  for (int slot = 0; slot < kGameSlotCount; ++slot) {
    if (destroyed[slot] != 0) FreeSlot(slot);
  }
}

// Reads only the flags, not the objects, so it works before or after FreeDestroyed, which does the
// actual freeing.
void FieldObjects::Explode(int seat, int x, int y, const int32_t (&destroyed)[kGameSlotCount]) {
  GameScene& scene = game_.Scene();
  const PlayAreaOffset offset = scene.Offset();
  const PictureRef picture = RegisteredPicture("Eff爆炸");
  if (Entity* blast = scene.CreateImageEntity(2, x + offset.x, y + offset.y, picture.pictureId, 0, 0, 0, 0)) {
    blast->BringToFront(0);
    scene.ShowEntity(blast, 1);
    // The shared event id ties the blast's removal to its frames.
    const uint32_t chain = scene.NewEventId();
    scene.QueueFrames(blast, 0, 1, 0, chain, 0, MessageData{}, 0);
    scene.QueueDestroy(blast, chain, 0, 0, MessageData{});
  }
  // The shake is left out when frames already take 20 or longer.
  if (seat == game_.OwnChair() && scene.GetFrameTime() < kFrameTimeForShake) {
    scene.QueueScreenShake(5, 5, 30, 10, 0, 0, MessageData{}, 0);
  }
  for (int slot = 0; slot < kGameSlotCount; ++slot) {
    if (destroyed[slot] == 0) continue;
    if (Entity* sprite = scene.FieldSprite(slot)) {
      // A new object may still be fading in; full alpha first gives the fade-out the same start
      // for each sprite.
      sprite->SetAlpha(1.0);
      scene.QueueFade(sprite, -0.05, 0.0, 0, 0, 0, MessageData{}, 0, 0);
    }
  }
}

// Cancels fades and frames but hides nothing: the sprites keep the alpha and place they have
// reached.
void FieldObjects::StopSprites() {
  GameScene& scene = game_.Scene();
  for (int slot = 0; slot < kGameSlotCount; ++slot) {
    if (Entity* sprite = scene.FieldSprite(slot)) scene.CancelEntityApplies(sprite->GetId(), 3, 0);
  }
}
