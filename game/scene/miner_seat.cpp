// The seat's life: its sprites, its player, its place and its poses.
#include "game/scene/entity_updates.h"
#include "game/scene/miner_seat.h"

#include <cstdlib>
#include <memory>

#include "engine/base/program_path.h"
#include "engine/core/anim_entity.h"
#include "engine/core/engine_core.h"
#include "engine/core/entity.h"
#include "engine/render/canvas_entity.h"
#include "engine/ui/fit_caption.h"
#include "engine/ui/number_display.h"
#include "game/scene/scene_pictures.h"
#include "platform/path.h"

namespace {

constexpr int kSeatLayer = 2;
constexpr int kAnchorZ = 2;
constexpr int kCharacterZ = 500;
constexpr int kStickZ = 300;
constexpr int kCoinZ = 1000;
constexpr int kLabelZ = 1000;
constexpr int kArrowZ = 2000;
constexpr int kGemFrameZ = 1900;
constexpr int kLabelWidth = 80;
constexpr int kLabelHeight = 25;
constexpr int kNameSize = 15;

}  // namespace

// Sprites are kept as ids, 0 meaning none was made, and looked up at each use. The result can be
// null, so callers test it.
Entity* MinerSeat::Find(uint32_t id) const { return id != 0 && core != nullptr ? core->GetEntity(id) : nullptr; }

int MinerSeat::AnchorX() const {
  const Entity* a = Anchor();
  return a != nullptr ? a->GetX() : 0;
}

int MinerSeat::AnchorY() const {
  const Entity* a = Anchor();
  return a != nullptr ? a->GetY() : 0;
}

// Makes the sprite at (0, 0) without showing it. The caller must store its id, or the seat can't
// find it again.
Entity* MinerSeat::MakePicture(int z, const char* name) {
  const PictureRef picture = RegisteredPicture(name);
  Entity* e = CreateImageEntity(kSeatLayer, 0, 0, picture.pictureId, 0, 0, 0, 0);
  if (e != nullptr) e->SetLayer(z);
  return e;
}

// The other sprites take their places from this anchor. If it can't be made, nothing is bound and
// AnchorX and AnchorY give 0.
void MinerSeat::OnAttached() {
  Entity* anchor = CreateEmptyEntity(kSeatLayer, "seat");
  if (anchor == nullptr) return;
  anchor->SetLayer(kAnchorZ);
  BindEntity(anchor);
  ShowNow(*anchor);
}

// Builds the seat's sprites once and needs core to be set. The order matters: the label must exist
// before DrawLabel, and the character before ReadyPose, since both return early without their
// sprite. MoveSeat gives the final places later.
void MinerSeat::Init(int chair, int viewPosition, const std::optional<SeatPlayer>& player) {
  chair_ = chair;
  viewPosition_ = viewPosition;
  if (player) TakePlayer(*player);
  RotateTo(0);
  if (Entity* label = CreateCanvasEntity(kSeatLayer, AnchorX(), AnchorY(), kLabelWidth, kLabelHeight, kNoColour)) {
    label->SetLayer(kLabelZ);
    label_ = label->GetId();
  }
  hook_ = core->RegisterObject(std::make_unique<SwingHook>(host_, chair));
  hook_->SetChair(chair);
  // A starting place only, in play area coordinates: chairs 0, 1 and 2 get x = 250, 390 and 530.
  // MoveSeat replaces it.
  hook_->SetOrigin(250 + 140 * chair, 205);
  counter_ = core->RegisterObject(std::make_unique<NumberDisplay>());
  counter_->Create(RegisteredPicture("岚栖数字23"), 10, 15, 20, 0, kDigitsHideLeadingZeros);
  counter_->AddGlyph("-", RegisteredPicture("减号"));
  counter_->AddGlyph("+", RegisteredPicture("加号"));
  counter_->AddGlyph("倍", RegisteredPicture("scoreX"));
  counter_->SetValue(0);
  counter_->Show();
  if (Entity* coin = MakePicture(kCoinZ, "Obj道具金币")) {
    MoveNow(*coin, AnchorX(), AnchorY());
    ShowNow(*coin);
    QueueFrames(coin, 0, -1, 0, 0, 0, MessageData{}, 0);
    coin_ = coin->GetId();
  }
  for (uint32_t& id : sticks_) {
    if (Entity* stick = MakePicture(kStickZ, "Obj道具炸弹")) {
      QueueFrames(stick, 0, -1, 0, 0, 0, MessageData{}, 0);
      id = stick->GetId();
    }
  }
  for (uint32_t& id : gems_) {
    if (Entity* gem = MakePicture(kCoinZ, "Obj矿物11")) {
      QueueFrames(gem, 0, -1, 0, 0, 0, MessageData{}, 0);
      id = gem->GetId();
    }
  }
  if (Entity* sign = MakePicture(kCharacterZ + 1, "准备")) readySign_ = sign->GetId();
  if (Entity* arrow = MakePicture(kArrowZ, "Gui箭头")) {
    MoveNow(*arrow, AnchorX(), AnchorY() - 70);
    arrow_ = arrow->GetId();
  }
  if (Entity* frame = MakePicture(kGemFrameZ, "宝石整体框白")) gemFrame_ = frame->GetId();
  // Starts with picture id 0, as the picture depends on gender and pose; ShowCharacter sets it.
  if (Entity* character = CreateImageEntity(kSeatLayer, 0, 0, 0, 0, 0, 0, 0)) {
    character->SetLayer(kCharacterZ);
    character_ = character->GetId();
  }
  DrawLabel();
  hook_->Hide();
  // An empty name is what marks a free seat, here and in the poses. On a new seat the name can
  // only come from a given player, so past this return `player` holds a value.
  if (name_.empty()) {
    // A free seat shows no coin and no score.
    counter_->Hide();
    if (Entity* coin = Coin()) HideNow(*coin);
    return;
  }
  ShowBadge(player->member);
  ReadyPose();
}

void MinerSeat::TakePlayer(const SeatPlayer& player) {
  name_ = player.name;
  levelName_ = player.levelName;
  // Any gender value other than 1 is stored as 0, which selects the male pictures and the "00"
  // sound folder.
  gender_ = player.gender == 1 ? 1 : 0;
  SetSoundFolder(gender_);
  // Must follow the name: ShowBadge hides the badge while name_ is empty.
  ShowBadge(player.member);
}

void MinerSeat::SetSoundFolder(int gender) {
  soundFolder_ = platform::ProgramDir() + "sound\\" + (gender == 1 ? "10\\" : "00\\");
}

// Seats a player afresh, dropping the round items of whoever sat here before. The name is taken
// first because the label and the pose depend on it.
void MinerSeat::SetPlayer(const SeatPlayer& player, int chair, int viewPosition) {
  if (chair != chair_) {
    chair_ = chair;
    if (hook_ != nullptr) hook_->SetChair(chair);
  }
  viewPosition_ = viewPosition;
  TakePlayer(player);
  DrawLabel();
  ResetRoundItems();
  ReadyPose();
  if (counter_ != nullptr) counter_->Show();
  if (Entity* coin = Coin()) ShowNow(*coin);
}

void MinerSeat::ClearPlayer() {
  // Cleared before the rest, so that DrawLabel leaves the label blank and a breath message still
  // to come starts no new pose.
  name_.clear();
  levelName_.clear();
  DrawLabel();
  if (Entity* sign = ReadySign()) HideNow(*sign);
  ResetRoundItems();
  if (Entity* e = Character()) HideNow(*e);
  ShowBadge(false);
  if (counter_ != nullptr) counter_->Hide();
  if (Entity* coin = Coin()) HideNow(*coin);
  if (Entity* frame = GemFrame()) HideNow(*frame);
}

// Updates the player in place. Unlike SetPlayer it doesn't call ResetRoundItems, so sticks, gems
// and score survive a refresh during a round.
void MinerSeat::Refresh(const std::optional<SeatPlayer>& player, int viewPosition) {
  viewPosition_ = viewPosition;
  if (player) {
    name_ = player->name;
    levelName_ = player->levelName;
    gender_ = player->gender == 1 ? 1 : 0;
  } else {
    name_.clear();
    levelName_.clear();
  }
  DrawLabel();
  SetSoundFolder(gender_);
  ShowArrow(IsOwn());
  ReadyPose();
  if (!name_.empty()) {
    if (Entity* coin = Coin()) ShowNow(*coin);
    if (counter_ != nullptr) counter_->Show();
  }
}

// The anchor gets scene coordinates, the hook plain play area ones. With an offset of (100, 50), a
// seat at (250, 205) puts its anchor at (360, 240) and its hook origin at (250, 205). Layout comes
// last, as it reads the new anchor.
void MinerSeat::MoveSeat(int x, int y) {
  const PlayAreaOffset offset = host_.Offset();
  MoveTo(offset.x + x + 10, offset.y + y - 15);
  originX_ = x;
  originY_ = y;
  if (hook_ != nullptr) hook_->SetOrigin(x, y);
  Layout();
}

// Places everything relative to the anchor, so it must run again whenever the anchor moves. Parts
// that don't exist are skipped.
void MinerSeat::Layout() {
  const int x = AnchorX();
  const int y = AnchorY();
  if (hook_ != nullptr) {
    // The hook and its rope end at the play area's edge.
    const PlayAreaOffset offset = host_.Offset();
    const platform::Rect area{offset.x, offset.y, offset.x + kPlayAreaWidth, offset.y + kPlayAreaHeight};
    for (Entity* e : {hook_->LeftHalf(), hook_->RightHalf(), hook_->Rope(), hook_->CatchSprite()}) {
      if (e != nullptr) e->SetClipRect(area);
    }
    hook_->UpdateRope();
  }
  if (Entity* label = Label()) {
    label->SetLayer(kLabelZ);
    MoveNow(*label, x, y - 175);
  }
  if (Entity* badge = Badge()) MoveNow(*badge, x - 50, y - 175);
  if (counter_ != nullptr) counter_->MoveTo(x + 2, y - 150);
  if (Entity* coin = Coin()) MoveNow(*coin, x - 45, y - 153);
  if (Entity* buff = BuffPicture()) {
    AnimEntity::MoveHotSpotTo(*buff, x + 30, y - 40);
    buff->Refresh();
  }
  for (int i = 0; i < 3; ++i) {
    Entity* stick = DynamiteStick(i);
    if (stick == nullptr) continue;
    // Shows as many sticks as dynamiteCount_ says, 6 pixels apart: two sticks stand at x + 35 and
    // x + 41, and the third is hidden.
    if (i < dynamiteCount_) {
      MoveNow(*stick, x + 6 * i + 35, y + 15);
      ShowNow(*stick);
    } else {
      HideNow(*stick);
    }
  }
  // Slots 0, 1 and 2 lie at x - 35, x and x + 35, so the middle one shares the frame's x. Only
  // filled slots are moved, and none is shown here.
  for (int i = 0; i < gemCount_; ++i) {
    if (Entity* gem = GemSlot(i)) MoveNow(*gem, x + 35 * i - 35, y - 122);
  }
  if (Entity* frame = GemFrame()) {
    frame->SetLayer(kCoinZ);
    MoveNow(*frame, x, y - 122);
  }
  if (Entity* arrow = Arrow()) MoveNow(*arrow, x, y - 70);
  if (Entity* sign = ReadySign()) MoveNow(*sign, x, y + 50);
  if (Entity* character = Character()) {
    // The same +11 and +27 as in ShowCharacter; if they differed, the miner would jump at the next
    // change of pose.
    AnimEntity::MoveHotSpotTo(*character, x + 11, y + 27);
    character->Refresh();
  }
}

void MinerSeat::SetNameColour(uint32_t colour) {
  nameColour_ = colour;
  DrawLabel();
}

void MinerSeat::DrawLabel() {
  Entity* label = Label();
  if (label == nullptr) return;
  CanvasEntity::Clear(*label);
  CanvasEntity::SetPenColor(*label, nameColour_);
  // kNoColour means leave out: by default the label has neither fill nor border.
  if (labelFill_ != kNoColour) CanvasEntity::SetFillColor(*label, labelFill_);
  if (labelBorder_ != kNoColour) CanvasEntity::DrawBorder(*label, labelBorder_);
  CanvasEntity::SetFont(*label, kNameSize, 400, "宋体");
  if (CanvasData* data = CanvasEntity::Data(*label); data != nullptr && !name_.empty()) {
    // Fitted and drawn from a copy, so name_ stays whole whatever the fitting does to the text.
    std::string text = name_;
    const CaptionPosition at = FitCaption(data->buffer.width, data->buffer.height, text, data->style, 0, 0, 0);
    CanvasEntity::DrawText(*label, at.x, at.y, text);
  }
  label->Refresh();
  ShowNow(*label);
}

void MinerSeat::ShowCharacter(const char* pose, int count, int startFrame, uint32_t code) {
  Entity* e = Character();
  if (e == nullptr) return;
  const std::string name = std::string("Chr") + (gender_ == 1 ? "女人" : "男人") + pose;
  const PictureRef picture = RegisteredPicture(name.c_str());
  // Cancels what is pending for the miner before the new frames are queued, so the last pose
  // doesn't go on working on the same sprite.
  CancelEntityApplies(character_, 3, 0);
  AnimEntity::SetPicture(*e, picture.pictureId, 0, 0, picture.width, picture.height, kNoColour);
  e->SetSize(picture.width, picture.height);
  AnimEntity::MoveHotSpotTo(*e, AnchorX() + 11, AnchorY() + 27);
  ShowNow(*e);
  // Without a code the target is 0 and the seat hears nothing when the frames end.
  QueueFrames(e, 0, count, startFrame, 0, code, MessageData{}, code != 0 ? GetControlId() : 0);
}

void MinerSeat::Breathe() {
  if (name_.empty()) return;
  // A breath plays once and then asks for the next one.
  ShowCharacter(std::rand() % 10 < 8 ? "呼吸" : "呼吸2", 1, 0, kSeatNextBreath);
}

// Shares its picture with PlayPulling: firing runs it three times from frame 0, pulling loops from
// frame 4.
void MinerSeat::PlayFiring() {
  if (!name_.empty()) ShowCharacter("拉绳", 3, 0);
}

void MinerSeat::PlayPulling() {
  if (!name_.empty()) ShowCharacter("拉绳", -1, 4);
}

void MinerSeat::PlayWon() {
  if (!name_.empty()) ShowCharacter("胜利", -1, 0);
}

void MinerSeat::PlayLost() {
  if (!name_.empty()) ShowCharacter("失败", -1, 0);
}

void MinerSeat::ReadyPose() {
  if (!name_.empty()) ShowCharacter("准备", -1, 0);
}

void MinerSeat::ShowReadySign(bool on) {
  if (Entity* sign = ReadySign()) {
    if (on) {
      MoveNow(*sign, AnchorX(), AnchorY() + 50);
      ShowNow(*sign);
    } else {
      HideNow(*sign);
    }
  }
  // The pose is set whether the sign goes on or off.
  ReadyPose();
}

void MinerSeat::ShowArrow(bool on) {
  if (Entity* arrow = Arrow()) {
    if (on) {
      MoveNow(*arrow, AnchorX(), AnchorY() - 70);
      ShowNow(*arrow);
    } else {
      HideNow(*arrow);
    }
  }
}

// The badge is made the first time it is needed, then only hidden and shown again. A free seat
// never shows one, whatever `on` says.
void MinerSeat::ShowBadge(bool on) {
  if (!on || name_.empty()) {
    if (Entity* badge = Badge()) HideNow(*badge);
    return;
  }
  if (Badge() == nullptr) {
    Entity* badge = MakePicture(kLabelZ + 1, "lq紫晶");
    if (badge == nullptr) return;
    badge_ = badge->GetId();
    QueueFrames(badge, 0, -1, 0, 0, 0, MessageData{}, 0);
  }
  Entity* badge = Badge();
  MoveNow(*badge, AnchorX() - 50, AnchorY() - 175);
  ShowNow(*badge);
}

int MinerSeat::OnMessage(EngineMessage* msg) {
  // Null when the message carries no such pair; the cases that need one then do nothing.
  const auto* pair = msg->data.As<SeatPairBlock>();
  switch (msg->code) {
    case kSeatNextBreath:
      Breathe();
      break;
    case kSeatCountBonus:
      if (pair != nullptr) {
        const SeatStateRecord* seat = host_.SeatState(chair_);
        const int score = seat != nullptr ? seat->Score : shownScore_;
        // The seat record already includes the bonus, so the count starts below it: a score of 500
        // with a bonus of 100 runs from 400 to 500. Without a record the shown score serves as the
        // end.
        CountTo(score - pair->first, score, pair->first);
      }
      break;
    case kSeatComboDone:
      for (int i = 0; i < 3; ++i) {
        if (Entity* gem = GemSlot(i)) {
          if (i < gemCount_) {
            // Alpha is put back to full for the gems that remain; slots from gemCount_ on are
            // hidden.
            gem->SetAlpha(1.0);
            ShowNow(*gem);
          } else {
            HideNow(*gem);
          }
        }
      }
      ShowGemFrame();
      // Starts the flash after 200 ms. The pair carries the slot less one, so -1 means slot 0.
      QueueWait(200, kSeatGemFlash, MessageData::Own(std::make_unique<SeatPairBlock>(-1, 0)), GetControlId(), 0);
      break;
    case kSeatBuffMessage:
      if (pair != nullptr) {
        // Kind 14 adds a stick. For other kinds the buff comes from the seat record, not from the
        // message.
        if (pair->second == 14) {
          AddDynamite();
        } else if (const SeatStateRecord* seat = host_.SeatState(chair_)) {
          GainBuff(seat->Buff);
        }
      }
      break;
    case kSeatGemFlash:
      // Accepts -1, 0 and 1, which become slots 0, 1 and 2; other values are ignored.
      if (pair != nullptr && pair->first >= -1 && pair->first < 2) ShowGemFlash(pair->first + 1);
      break;
    default:
      break;
  }
  return 1;
}
