/*
 * A chat link button with a tip picture that is a separate entity, parked off screen until the
 * pointer enters. Create makes both and ties the tip's destruction to the button; later uses look
 * the tip up by id and skip it when it is not there. Entering places the tip and fades it in,
 * moving makes it follow the pointer, and leaving or hiding the item cancels its queued effects
 * and hides it.
 */
#include "shell/chat/chat_url_button.h"

#include "engine/core/anim_entity.h"
#include "engine/core/control_record.h"
#include "engine/core/engine_core.h"
#include "engine/core/entity.h"
#include "engine/core/input_event.h"
#include "engine/core/input_event_block.h"

namespace {

constexpr int kParked = -100000;
constexpr uint32_t kKeyColour = 0xFF00FF;
constexpr double kFadeStep = 0.1;
constexpr const char* kHandCursor = "IDC_HAND";

}  // namespace

uint32_t ChatUrlButton::Create(std::string_view picture, std::string_view tipPicture, uint32_t owner) {
  const uint32_t id = CreateButton(picture, owner, 0, 0);
  if (id == 0) return 0;
  SetRoute(kEvMove, 0, nullptr);
  FrameRect frame;
  GetFrameRect(&frame, tipPicture, 0);
  const PictureRef& p = frame.picture;
  Entity* tip = CreateNamedImageEntity(4, kParked, kParked, p.pictureId, p.sourceX, p.sourceY, p.width, p.height,
                                       nullptr, kKeyColour);
  // A missing tip is not a failure: tip_ stays 0, GetTip returns null and the button works without
  // one.
  if (tip == nullptr) return id;
  tip_ = tip->GetId();
  // The tip goes with the button when the text drops its line.
  if (Entity* button = GetBoundEntity()) core->AttachChildEntity(button, tip, kBindDestroy);
  return id;
}

Entity* ChatUrlButton::GetTip() const { return tip_ != 0 && core != nullptr ? core->GetEntity(tip_) : nullptr; }

void ChatUrlButton::MoveTip(int x, int y) {
  Entity* tip = GetTip();
  if (tip == nullptr) return;
  const int width = tip->GetWidth();
  const int height = tip->GetHeight();
  int left = x;
  // The tip sits above the pointer, pushed back in at the right and top edges: on a screen 800
  // wide, a 120 by 80 tip at (750, 50) gets left 680 and top 0.
  if (left + width > GetScreenWidth()) left = GetScreenWidth() - width;
  int top = y - height;
  if (top < 0) top = 0;
  tip->MoveTo(left + (width + 1) / 2, top + (height + 1) / 2);
  tip->Refresh();
}

void ChatUrlButton::ShowTip(int x, int y) {
  Entity* tip = GetTip();
  Entity* button = GetBoundEntity();
  if (tip == nullptr || button == nullptr) return;
  MoveTip(x, y);
  tip->SetLayer(button->GetLayer() + 1);
  // Made transparent before it is shown, so the fade starts from nothing instead of a flash at the
  // alpha left by an earlier showing.
  tip->SetAlpha(0.0);
  tip->Show();
  tip->Refresh();
  QueueFade(tip, kFadeStep, 1.0, 0, 0, 0, MessageData{}, 0, 0);
  if (AnimEntity::GetFrameCount(*tip) > 1) {
    // A tip with several frames starts from its first one at each showing.
    AnimEntity::SetFrame(*tip, 0);
    QueueFrames(tip, 0, -1, 0, 0, 0, MessageData{}, 0);
  }
}

int ChatUrlButton::OnMessage(EngineMessage* msg) {
  const InputEventBlock* input = GetHoverState();
  const int x = input != nullptr ? input->x : 0;
  const int y = input != nullptr ? input->y : 0;
  switch (msg->code) {
    case kEvMove:
      SetCursorByName(kHandCursor);
      MoveTip(x, y);
      return 1;
    case kEvEnter:
      // Enter and leave also go to the base class; a move is handled here alone.
      EmbeddedItem::OnMessage(msg);
      ShowTip(x, y);
      return 1;
    case kEvLeave:
      EmbeddedItem::OnMessage(msg);
      if (Entity* tip = GetTip()) {
        // A fade or animation still queued would otherwise go on working on the hidden tip.
        CancelEntityApplies(tip_, 0, 0);
        tip->Hide();
        tip->Refresh();
      }
      return 1;
    default:
      return EmbeddedItem::OnMessage(msg);
  }
}

void ChatUrlButton::SetClipRect(const platform::Rect& rect) {
  EmbeddedItem::SetClipRect(rect);
  if (Entity* tip = GetTip()) tip->SetClipRect(rect);
}

// The item can be hidden while the pointer is still over it, so the tip is taken down here without
// waiting for a leave message.
void ChatUrlButton::HideItem() {
  EmbeddedItem::HideItem();
  if (Entity* tip = GetTip()) {
    CancelEntityApplies(tip_, 0, 0);
    tip->Hide();
    tip->Refresh();
  }
}
