// What the seat shows of its round: the score counting up, the dynamite
// sticks, the gems, the buff and the frozen and rope-cut statuses.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/anim_entity.h"
#include "engine/core/engine_core.h"
#include "engine/core/entity.h"
#include "engine/render/canvas_entity.h"
#include "engine/ui/number_display.h"
#include "game/scene/entity_updates.h"
#include "game/scene/miner_seat.h"
#include "game/scene/scene_pictures.h"

namespace {

constexpr int kSeatLayer = 2;
constexpr int kPopupLayer = 3;
constexpr int kPopupZ = 4;
constexpr int kBuffZ = 1000;
constexpr int kEffectZ = 10000;
constexpr int kCountIntervalMs = 60;
constexpr uint32_t kKeyColour = 0xFF00FF;

// The buffer cuts the result at 31 characters, and the format has to take exactly one int.
std::string Format(const char* format, int value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// "+100" or "-50"; doubled: "+100倍2" of half the amount.
std::string ScoreText(int amount, bool doubled) {
  // A doubled 200 reads "+100倍2". The halving is integer division, so a doubled 25 shows as
  // "+12倍2". A negative number brings its own minus sign, and 0 is shown bare.
  const int shown = doubled ? amount / 2 : amount;
  std::string text = Format(shown > 0 ? "+%d" : "%d", shown);
  if (doubled) text += "倍2";
  return text;
}

// The gem of the frame's colour, 0 for a frame without one.
int GemOfFrame(int frame) {
  // Each listed frame gives the number four higher, so 7 gives 11 and 13 gives 17. Frame 12 is not
  // listed and falls to 0.
  switch (frame) {
    case 7: return 11;
    case 8: return 12;
    case 9: return 13;
    case 10: return 14;
    case 11: return 15;
    case 13: return 17;
    default: return 0;
  }
}

// Knows the same six frames as GemOfFrame. The null for other frames is what makes ShowGemFrame
// leave the frame hidden.
const char* FramePicture(int frame) {
  switch (frame) {
    case 7: return "宝石整体框红";
    case 8: return "宝石整体框黄";
    case 9: return "宝石整体框绿";
    case 10: return "宝石整体框紫";
    case 11: return "宝石整体框白";
    case 13: return "宝石整体框橙";
    default: return nullptr;
  }
}

// The entity's size is set along with the picture, since a slot is reused for pictures that may
// differ in size.
void SetPicture(Entity& e, const char* name) {
  const PictureRef picture = RegisteredPicture(name);
  AnimEntity::SetPicture(e, picture.pictureId, 0, 0, picture.width, picture.height, kKeyColour);
  e.SetSize(picture.width, picture.height);
}

}  // namespace

// The step grows with the amount so that large and small awards take a similar number of steps:
// 250 gives a step of 26, about ten steps. The added 1 keeps the step above zero for amounts under
// ten.
void MinerSeat::CountTo(int from, int to, int amount) {
  if (counter_ == nullptr) return;
  counter_->SetValue(from);
  const int step = (amount < 0 ? -amount : amount) / 10 + 1;
  counter_->AnimateTo(to, step, kCountIntervalMs, 0, MessageData{}, 0);
}

// Borrows the counter's digits to draw the text, so without a counter the popup stays blank. The
// entity is not shown here: RaisePopup shows it at once, GemIntoSlot later from its queue. popup_
// remembers just the latest one.
Entity* MinerSeat::MakePopup(const std::string& text) {
  Entity* popup = CreateCanvasEntity(kPopupLayer, AnchorX(), AnchorY(), 100, 25, kKeyColour);
  if (popup == nullptr) return nullptr;
  popup->SetLayer(kPopupZ);
  if (counter_ != nullptr) counter_->DrawText(*popup, 0, 0, text, 0);
  popup->Refresh();
  popup_ = popup->GetId();
  return popup;
}

Entity* MinerSeat::RaisePopup(const std::string& text, int rise) {
  Entity* popup = MakePopup(text);
  if (popup == nullptr) return nullptr;
  ShowNow(*popup);
  QueueMove(popup, 0, AnchorX(), AnchorY() - rise, 1, 0, 0, MessageData{}, 0);
  QueueFade(popup, -0.02, 0.0, 0, 0, 0, MessageData{}, 1, 0);
  return popup;
}

// shownScore_ jumps to the target while the counter is still running. Awards of 50 and then 30 on
// a score of 100 therefore count 100 to 150 and 150 to 180, even when the second comes early.
void MinerSeat::AddScore(int amount, bool doubled) {
  const int from = shownScore_;
  shownScore_ += amount;
  CountTo(from, shownScore_, amount);
  RaisePopup(ScoreText(amount, doubled), 100);
}

// Sets shownScore_ as well as the counter, so the next AddScore counts on from this value.
void MinerSeat::ShowScoreNow(int score) {
  shownScore_ = score;
  if (counter_ != nullptr) counter_->SetValue(score);
}

// The count rises even if the stick's entity is missing, which keeps it in step with the awards.
// Sticks fly from the anchor to 35, 41 and 47 pixels right of it; a fourth is ignored, sound
// included.
void MinerSeat::AddDynamite() {
  if (dynamiteCount_ >= 3) return;
  Entity* stick = DynamiteStick(dynamiteCount_);
  const int i = dynamiteCount_++;
  QueuePlaySound("Snd获取炸弹", 0, 0, MessageData{}, 0);
  if (stick == nullptr) return;
  MoveNow(*stick, AnchorX(), AnchorY());
  ShowNow(*stick);
  QueueMove(stick, 0, AnchorX() + 6 * i + 35, AnchorY() + 15, 2, 0, 0, MessageData{}, 0);
}

// Sets the stock without flight or sound. The count is held to 0-3, so -1 becomes 0 and 5 becomes
// 3.
void MinerSeat::PlaceDynamite(int count) {
  dynamiteCount_ = count < 0 ? 0 : (count > 3 ? 3 : count);
  Layout();
}

// The count drops first because sticks are numbered from 0: with three held, stick 2 is hidden.
void MinerSeat::RemoveDynamite() {
  if (dynamiteCount_ <= 0) return;
  --dynamiteCount_;
  if (Entity* stick = DynamiteStick(dynamiteCount_)) HideNow(*stick);
}

// Slots 0, 1 and 2 lie 35 pixels left of the anchor, on it and 35 right of it. This is the plain
// way in, without the effect, sound and fade of GemIntoSlot.
void MinerSeat::AddGem(int picture) {
  if (gemCount_ >= 3) return;
  Entity* gem = GemSlot(gemCount_);
  const int i = gemCount_++;
  if (gem == nullptr) return;
  // The format pads to two characters, so picture 7 looks up a name with a space before the digit.
  SetPicture(*gem, Format("Obj矿物%2d", picture).c_str());
  // GemIntoSlot may have left this slot's entity part way through a fade, so full opacity is set
  // again.
  gem->SetAlpha(1.0);
  MoveNow(*gem, AnchorX() + 35 * i - 35, AnchorY() - 122);
  ShowNow(*gem);
}

// Puts a gem in the next slot and, when a bonus comes with it, plays the combination and empties
// the count. With three gems already held nothing happens, the bonus included.
void MinerSeat::GemIntoSlot(int picture, int bonus, int doubling) {
  if (gemCount_ >= 3) return;
  const int i = gemCount_++;
  const int x = AnchorX() + 35 * i - 35;
  const int y = AnchorY() - 122;
  if (Entity* flash = GemFlash()) flash->Destroy();
  gemFlash_ = 0;
  QueuePlaySound("Snd宝石进槽", 0, 0, MessageData{}, 0);
  if (Entity* effect = MakePicture(kEffectZ, "Eff宝石进槽")) {
    MoveNow(*effect, x, y);
    ShowNow(*effect);
    // One chain ties the effect's end to its frames: it is destroyed after they have run once, and
    // the wait for the flash follows.
    const uint32_t chain = NewEventId();
    QueueFrames(effect, 0, 1, 0, chain, 0, MessageData{}, 0);
    QueueDestroy(effect, chain, 0, 0, MessageData{});
    // After the third gem there is no next slot to flash. The block carries the index of the slot
    // just filled.
    if (i < 2) {
      QueueWait(300, kSeatGemFlash, MessageData::Own(std::make_unique<SeatPairBlock>(i, 0)), GetControlId(), chain);
    }
  }
  if (Entity* gem = GemSlot(i)) {
    SetPicture(*gem, Format("Obj矿物%2d", picture).c_str());
    MoveNow(*gem, x, y);
    // Made invisible before it is shown, so the gem grows in over 50 steps of 0.02 and does not
    // pop up at full strength.
    gem->SetAlpha(0.0);
    ShowNow(*gem);
    QueueFade(gem, 0.02, 1.0, 0, 0, 0, MessageData{}, 0, 0);
  }
  if (bonus <= 0) return;
  // A combination: the slots empty while the bonus plays, in three groups,
  // each after the last of the one before: the effect with its sound; the
  // bonus counted up with its popup rising and fading while the slots come
  // back after 30 ms; then the popup and the effect go.
  gemCount_ = 0;
  Entity* combo = MakePicture(kEffectZ, "Eff宝石组合");
  // Built before the groups are queued but left hidden; the second group makes it visible.
  Entity* popup = MakePopup(ScoreText(bonus, doubling == 2));
  const uint32_t first = BeginEvent();
  QueuePlaySound("Snd宝石加分", 0, 0, MessageData{}, 0);
  if (combo != nullptr) {
    MoveNow(*combo, AnchorX(), AnchorY() - 120);
    combo->BringToFront(0);
    ShowNow(*combo);
    QueueFrames(combo, 0, 1, 0, 0, 0, MessageData{}, 0);
  }
  BeginSequentialEvent();
  // Carries the bonus and its counting step, worked out as in CountTo: a bonus of 200 goes with a
  // step of 21.
  QueueNotify(0, kSeatCountBonus, MessageData::Own(std::make_unique<SeatPairBlock>(bonus, bonus / 10 + 1)),
              GetControlId(), 0);
  if (popup != nullptr) {
    QueueSetVisible(popup, 1, 0, 0, 0, MessageData{}, 0);
    QueueMove(popup, 0, AnchorX(), AnchorY() - 120, 1, 0, 0, MessageData{}, 0);
    QueueFade(popup, -0.02, 0.0, 0, 0, 0, MessageData{}, 0, 0);
  }
  QueueWait(30, kSeatComboDone, MessageData{}, GetControlId(), 0);
  BeginSequentialEvent();
  if (popup != nullptr) QueueDestroy(popup, 0, 0, 0, MessageData{});
  if (combo != nullptr) QueueDestroy(combo, 0, 0, 0, MessageData{});
  EndEvent();
  // Started last, by the id of the first group, when all three groups have been filled.
  StartEvent(first);
}

// Hides the frame first, so that an unknown frame number or a table without the gem slot option
// leaves none showing.
void MinerSeat::ShowGemFrame() {
  Entity* frame = GemFrame();
  if (frame == nullptr) return;
  HideNow(*frame);
  const SeatStateRecord* seat = host_.SeatState(chair_);
  const char* name = seat != nullptr ? FramePicture(seat->GemFrame) : nullptr;
  if (name == nullptr || !host_.HasGemSlotOption()) return;
  SetPicture(*frame, name);
  MoveNow(*frame, AnchorX(), AnchorY() - 122);
  ShowNow(*frame);
}

// Pulses the gem that matches the seat's frame at the given slot, for the own seat alone. A
// previous flash is destroyed first, so two never overlap.
void MinerSeat::ShowGemFlash(int slot) {
  if (!IsOwn() || !host_.HasGemSlotOption()) return;
  if (Entity* old = GemFlash()) old->Destroy();
  gemFlash_ = 0;
  const SeatStateRecord* seat = host_.SeatState(chair_);
  const int gem = seat != nullptr ? GemOfFrame(seat->GemFrame) : 0;
  if (gem == 0) return;
  const PictureRef picture = RegisteredPicture(Format("Obj矿物%2d", gem).c_str());
  // A picture without a size still gets a canvas of at least 1 x 1.
  Entity* flash = CreateCanvasEntity(kSeatLayer, AnchorX() + 35 * slot - 35, AnchorY() - 122,
                                     picture.width > 0 ? picture.width : 1, picture.height > 0 ? picture.height : 1,
                                     kKeyColour);
  if (flash == nullptr) return;
  CanvasEntity::DrawImage(*flash, 0, 0, picture, 0, 0, 0.0, 1.0, kKeyColour);
  flash->SetLayer(kEffectZ);
  flash->SetAlpha(0.0);
  flash->Refresh();
  ShowNow(*flash);
  gemFlash_ = flash->GetId();
  const uint32_t chain = NewEventId();
  // Two pulses, each ten steps of 0.1 up and ten down, one after the other on the same chain.
  for (int i = 0; i < 2; ++i) {
    QueueFade(flash, 0.1, 1.0, chain, 100, 0, MessageData{}, 0, 0);
    QueueFade(flash, -0.1, 0.0, chain, 100, 0, MessageData{}, 0, 0);
  }
  QueueSetVisible(flash, 0, chain, 0, 0, MessageData{}, 0);
  QueueWait(10, 0, MessageData{}, 0, chain);
}

// The old picture is sent fading before the new one takes over buff_, so both can be on screen for
// a moment.
void MinerSeat::PlaceBuff(int buff) {
  RemoveBuff();
  buffNumber_ = buff;
  Entity* picture = MakePicture(kBuffZ, Format("Eff状态%d", buff).c_str());
  if (picture == nullptr) return;
  buff_ = picture->GetId();
  AnimEntity::MoveHotSpotTo(*picture, AnchorX() + 30, AnchorY() - 40);
  ShowNow(*picture);
  QueueFrames(picture, 0, -1, 0, 0, 0, MessageData{}, 0);
}

void MinerSeat::ShowBuff(int buff) {
  if (buff == 0) {
    RemoveBuff();
    buffNumber_ = 0;
    return;
  }
  PlaceBuff(buff);
}

// Unlike ShowBuff this plays a sound and lets the picture fly in, and 0 leaves the present buff
// alone. PlaceBuff first puts the picture at its final place; that position is read as the target
// before the picture is moved back to the anchor.
void MinerSeat::GainBuff(int buff) {
  if (buff == 0) return;
  PlaceBuff(buff);
  QueuePlaySound("Snd获取Buff", 0, 0, MessageData{}, 0);
  Entity* picture = BuffPicture();
  if (picture == nullptr) return;
  const int x = picture->GetX();
  const int y = picture->GetY();
  MoveNow(*picture, AnchorX(), AnchorY());
  QueueMove(picture, 0, x, y, 5, 30, 0, MessageData{}, 0);
}

// buff_ is cleared at once while the picture fades on its own, which frees the field for a new
// buff. buffNumber_ is left to the caller.
void MinerSeat::RemoveBuff() {
  Entity* picture = BuffPicture();
  buff_ = 0;
  if (picture == nullptr) return;
  CancelEntityApplies(picture->GetId(), 3, 0);
  QueueFade(picture, -0.02, 0.0, 0, 0, 0, MessageData{}, 1, 0);
}

void MinerSeat::SetFrozen() {
  const uint32_t now = host_.RoundNow();
  // 0 stands for not frozen, as Unfreeze writes it, so a clock reading of 0 is stored as 1.
  frozenSince_ = now != 0 ? now : 1;
  if (FrozenPicture() == nullptr) {
    if (Entity* picture = MakePicture(0, "人物冰冻")) frozen_ = picture->GetId();
  }
  if (Entity* picture = FrozenPicture()) {
    MoveNow(*picture, AnchorX() - 3, AnchorY() - 5);
    // 100 above the hook's base layer, or 4100 when there is no hook.
    picture->SetLayer((hook_ != nullptr ? hook_->LayerBase() : 4000) + 100);
    ShowNow(*picture);
    QueueFrames(picture, 0, -1, 0, 0, 0, MessageData{}, 0);
  }
  if (hook_ != nullptr) hook_->ShowFrozen();
}

// The flag is passed on to the hook and tells it whether a catch is still held after the thaw.
void MinerSeat::Unfreeze(bool holding) {
  frozenSince_ = 0;
  if (Entity* picture = FrozenPicture()) {
    HideNow(*picture);
    picture->Destroy();
  }
  frozen_ = 0;
  if (hook_ != nullptr) hook_->Unfreeze(holding);
}

void MinerSeat::SetRopeCut() {
  // A cut still in force is ended first, so its picture fades out before ropeCut_ takes the new
  // id. This must precede the hiding below, because EndRopeCut shows the rope again.
  if (IsRopeCut()) EndRopeCut();
  const uint32_t now = host_.RoundNow();
  ropeCutSince_ = now != 0 ? now : 1;
  if (Entity* picture = MakePicture(0, "被剪状态")) {
    ropeCut_ = picture->GetId();
    MoveNow(*picture, AnchorX() + 10, AnchorY() + 10);
    picture->SetLayer((hook_ != nullptr ? hook_->LayerBase() : 4000) + 100);
    ShowNow(*picture);
    QueueFrames(picture, 0, 3, 0, 0, 0, MessageData{}, 0);
  }
  if (hook_ == nullptr) return;
  for (Entity* e : {hook_->LeftHalf(), hook_->Rope()}) {
    if (e != nullptr) HideNow(*e);
  }
  hook_->SetRopeCut(true);
}

// Shows the same two hook parts that SetRopeCut hid. The picture is looked up before its id is
// cleared.
void MinerSeat::EndRopeCut() {
  ropeCutSince_ = 0;
  if (Entity* picture = RopeCutPicture()) QueueFade(picture, -0.02, 0.0, 0, 0, 0, MessageData{}, 1, 0);
  ropeCut_ = 0;
  if (hook_ == nullptr) return;
  hook_->SetRopeCut(false);
  for (Entity* e : {hook_->LeftHalf(), hook_->Rope()}) {
    if (e != nullptr) ShowNow(*e);
  }
}

void MinerSeat::ResetRoundItems() {
  RemoveBuff();
  buffNumber_ = 0;
  dynamiteCount_ = 0;
  // Goes through all three slots whatever the counts say: after a combination gemCount_ is already
  // 0 while gems may still be visible.
  for (int i = 0; i < 3; ++i) {
    if (Entity* stick = DynamiteStick(i)) HideNow(*stick);
    if (Entity* gem = GemSlot(i)) HideNow(*gem);
  }
  gemCount_ = 0;
  ShowScoreNow(0);
  if (hook_ != nullptr) hook_->Hide();
  if (Entity* frame = GemFrame()) HideNow(*frame);
}
