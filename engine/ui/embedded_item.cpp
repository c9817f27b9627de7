/*
 * Runs the pictures, animations, buttons and link areas that stand in a rich text box's text. The
 * create methods of EmbeddedItem go through Make, which builds an image entity out of sight and
 * binds it to the control. An animation lives on one wait at a time: ShowItem queues it, its
 * message arrives in OnMessage, and OnFrameDue moves on a frame and queues the next. Buttons and
 * links do not open addresses themselves but send RTB_OPEN_URL to their owner. LinkButton keeps
 * its hover picture as an entity id and looks it up at each use.
 */
#include "engine/ui/embedded_item.h"

#include "engine/core/anim_entity.h"
#include "engine/core/engine_clock.h"
#include "engine/core/engine_core.h"
#include "engine/core/entity.h"
#include "engine/core/input_event.h"

namespace {

// Used for both x and y of new entities, so they stay out of view until they are moved to their
// place.
constexpr int kParked = -100000;
constexpr uint32_t kKeyColour = 0xFF00FF;
constexpr const char* kHandCursor = "IDC_HAND";

// The values are frame numbers handed to SetFrame, so a button's picture must hold its looks in
// this order.
enum ItemFrame { kFrameNormal = 0, kFrameHover = 1, kFramePressed = 2, kFrameDisabled = 3 };

}  // namespace

EmbeddedItem::EmbeddedItem() : created_(GetEngineTime()) {}

uint32_t EmbeddedItem::Make(const FrameRect& frame, int width, int height, int32_t kind) {
  const PictureRef& p = frame.picture;
  Entity* e = CreateNamedImageEntity(4, kParked, kParked, p.pictureId, p.sourceX, p.sourceY, p.width, p.height,
                                     nullptr, kKeyColour);
  // On failure nothing is bound and kind_ keeps its value; the caller sees id 0.
  if (e == nullptr) return 0;
  // Each side is decided alone: 64 and 0 gives width 64 and the entity's own height.
  if (width != 0 || height != 0) e->SetSize(width != 0 ? width : e->GetWidth(), height != 0 ? height : e->GetHeight());
  BindEntity(e);
  kind_ = kind;
  return GetControlId();
}

uint32_t EmbeddedItem::CreateImage(const FrameRect& frame, int width, int height) {
  return Make(frame, width, height, kItemPicture);
}

uint32_t EmbeddedItem::CreateAnimation(std::string_view imageName, int width, int height) {
  FrameRect frame;
  GetFrameRect(&frame, imageName, 0);
  return Make(frame, width, height, kItemAnimation);
}

uint32_t EmbeddedItem::CreateButton(std::string_view imageName, uint32_t owner, int width, int height) {
  owner_ = owner;
  FrameRect frame;
  GetFrameRect(&frame, imageName, 0);
  uint32_t id = Make(frame, width, height, kItemButton);
  // Command 0 makes SetRoute use the event's own number and send it to this control, which is why
  // OnMessage can switch on the kEv codes.
  for (int event : {kEvEnter, kEvLeave, kEvLeftDown, kEvLeftUp, kEvClick}) SetRoute(event, 0, nullptr);
  return id;
}

void EmbeddedItem::ShowItem(uint32_t time) {
  Entity* e = GetBoundEntity();
  if (e == nullptr) return;
  Show();
  if (kind_ != kItemAnimation) return;
  // A wait left from an earlier showing was timed for another frame. It has to go before
  // StartAnimation, which queues nothing while pending_ is set.
  if (pending_ != 0) {
    CancelApply(pending_, 0, 0);
    pending_ = 0;
  }
  // Both times must come from the same clock: made at 1000 and shown at 1450, the item picks the
  // frame for 450. An item that was out of sight thus catches up instead of resuming where it
  // stopped.
  AnimEntity::SelectFrameByTime(*e, time - created_);
  e->Refresh();
  StartAnimation();
}

void EmbeddedItem::HideItem() {
  Entity* e = GetBoundEntity();
  if (e == nullptr) return;
  // pending_ stays as it is: a wait that still ends finds the entity hidden in OnFrameDue, and the
  // next ShowItem cancels it.
  CancelEntityApplies(e->GetId(), 0, 0);
  Hide();
}

std::string EmbeddedItem::GetDisplayText() const {
  if (!copyText_.empty()) return copyText_;
  switch (kind_) {
    case kItemPicture:
      return "[图片]";
    case kItemAnimation:
      return "[动画]";
    case kItemButton:
      return "[按钮]";
    default:
      return "[未知物体]";
  }
}

void EmbeddedItem::StartAnimation() {
  Entity* e = GetBoundEntity();
  // Keeps at most one wait in flight; a second one would advance the animation twice as often.
  if (pending_ != 0 || e == nullptr) return;
  int duration = AnimEntity::GetFrameDuration(*e);
  // A negative duration would turn into a huge unsigned wait, so it counts as 0. The message is
  // addressed to this control itself.
  pending_ = QueueWait(uint32_t(duration > 0 ? duration : 0), kMsgItemFrameDue, MessageData(), GetControlId(), 0);
}

// Runs only while the item can be seen: scrolled out of the text area (its
// centre outside its clip) it stops after this frame until shown again.
void EmbeddedItem::OnFrameDue() {
  // Cleared first because this wait has just ended; otherwise the StartAnimation below would
  // return without queueing and the animation would stop.
  pending_ = 0;
  Entity* e = GetBoundEntity();
  if (kind_ != kItemAnimation || e == nullptr || !e->IsVisible()) return;
  platform::Rect clip = e->GetClipRect();
  // Only the height on screen counts, and the bottom edge is already outside: with a clip of 100
  // to 200 the item runs at 100 and stops at 200.
  if (e->GetY() < clip.top || e->GetY() >= clip.bottom) return;
  AnimEntity::NextFrame(*e);
  e->Refresh();
  StartAnimation();
}

void EmbeddedItem::SetFrame(int frame) {
  Entity* e = GetBoundEntity();
  if (e == nullptr) return;
  AnimEntity::SetFrame(*e, frame);
  e->Refresh();
}

int EmbeddedItem::OnMessage(EngineMessage* msg) {
  switch (msg->code) {
    case kEvEnter:
      SetCursorByName(kHandCursor);
      SetFrame(kFrameHover);
      break;
    case kEvLeftUp:
      SetFrame(kFrameHover);
      break;
    case kEvLeave:
      SetCursorByName(kArrowCursor);
      SetFrame(kFrameNormal);
      break;
    case kMsgControlEnabled:
      SetFrame(kFrameNormal);
      break;
    case kEvLeftDown:
      SetFrame(kFramePressed);
      break;
    case kMsgControlDisabled:
      SetFrame(kFrameDisabled);
      break;
    case kEvClick:
      // The block holds its own copy of the address, so the message does not depend on this item
      // living on.
      SendMessage(RTB_OPEN_URL, MessageData::Fresh(std::make_unique<OpenUrlBlock>(address_)), owner_, 0);
      break;
    case kMsgItemFrameDue:
      OnFrameDue();
      break;
    default:
      break;
  }
  // The answer is 1 for every message, including those not handled above.
  return 1;
}

LinkButton::~LinkButton() {
  // The hover picture is not bound to this control, so it has to be destroyed here by hand,
  // provided the engine core still exists.
  if (core != nullptr && hoverId_ != 0) core->DestroyEntity(hoverId_);
}

void LinkButton::Create(std::string_view address, std::string_view hoverPicture, uint32_t owner) {
  address_ = address;
  owner_ = owner;
  // Address and owner are stored before this return, so a link without a hover picture can still
  // be clicked.
  if (hoverPicture.empty()) return;
  FrameRect frame;
  GetFrameRect(&frame, hoverPicture, 0);
  const PictureRef& p = frame.picture;
  if (Entity* e = CreateNamedImageEntity(4, kParked, kParked, p.pictureId, p.sourceX, p.sourceY, p.width,
                                         p.height, nullptr, kKeyColour)) {
    hoverId_ = e->GetId();
  }
}

Entity* LinkButton::GetHoverPicture() const {
  return core != nullptr && hoverId_ != 0 ? core->GetEntity(hoverId_) : nullptr;
}

void LinkButton::OnClick() {
  if (address_.empty()) return;
  SendMessage(RTB_OPEN_URL, MessageData::Fresh(std::make_unique<OpenUrlBlock>(address_)), owner_, 0);
}

void LinkButton::OnEnter() {
  Entity* hover = GetHoverPicture();
  // The cast gives null for a missing owner as well as for one that is not a control, and the test
  // below covers both.
  auto* box = dynamic_cast<EngineControl*>(GetObjectById(owner_));
  Entity* anchor = box != nullptr ? box->GetBoundEntity() : nullptr;
  if (hover == nullptr || anchor == nullptr) return;
  // The distance of 100 layers puts the picture above the box it belongs to.
  hover->SetLayer(anchor->GetLayer() + 100);
  // Made transparent before it is shown, so it does not flash up at full strength before the fade
  // queued below.
  hover->SetAlpha(0.0);
  hover->Show();
  hover->MoveTo(anchor->GetX(), anchor->GetY());
  hover->Refresh();
  QueueFade(hover, 0.1, 1.0, 0, 0, 0, MessageData(), 0, 0);
}

void LinkButton::OnLeave() {
  if (Entity* hover = GetHoverPicture()) {
    hover->Hide();
    hover->Refresh();
  }
}

void LinkButton::OnMove() { SetCursorByName(kHandCursor); }
