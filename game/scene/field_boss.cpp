// Hero mode's boss: its climb into place, its walk with the riders turning
// about the pivot, the wall syncs between the clients and its fall.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/anim_entity.h"
#include "engine/core/entity.h"
#include "game/game_limits.h"
#include "game/scene/entity_updates.h"
#include "game/scene/field_objects.h"
#include "game/scene/hook_game.h"
#include "game/scene/scene_events.h"
#include "game/scene/scene_pictures.h"
#include "game/scene/swing_hook_geometry.h"

namespace {

// The riders' stored X and Y are read as if the boss stood at this point unturned. An object at
// (450, 500) lies 60 to the right of the pivot, so it is drawn 60 to the right of an unturned boss
// wherever the boss has walked.
constexpr int kPivotX = 390;
constexpr int kPivotY = 500;
constexpr int kMinX = 0;
constexpr int kMaxX = 780;
constexpr int kMinY = 405;
constexpr int kMaxY = 710;
constexpr int kStepMs = 30;
constexpr int kTurnSteps = 150;
constexpr int kBombDistance = 160;

}  // namespace

// Searched afresh on each call, so no stored index can go stale when the boss's slot is freed.
// Callers test for -1 before they index Objects.
int FieldObjects::BossSlot() const {
  const GameStateRecord& game = Game();
  if (game.LevelMode != 2) return -1;
  for (int slot = 0; slot < kGameSlotCount; ++slot) {
    if (game.Objects[slot].Kind == kBossKind) return slot;
  }
  return -1;
}

Entity* FieldObjects::BossSprite() const { return game_.Scene().FieldSprite(BossSlot()); }

int FieldObjects::BossStep() {
  const int slot = BossSlot();
  if (slot < 0) return -1;
  GameStateRecord& game = Game();
  FieldObject& boss = game.Objects[slot];
  const uint32_t now = Now();
  const int32_t h = boss.LastMoveMs;
  // Stamped before the early return below, so the time spent standing at a wall is not walked off
  // in one leap afterwards.
  boss.LastMoveMs = static_cast<int32_t>(now);
  int walls = 0;
  // A wall counts only while the boss heads towards it: 1 for the smallest Y, 2 for the largest Y,
  // 4 for the smallest X, 8 for the largest X. Once the direction has changed, the boss can walk
  // away from the edge it stands on.
  if (boss.Speed > 0) {
    if (boss.X <= kMinX && game.BossDirection == 2) walls |= 4;
    if (boss.X >= kMaxX && game.BossDirection == 3) walls |= 8;
    if (boss.Y <= kMinY && game.BossDirection == 0) walls |= 1;
    if (boss.Y >= kMaxY && game.BossDirection == 1) walls |= 2;
  }
  // WalkPhase is not reset here but in OnBossSync, so a boss that has used up its 150 steps (4.5
  // seconds) stands still until a sync arrives.
  if (boss.WalkPhase >= kTurnSteps || walls != 0) {
    // The announced direction is used once; -1 then marks that none is waiting, and later calls
    // keep the current one.
    if (game.BossNextDirection >= 0) {
      game.BossDirection = game.BossNextDirection;
      game.BossNextDirection = -1;
    }
    DrawBossAndRiders();
    return walls;
  }
  // A stamp from before a clock restart gives no steps, not a leap.
  const int64_t elapsed = static_cast<int64_t>(now) - h;
  // Rounded to the nearest step rather than cut: 50 ms is 1.67 steps and counts as 2.
  const int steps = elapsed > 0 ? RoundHalfAway(static_cast<double>(elapsed) / kStepMs) : 0;
  // One degree a step, so a full count of 150 steps turns the boss by 150 degrees; a non-zero
  // HeroVariant keeps it upright.
  bossAngle_ = game.HeroVariant != 0 ? 0 : std::fmod(bossAngle_ + steps, 360.0);
  boss.WalkPhase += steps;
  // A long pause at full speed would take the sum past int before the clamp.
  const int64_t distance = int64_t{steps} * boss.Speed;
  int64_t x = boss.X, y = boss.Y;
  switch (game.BossDirection) {
    case 0: y -= distance; break;
    case 1: y += distance; break;
    case 2: x -= distance; break;
    case 3: x += distance; break;
    default: break;
  }
  // The clamp puts the boss exactly on the limit, which is what the wall tests of the next call
  // look for.
  boss.X = static_cast<int32_t>(std::clamp<int64_t>(x, kMinX, kMaxX));
  boss.Y = static_cast<int32_t>(std::clamp<int64_t>(y, kMinY, kMaxY));
  DrawBossAndRiders();
  return -1;
}

// Changes sprites only: the riders' stored X and Y stay as they are and the turned places are
// worked out anew on each call, so rounding errors do not add up.
void FieldObjects::DrawBossAndRiders() {
  GameScene& scene = game_.Scene();
  const int slot = BossSlot();
  Entity* sprite = BossSprite();
  if (slot < 0 || sprite == nullptr) return;
  const GameStateRecord& game = Game();
  const FieldObject& boss = game.Objects[slot];
  const PlayAreaOffset offset = scene.Offset();
  // Read before the picture is set and put back afterwards, so that the boss's animation does not
  // lose its frame.
  const int frame = AnimEntity::GetFrame(*sprite);
  const PictureRef picture = RegisteredPicture(FieldObjectPictureName(boss).c_str());
  if (picture.pictureId != 0) {
    AnimEntity::SetPicture(*sprite, picture.pictureId, 0, 0, picture.width, picture.height, 0xFF00FF);
    sprite->SetSize(picture.width, picture.height);
    AnimEntity::SetFrame(*sprite, frame);
  }
  // The boss moves first because the riders and lids below take their places from its sprite.
  scene.MoveEntityTo(sprite, boss.X + offset.x, boss.Y + offset.y);
  sprite->SetAngle(bossAngle_);
  scene.ShowEntity(sprite, 1);
  const double a = bossAngle_ * kBossDegree;
  for (int s = 0; s < kGameSlotCount; ++s) {
    const FieldObject& object = game.Objects[s];
    if (s == slot || !IsMineralKind(object.Kind) || object.Kind == kBossKind) continue;
    Entity* rider = scene.FieldSprite(s);
    if (rider == nullptr) continue;
    const int dx = object.X - kPivotX;
    const int dy = object.Y - kPivotY;
    int x = dx;
    int y = dy;
    if (bossAngle_ != 0) {
      // Turns the offset about the boss. At 90 degrees an offset of (60, 0) becomes (0, -60), so a
      // rider on the right comes to stand above.
      x = RoundHalfAway(dx * std::cos(a) + dy * std::sin(a));
      y = -RoundHalfAway(dx * std::sin(a) - dy * std::cos(a));
    }
    scene.MoveEntityTo(rider, sprite->GetX() + x, sprite->GetY() + y);
  }
  for (int i = 0; i < 3; ++i) {
    if (Entity* lid = scene.Lid(i)) {
      scene.MoveEntityTo(lid, sprite->GetX(), sprite->GetY());
      lid->SetAngle(bossAngle_);
      lid->Refresh();
    }
  }
}

void FieldObjects::StartApproach() {
  GameScene& scene = game_.Scene();
  approachStart_ = Now();
  // The id is kept so that TakePivot or StopBoss can end the repeating climb.
  approachAction_ = scene.QueueRepeatMessage(kStepMs, kEvBossApproach, MessageData{}, 0, -1, 0);
}

void FieldObjects::BossApproachStep() {
  const int slot = BossSlot();
  if (slot < 0) return;
  FieldObject& boss = Game().Objects[slot];
  // Worked out from the start time, not added up step by step, so late messages do not slow the
  // climb. It rises 0.1 pixel per ms: from 710 it reaches the pivot's 500 after 2100 ms and stays
  // there.
  const int climbed = static_cast<int>((Now() - approachStart_) * 0.1);
  boss.Y = std::max(kMaxY - climbed, kPivotY);
  DrawBossAndRiders();
}

void FieldObjects::TakePivot() {
  GameScene& scene = game_.Scene();
  // The climb must end first; a later approach step would write boss.Y again.
  if (approachAction_ != 0) scene.CancelApply(approachAction_, 3, 0);
  approachAction_ = 0;
  const int slot = BossSlot();
  if (slot < 0) return;
  FieldObject& boss = Game().Objects[slot];
  boss.X = kPivotX;
  boss.Y = kPivotY;
  DrawBossAndRiders();
}

void FieldObjects::StartBossFall() {
  GameScene& scene = game_.Scene();
  const int slot = BossSlot();
  Entity* sprite = BossSprite();
  Entity* bomb = scene.Bomb();
  if (slot < 0 || sprite == nullptr) return;
  const FieldObject& boss = Game().Objects[slot];
  // Whole-number division gives the pixels per fall step: from Y 500, 405 / 60 is 6.
  fallSpeed_ = std::max((905 - boss.Y) / 60, 2);
  // From here on the angle serves the bomb's circle; 0 puts the bomb straight above the boss,
  // matching the first placement below.
  bossAngle_ = 0;
  if (bomb != nullptr) {
    const PlayAreaOffset offset = scene.Offset();
    bomb->SetClipRect({offset.x, offset.y, offset.x + kPlayAreaWidth, offset.y + kPlayAreaHeight});
    bomb->SetLayer(sprite->GetLayer() - 1);
    scene.MoveEntityTo(bomb, sprite->GetX(), sprite->GetY() - kBombDistance);
    scene.ShowEntity(bomb, 1);
    // BombStep queues the same frames and event again, which keeps the bomb circling until
    // StopBoss cancels its actions.
    scene.QueueFrames(bomb, 1, 8, 0, 0, kEvBombStep, MessageData{}, 0);
  }
  fallAction_ = scene.QueueRepeatMessage(kStepMs, kEvBossFall, MessageData{}, 0, -1, 0);
}

void FieldObjects::BossFallStep() {
  GameScene& scene = game_.Scene();
  const int slot = BossSlot();
  Entity* sprite = BossSprite();
  if (slot < 0 || sprite == nullptr) return;
  FieldObject& boss = Game().Objects[slot];
  // Not clamped, unlike the walk, so the boss can sink below kMaxY. The bomb is moved along at its
  // current angle, which only BombStep advances during the fall.
  boss.Y += fallSpeed_;
  scene.MoveEntityTo(sprite, sprite->GetX(), boss.Y + scene.Offset().y);
  if (Entity* bomb = scene.Bomb()) {
    const double a = bossAngle_ * kBossDegree;
    scene.MoveEntityTo(bomb, sprite->GetX() + RoundHalfAway(-kBombDistance * std::sin(a)),
                       sprite->GetY() - RoundHalfAway(kBombDistance * std::cos(a)));
  }
}

void FieldObjects::BombStep() {
  GameScene& scene = game_.Scene();
  Entity* sprite = BossSprite();
  Entity* bomb = scene.Bomb();
  if (sprite == nullptr || bomb == nullptr) return;
  // Six steps make a circle. At 60 degrees the bomb is 139 to the left of the boss and 80 above
  // it.
  bossAngle_ = std::fmod(bossAngle_ + 60, 360.0);
  const double a = bossAngle_ * kBossDegree;
  scene.MoveEntityTo(bomb, sprite->GetX() + RoundHalfAway(-kBombDistance * std::sin(a)),
                     sprite->GetY() - RoundHalfAway(kBombDistance * std::cos(a)));
  scene.CancelEntityApplies(bomb->GetId(), 3, 0);
  scene.QueueFrames(bomb, 1, 8, 0, 0, kEvBombStep, MessageData{}, 0);
}

// Clearing the ids lets a second call, or one before any climb or fall, pass over the cancelling.
void FieldObjects::StopBoss() {
  GameScene& scene = game_.Scene();
  for (uint32_t* id : {&approachAction_, &fallAction_}) {
    if (*id != 0) scene.CancelApply(*id, 3, 0);
    *id = 0;
  }
  if (Entity* bomb = scene.Bomb()) {
    scene.CancelEntityApplies(bomb->GetId(), 3, 0);
    HideNow(*bomb);
  }
}

void FieldObjects::OnBossSync(const BossSyncRecord& sync) {
  GameScene& scene = game_.Scene();
  GameStateRecord& game = Game();
  // Kept even when no round runs or no boss is found; the rest of the sync needs both.
  game.BossNextDirection = sync.NextDirection;
  const int slot = BossSlot();
  if (slot < 0 || !scene.IsRoundRunning()) return;
  FieldObject& boss = game.Objects[slot];
  // Small differences are left alone so the boss does not jerk: with X at 400, a sync of 425
  // changes nothing, while 435 moves it. Beyond 30 on either axis both coordinates are taken over.
  if (std::abs(sync.X - boss.X) > 30 || std::abs(sync.Y - boss.Y) > 30) {
    boss.X = std::clamp(sync.X, kMinX, kMaxX);
    boss.Y = std::clamp(sync.Y, kMinY, kMaxY);
  }
  if (sync.Direction >= 0 && sync.Direction <= 3) game.BossDirection = sync.Direction;
  if (std::abs(sync.Angle - bossAngle_) > 5) bossAngle_ = std::fmod(sync.Angle, 360.0);
  // Clearing both marks drops this client's own unsent report and lets Tick record a new one at
  // once; the zero WalkPhase starts a fresh count of 150 steps.
  lastSync_ = 0;
  syncPending_ = 0;
  boss.WalkPhase = 0;
}

void FieldObjects::ClearBossSync() {
  syncBuffer_.fill(0);
  lastSync_ = 0;
  syncPending_ = 0;
}

void FieldObjects::SendBossSyncWhenPending() {
  if (syncPending_ == 0 || game_.IsLookerOn()) return;
  BossSyncRecord record{syncBuffer_[0], syncBuffer_[1], syncBuffer_[2], syncBuffer_[3], syncBuffer_[4],
                        syncBuffer_[5]};
  // Cleared before sending, so one recorded report goes out once.
  syncPending_ = 0;
  game_.Scene().Sender().SendBossSync(record);
}
