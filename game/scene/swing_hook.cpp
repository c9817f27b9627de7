/*
 * Moves one hook through swinging, holding for a shot's echo, extending, waiting at a hit and
 * pulling back. The swing, extend and retract ticks compute the phase or rope length from a start
 * time and queue their own successor, so a motion ends when its tick returns without queuing. The
 * sign of speed_ gives the direction: positive extends, negative retracts. UpdateRope turns phase
 * and length into positions for the rope, the hook's halves and the catch. A hit and the hook's
 * return are reported as messages, and RetractWithCatch or Resume sets the hook moving again after
 * a hit.
 */
#include "game/scene/swing_hook.h"

#include <algorithm>
#include <memory>

#include "engine/core/anim_entity.h"
#include "engine/core/engine_clock.h"
#include "engine/core/engine_core.h"
#include "engine/render/line_entity.h"
#include "game/game_limits.h"
#include "game/mineral_catalogue.h"
#include "game/scene/entity_updates.h"
#include "game/scene/scene_event_data.h"
#include "game/scene/scene_events.h"
#include "game/scene/scene_pictures.h"

namespace {

// The screen layer of the field: the hook draws among the field's objects.
constexpr int kHookScreenLayer = 2;
constexpr uint32_t kHookDrawFlags = 32;
constexpr int kTntKind = 26;
constexpr int kSoundRepeatMs = 720;
constexpr const char* kRetractSound = "Snd收回";

// Sets picture and size but not visibility; callers use ShowNow for that. The size is separate
// from the picture so that a catch can keep the size of its field sprite.
void ShowPicture(Entity* e, const PictureRef& picture, int width, int height) {
  if (e == nullptr) return;
  AnimEntity::SetPicture(*e, picture.pictureId, picture.sourceX, picture.sourceY, width, height, 0xFF00FF);
  e->SetSize(width, height);
}

void SetNamedPicture(Entity* e, const char* name) {
  const PictureRef picture = RegisteredPicture(name);
  ShowPicture(e, picture, picture.width, picture.height);
}

}  // namespace

// The hook keeps entity ids, not pointers. An id of 0, before creation, gives null, so callers
// check each result.
Entity* SwingHook::Find(uint32_t id) const {
  return id != 0 && core != nullptr ? core->GetEntity(id) : nullptr;
}
Entity* SwingHook::Rope() const { return Find(rope_); }
Entity* SwingHook::CatchSprite() const { return Find(catch_); }
Entity* SwingHook::LeftHalf() const { return Find(left_); }
Entity* SwingHook::RightHalf() const { return Find(right_); }

void SwingHook::OnAttached() {
  layerBase_ = 4000 + 100 * chair_;
  const PictureRef leftPicture = RegisteredPicture("钩子左");
  const PictureRef rightPicture = RegisteredPicture("钩子右");
  Entity* left = CreateImageEntity(kHookScreenLayer, 0, 0, leftPicture.pictureId, 0, 0, 0, 0);
  Entity* right = CreateImageEntity(kHookScreenLayer, 0, 0, rightPicture.pictureId, 0, 0, 0, 0);
  Entity* rope = CreateLineEntity(kHookScreenLayer);
  Entity* caught = CreateImageEntity(kHookScreenLayer, 0, 0, 0, 0, 0, 0, 0);
  // The ids are stored only when all four entities exist; after a failure the lookups give null
  // and the hook runs without pictures.
  if (left == nullptr || right == nullptr || rope == nullptr || caught == nullptr) return;
  left_ = left->GetId();
  right_ = right->GetId();
  rope_ = rope->GetId();
  catch_ = caught->GetId();
  for (Entity* e : {left, right, caught}) e->SetDrawFlags(kHookDrawFlags);
  core->BindControl(control, left, 0);
  // The right half follows the left in position, angle, alpha and visibility, so other methods
  // move, show and hide only the left one. The layer is not bound, which is why SetLayers sets
  // both.
  left->AddChild(right, kBindDestroy | kBindAngle | kBindVisible | kBindAlpha | kBindPosition);
  SetLayers();
  frozen_ = 0;
}

void SwingHook::SetChair(int chair) {
  chair_ = chair;
  layerBase_ = 4000 + 100 * chair;
  SetLayers();
}

// The catch lies between the two halves. For chair 1 the base is 4100: rope 4080, right half 4090,
// catch 4100, left half 4110.
void SwingHook::SetLayers() {
  if (Entity* e = Rope()) e->SetLayer(layerBase_ - 20);
  if (Entity* e = CatchSprite()) e->SetLayer(layerBase_);
  if (Entity* e = LeftHalf()) e->SetLayer(layerBase_ + 10);
  if (Entity* e = RightHalf()) e->SetLayer(layerBase_ - 10);
}

void SwingHook::SetHalves(const char* left, const char* right) {
  SetNamedPicture(LeftHalf(), left);
  SetNamedPicture(RightHalf(), right);
}

void SwingHook::QueueTick(uint32_t code) {
  // If a swing is started twice, its ticks carry 1 and 2; when the first arrives, OnMessage finds
  // 2 stored here and drops it.
  const uint32_t chain = ++tickChain_[code - kHookSwingTick];
  MessageData data = MessageData::Own(std::make_unique<SceneWordBlock>(static_cast<int32_t>(chain)));
  if (code == kHookShotOverdue) {
    QueueWait(kShotEchoWaitMs, code, std::move(data), GetControlId(), 0);
  } else {
    // A notice one 30 ms step ahead: a wait would first take a frame to start.
    QueueNotify(kTickMs, code, std::move(data), GetControlId(), 0);
  }
}

void SwingHook::PlayRetractSound() {
  if (IsOwn()) QueuePlaySound(kRetractSound, 0, 0, MessageData{}, 0);
}

void SwingHook::ShowRope() {
  UpdateRope();
  if (Entity* e = Rope()) ShowNow(*e);
}

void SwingHook::StartSwing() {
  ropeLength_ = kRestLength;
  // Time and phase are taken together, because SwingTick counts its steps from this pair; the
  // swing therefore goes on from where it stopped.
  swingBaseTime_ = GetLastEngineTime();
  phaseBase_ = phase_;
  heldForShot_ = false;
  swinging_ = 1;
  moving_ = 0;
  QueueTick(kHookSwingTick);
}

void SwingHook::HoldForShot() {
  swinging_ = 0;
  heldForShot_ = true;
  QueueTick(kHookShotOverdue);
}

void SwingHook::Reset(int phase, bool start) {
  ropeLength_ = 0;
  // The second modulo brings negative phases into range: -1 becomes kSwingPhaseCount - 1.
  phase_ = ((phase % kSwingPhaseCount) + kSwingPhaseCount) % kSwingPhaseCount;
  SetHalves("钩子左", "钩子右");
  if (Entity* e = LeftHalf()) ShowNow(*e);
  ShowRope();
  if (start) StartSwing();
}

void SwingHook::Fire(int phase, double speed) {
  // With the flag cleared, an overdue tick still under way no longer restarts the swing.
  heldForShot_ = false;
  speed_ = speed;
  soundTime_ = 0;
  swinging_ = 0;
  moving_ = 1;
  phase_ = ((phase % kSwingPhaseCount) + kSwingPhaseCount) % kSwingPhaseCount;
  fireTime_ = host_.RoundNow();
  UpdateRope();
  QueueTick(kHookExtendTick);
}

// fireTime_ stays as it was, so the rope catches up on the time spent waiting: at speed 10, a wait
// of 300 ms adds 100 pixels to the next target.
void SwingHook::Resume() {
  moving_ = 1;
  QueueTick(kHookExtendTick);
}

void SwingHook::DropCatch() {
  if (Entity* e = CatchSprite()) HideNow(*e);
  SetHalves("钩子左", "钩子右");
  caughtKind_ = -1;
}

void SwingHook::DropCatchAndSetSpeed(double speed) {
  DropCatch();
  speed_ = speed;
}

void SwingHook::Hide() {
  heldForShot_ = false;
  swinging_ = 0;
  moving_ = 0;
  for (Entity* e : {LeftHalf(), Rope(), CatchSprite()}) {
    if (e != nullptr) HideNow(*e);
  }
  caughtKind_ = -1;
}

void SwingHook::ShowFrozen() {
  SetHalves("冻钩左", "冻钩右");
  if (Entity* e = LeftHalf()) ShowNow(*e);
  // Set before ShowRope, since UpdateRope picks the rope's colour by this flag; Unfreeze clears it
  // before its own ShowRope for the same reason.
  frozen_ = 1;
  ShowRope();
  QueueFrames(LeftHalf(), 0, -1, 0, 0, 0, MessageData{}, 0);
  QueueFrames(RightHalf(), 0, -1, 0, 0, 0, MessageData{}, 0);
}

void SwingHook::Unfreeze(bool holding) {
  CancelEntityApplies(left_, 3, 0);
  CancelEntityApplies(right_, 3, 0);
  if (holding) {
    SetHalves("钩中左", "钩中右");
  } else {
    SetHalves("钩子左", "钩子右");
  }
  frozen_ = 0;
  ShowRope();
}

void SwingHook::RetractWithCatch(const GrabRecord& grab, const Entity* fieldSprite) {
  const GameStateRecord& game = host_.GameState();
  // The slot comes from the server's message: outside the field it names no object.
  if (!IsGameSlot(grab.Slot)) return;
  const int kind = game.Objects[grab.Slot].Kind;
  moving_ = 1;
  // The grab carries the pull as a positive number, while RetractTick runs only on a negative
  // speed. A pull of 0 queues no tick, and the hook stays still until a speed is set and
  // ContinueRetract is called.
  speed_ = -static_cast<double>(grab.PullSpeed);
  const PictureRef picture = kind == kTntKind ? RegisteredPicture("Obj矿物51_碎") : host_.FieldObjectPicture(grab.Slot);
  // The length comes from the server too: a rope longer than its reach
  // would be drawn point by point far off the field.
  ropeLength_ = std::clamp(static_cast<double>(grab.RopeLength), 0.0, kFullLength);
  // RetractTick measures the pull from this time and length, so they have to be set together and
  // before it is called.
  retractStartTime_ = host_.RoundNow();
  retractStartLength_ = static_cast<int>(ropeLength_);
  if (Entity* e = CatchSprite()) {
    const int width = fieldSprite != nullptr ? fieldSprite->GetWidth() : picture.width;
    const int height = fieldSprite != nullptr ? fieldSprite->GetHeight() : picture.height;
    ShowPicture(e, picture, width, height);
    ShowNow(*e);
  }
  // A kind outside the catalogue is stored as -1, which keeps UpdateRope from indexing
  // MineralCatalogue with it.
  caughtKind_ = IsMineralKind(kind) ? kind : -1;
  SetHalves("钩中左", "钩中右");
  soundTime_ = 0;
  UpdateRope();
  PlayRetractSound();
  RetractTick();
}

// The speed must already be negative, or RetractTick returns at once and queues nothing. An
// unknown kind leaves the hook unchanged.
void SwingHook::RetractWithItem(int kind, const Entity* measure) {
  if (!IsMineralKind(kind)) return;
  moving_ = 1;
  retractStartTime_ = host_.RoundNow();
  if (Entity* e = CatchSprite()) {
    const PictureRef picture = host_.KindPicture(kind);
    ShowPicture(e, picture, measure != nullptr ? measure->GetWidth() : picture.width,
                measure != nullptr ? measure->GetHeight() : picture.height);
    ShowNow(*e);
  }
  caughtKind_ = kind;
  RetractTick();
}

int SwingHook::OnMessage(EngineMessage* msg) {
  if (msg->code >= kHookSwingTick && msg->code <= kHookShotOverdue) {
    // A tick without its chain's number is driven by hand.
    const auto* chain = msg->data.As<SceneWordBlock>();
    if (chain != nullptr && static_cast<uint32_t>(chain->value) != tickChain_[msg->code - kHookSwingTick]) return 1;
  }
  switch (msg->code) {
    case kHookShotOverdue:
      // Fire, Hide and StartSwing clear the held flag, so this tick restarts only a hook that is
      // still waiting for its echo.
      if (heldForShot_ && moving_ == 0 && swinging_ == 0) StartSwing();
      heldForShot_ = false;
      break;
    case kHookSwingTick:
      SwingTick();
      break;
    case kHookExtendTick:
      ExtendTick();
      break;
    case kHookRetractTick:
      RetractTick();
      break;
    default:
      break;
  }
  return 1;
}

void SwingHook::SwingTick() {
  // Returning here ends the chain of ticks; after a rope cut the swing needs a new StartSwing, not
  // just SetRopeCut(false).
  if (swinging_ == 0 || ropeCut_ != 0) return;
  // Steps are counted from the start of the swing rather than added up per tick, so late ticks do
  // not slow it down.
  int64_t steps = (GetLastEngineTime() - swingBaseTime_) / kTickMs;
  // The factor is a room setting: a negative one swings the hook backwards
  // rather than wrapping the step count.
  const int factor = host_.SwingSpeedFactor();
  // The factor is in tenths: after 300 ms there are 10 steps, which a factor of 20 turns into 20
  // and a factor of -20 into -20.
  if (factor != 0) steps = static_cast<int64_t>(factor * static_cast<double>(steps) * 0.1);
  phase_ = static_cast<int>(((phaseBase_ + steps) % kSwingPhaseCount + kSwingPhaseCount) % kSwingPhaseCount);
  UpdateRope();
  QueueTick(kHookSwingTick);
}

void SwingHook::ExtendTick() {
  if (speed_ <= 0 || moving_ == 0) return;
  const uint32_t now = host_.RoundNow();
  // At speed 10, 600 ms after the shot, this is 600 * 10 / 30 + 30 = 230 pixels.
  const double target = static_cast<double>(now - fireTime_) * speed_ / kTickMs + kRestLength;
  if (target >= kFullLength) {
    ropeLength_ = target;
    retractStartLength_ = static_cast<int>(kFullLength);
    retractStartTime_ = now;
    soundTime_ = 0;
    // The empty hook returns at twice its shooting speed: 10 becomes -20. The negative sign is
    // also what lets RetractTick run.
    speed_ *= -2;
    PlayRetractSound();
    UpdateRope();
    SendMessage(kEvRopeAnimation, TargetId(GetEntityId()), 0, 1);
    RetractTick();
    return;
  }
  // A hook that already holds something is not tested for hits. Its rope keeps its length until
  // the target reaches the full length and the branch above turns it back.
  if (caughtKind_ >= 0) {
    UpdateRope();
    if (moving_ != 0) QueueTick(kHookExtendTick);
    return;
  }
  const double degrees = SwingAngle(phase_);
  const PlayAreaOffset offset = host_.Offset();
  const SlotCentre heroCentre = [this, offset](int slot, HookPoint& centre) {
    const Entity* sprite = host_.FieldSprite(slot);
    if (sprite == nullptr) return false;
    // Sprites are placed with the play area's offset while the tip is computed without it, so the
    // offset is taken off before the two are compared.
    centre = {sprite->GetX() - offset.x, sprite->GetY() - offset.y};
    return true;
  };
  // The rope grows in steps of at most 2 pixels with a hit test at each, so a fast hook does not
  // jump over a small object: 20 pixels in one tick are tested at 10 points.
  while (ropeLength_ < target) {
    ropeLength_ = ropeLength_ + 2.0 < target ? ropeLength_ + 2.0 : target;
    const HookPoint tip = PointOnRope(originX_, originY_, degrees, ropeLength_);
    tipX_ = tip.x;
    tipY_ = tip.y;
    const int slot = HitSlot(host_.GameState(), now, tip, heroCentre, kGameSlotCount);
    if (slot < 0) continue;
    // Cleared before the hit is sent, and no further tick is queued, so the hook stands still
    // until the grab is answered.
    moving_ = 0;
    GrabRecord grab{};
    grab.Seat = chair_;
    grab.Slot = slot;
    grab.RopeLength = RoundHalfAway(ropeLength_);
    UpdateRope();
    SendMessage(kEvHookHit, MessageData::Own(std::make_unique<SceneGrabBlock>(grab)), 0, 1);
    return;
  }
  UpdateRope();
  if (moving_ != 0) QueueTick(kHookExtendTick);
}

void SwingHook::RetractTick() {
  if (speed_ >= 0 || moving_ == 0) return;
  const uint32_t t = host_.RoundNow() - retractStartTime_;
  // From a start length of 300 at speed -4, after 900 ms: 900 * -4 / 30 + 300 = 180.
  ropeLength_ = static_cast<double>(t) * speed_ / kTickMs + retractStartLength_;
  // soundTime_ counts from the start of the pull, like t. The sound repeats only for the own hook
  // with a catch, and stops near the miner, at 50 pixels or less.
  if (static_cast<int64_t>(t) - soundTime_ > kSoundRepeatMs && IsOwn() && caughtKind_ >= 0 && ropeLength_ > 50) {
    PlayRetractSound();
    soundTime_ = static_cast<int>(t);
  }
  if (ropeLength_ > kRestLength) {
    UpdateRope();
    if (moving_ != 0) QueueTick(kHookRetractTick);
    return;
  }
  // The last step may fall below the rest length, so it is set exactly; the hook is already
  // stopped when the message goes out.
  ropeLength_ = kRestLength;
  moving_ = 0;
  SendMessage(kEvHookBack, MessageData::Own(std::make_unique<SceneSeatBlock>(chair_)), 0, 1);
}

void SwingHook::UpdateRope() {
  const double degrees = SwingAngle(phase_);
  const PlayAreaOffset offset = host_.Offset();
  const HookPoint tip = PointOnRope(originX_, originY_, degrees, ropeLength_);
  tipX_ = tip.x;
  tipY_ = tip.y;
  // The rope is drawn to 10 pixels short of the tip, where the hook's picture is placed.
  const HookPoint end = PointOnRope(originX_, originY_, degrees, ropeLength_ - 10);
  if (Entity* rope = Rope()) {
    const uint32_t colour = frozen_ != 0 ? kFrozenRopeColour : kRopeColour;
    const int x0 = originX_ + offset.x;
    const int y0 = originY_ + offset.y;
    LineEntity::Clear(*rope);
    LineEntity::DrawLine(*rope, x0, y0, end.x + offset.x, end.y + offset.y, colour, 1.0);
    // A second line one pixel to the right doubles the rope's width.
    LineEntity::DrawLine(*rope, x0 + 1, y0, end.x + offset.x + 1, end.y + offset.y, colour, 1.0);
    LineEntity::FitToPoints(*rope);
    rope->Refresh();
  }
  if (Entity* left = LeftHalf()) {
    left->MoveTo(tip.x + offset.x, tip.y + offset.y);
    left->SetAngle(degrees);
    left->Refresh();
  }
  // Without a catch the method ends here, and CatchPosition keeps its last value.
  if (!IsMineralKind(caughtKind_)) return;
  const int radius = MineralCatalogue[caughtKind_].Radius;
  // The catch hangs one radius beyond the tip, and 5 pixels nearer when its radius is over 10: at
  // rope length 300, radius 20 gives 315 and radius 8 gives 308.
  const double reach = ropeLength_ + radius - (radius > 10 ? 5 : 0);
  const HookPoint at = PointOnRope(originX_, originY_, degrees, reach);
  catchX_ = at.x;
  catchY_ = at.y;
  if (Entity* e = CatchSprite()) {
    AnimEntity::MoveHotSpotTo(*e, at.x + offset.x, at.y + offset.y);
    e->SetAngle(degrees);
    e->SetLayer(layerBase_);
    e->Refresh();
  }
}
