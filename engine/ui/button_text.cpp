/*
 * Draws a caption button on a canvas and turns mouse, key and control messages into state bits,
 * alpha, sounds and the stored click. Setters record the look in state_ and Repaint rebuilds the
 * pixels from it, which is why saving or restoring a button is a copy of one struct. Drawing needs
 * a bound canvas, as made by Create or CreateCanvas; without one, GetCanvas gives null and the
 * drawing methods return early. DialogButton runs the same handling and then, after a click it has
 * survived, destroys its canvas or the box around it.
 */
#include "engine/ui/button_text.h"

#include <algorithm>
#include <cstring>

#include "engine/core/control_record.h"
#include "engine/core/engine_core.h"
#include "engine/core/entity.h"
#include "engine/core/input_event.h"
#include "engine/core/input_event_block.h"
#include "engine/render/canvas_entity.h"
#include "engine/ui/button_messages.h"
#include "engine/ui/button_sound.h"
#include "engine/ui/fit_caption.h"
#include "platform/text.h"

namespace {

constexpr double kAlphaHovered = 1.0;
constexpr double kAlphaNormal = 0.8;
constexpr double kAlphaDimmed = 0.3;

// The state and user-data messages write into their block for the sender to
// read back: such a block is lent. An owned one is not kept (nobody would
// free it), so the dispatcher frees it.
int KeptResult(const EngineMessage& msg) { return msg.data.IsLent() ? 0 : 1; }

// Copies the shorter of the two lengths and resizes neither: 8 bytes into 4 copies the first 4,
// and 2 into 4 leaves the last 2 as they were.
void CopyBytes(const std::vector<uint8_t>& from, std::vector<uint8_t>& to) {
  std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
}

}  // namespace

Entity* TextButton::GetCanvas() const {
  Entity* e = GetBoundEntity();
  return e != nullptr && e->GetType() == kEntityCanvas ? e : nullptr;
}

void TextButton::OnAttached() {
  for (int event : {kEvEnter, kEvLeave, kEvLeftDown, kEvLeftUp, kEvClick}) SetRoute(event, 0, nullptr);
}

void TextButton::ReleaseData() {
  userData_.clear();
  click_.Release(core);
}

void TextButton::ResetAlpha() { Look(kAlphaNormal); }

void TextButton::Create(uint32_t target, uint32_t code, std::unique_ptr<DataBlock> data, int x, int y, int width,
                        int height, int shown) {
  Entity* e = CreateNamedCanvasEntity(4, x, y, width, height, kNoColour, nullptr);
  if (e == nullptr) return;
  CanvasEntity::SetBackColor(*e, state_.backColour);
  if (shown) {
    e->Show();
  } else {
    e->Hide();
  }
  e->Refresh();
  BindEntity(e);
  ResetAlpha();
  // Reached only when the canvas was made; otherwise data is freed with the parameter and the
  // earlier click message stays.
  click_.Set(code, std::move(data), target);
}

void TextButton::CreateCanvas(uint32_t code, int x, int y, int width, int height, int z) {
  if (core == nullptr) return;
  Entity* e = core->CreateEntity(kEntityCanvas, "高级按钮", x, y, width, height, 0.0, z, 0, 1.0);
  if (e == nullptr) return;
  CanvasEntity::Create(*e, width, height, 0, kNoColour);
  CanvasEntity::SetTextRenderer(*e, GetTextRenderer(), false);
  e->AttachToScreen(core->GetScreen(), 4);
  CanvasEntity::SetBackColor(*e, state_.backColour);
  BindEntity(e);
  ResetAlpha();
  // Data and target keep their values, which are null and 0 unless Create has set them.
  click_.SetCode(code);
}

void TextButton::SetCaption(std::string_view text, int hMargin, int vMargin, int repaint, int fixedSize) {
  Entity* e = GetCanvas();
  if (e == nullptr) return;
  state_.caption = std::string(platform::GbkCut(text, kTextButtonCaptionMax));
  CanvasData* canvas = CanvasEntity::Data(*e);
  CaptionPosition pos = FitCaption(canvas->buffer.width, canvas->buffer.height, state_.caption, canvas->style,
                                   hMargin, vMargin, fixedSize);
  state_.captionX = pos.x;
  state_.captionY = pos.y;
  // Without repaint, the new text and its position wait in state_ until the next Repaint.
  if (repaint) Repaint();
}

// Sets the fill that Repaint draws over the cleared canvas and leaves backColour alone;
// SetBackgroundColour changes that one.
void TextButton::SetBackColour(uint32_t colour, int repaint) {
  if (GetCanvas() == nullptr) return;
  state_.fillMode = kButtonFillColour;
  state_.fillColour = colour;
  if (repaint) Repaint();
}

void TextButton::SetBorderColour(uint32_t colour, int repaint) {
  if (GetCanvas() == nullptr) return;
  state_.borderColour = colour;
  if (repaint) Repaint();
}

// Only records the settings, with no canvas needed and no drawing done; the picture appears at the
// next Repaint.
void TextButton::SetFillPicture(const PictureRef& picture, double opacity, double angle) {
  state_.fillMode = kButtonFillPicture;
  state_.picture = picture;
  state_.pictureOpacity = opacity;
  state_.pictureAngle = angle;
}

void TextButton::SetBackgroundColour(uint32_t colour) {
  state_.backColour = colour;
  if (Entity* e = GetCanvas()) CanvasEntity::SetBackColor(*e, colour);
}

void TextButton::SetSounds(int hover, int press, int leave) {
  state_.hoverSound = hover;
  state_.pressSound = press;
  state_.leaveSound = leave;
}

void TextButton::Resize(int width, int height, int hMargin) {
  Entity* e = GetCanvas();
  if (e == nullptr) return;
  // The entity's box follows the pixels, so the hover test matches what is shown.
  SetSize(width, height);
  CanvasEntity::Rescale(*e, width, height);
  // A copy, so the view handed to SetCaption does not point into the string that SetCaption
  // replaces.
  std::string caption = state_.caption;
  // Earlier margins are not stored anywhere, so the caption is fitted anew with the given hMargin,
  // vMargin 0 and fixedSize 0.
  SetCaption(caption, hMargin, 0, 1, 0);
}

// Paints in layers, each over the last: clear, fill, border, text. A fill mode other than 2 or 3
// leaves the cleared canvas as the ground.
void TextButton::Repaint() {
  Entity* e = GetCanvas();
  if (e == nullptr) return;
  CanvasEntity::SetBackColor(*e, state_.backColour);
  CanvasEntity::Clear(*e);
  if (state_.fillMode == kButtonFillColour) {
    CanvasEntity::SetFillColor(*e, state_.fillColour);
  } else if (state_.fillMode == kButtonFillPicture) {
    CanvasEntity::DrawImage(*e, 0, 0, state_.picture, 0, 0, state_.pictureAngle, state_.pictureOpacity, kNoColour);
  }
  if (state_.borderColour != kNoColour) CanvasEntity::DrawBorder(*e, state_.borderColour);

  if (!e->IsVisible()) {
    // A hidden button loses its hover, so it does not reappear highlighted; the pressed bit
    // survives: (5 & ~1) | 2 = 6.
    state_.state = (state_.state & ~kButtonHovered) | kButtonNormal;
    Look(control != nullptr && control->HasClickRoute() ? kAlphaNormal : kAlphaDimmed);
  } else if (state_.state & kButtonPressed) {
    Look(kAlphaDimmed);
  } else if (state_.state & kButtonHovered) {
    Look(kAlphaHovered);
  } else if (state_.state & kButtonNormal) {
    Look(kAlphaNormal);
  }
  CanvasEntity::DrawText(*e, state_.captionX, state_.captionY, state_.caption);
  e->Refresh();
}

void TextButton::OnKey(const EngineMessage& msg) {
  auto* input = msg.data.As<InputEventData>();
  Entity* e = GetCanvas();
  // A hot key of 0 means none, and must not match an event whose keyHeld is 0.
  if (input == nullptr || e == nullptr || state_.hotKey == 0) return;
  if (input->block.keyHeld != static_cast<uint32_t>(state_.hotKey)) return;
  if (control == nullptr || !control->HasClickRoute() || !e->IsVisible()) return;
  PlayButtonSystemSound(core, state_.pressSound);
  click_.Dispatch(*core);
}

int TextButton::OnMessage(EngineMessage* msg) {
  switch (msg->code) {
    case kEvEnter:
      // Swaps normal for hovered but keeps the pressed bit: 6 becomes 5.
      state_.state = (state_.state & ~(kButtonHovered | kButtonNormal)) | kButtonHovered;
      PlayButtonSystemSound(core, state_.hoverSound);
      Look(kAlphaHovered);
      return 1;
    case kEvLeave:
      state_.state = (state_.state & ~kButtonHovered) | kButtonNormal;
      PlayButtonSystemSound(core, state_.leaveSound);
      Look(kAlphaNormal);
      return 1;
    case kEvLeftDown:
      state_.state |= kButtonPressed;
      PlayButtonSystemSound(core, state_.pressSound);
      Look(kAlphaDimmed);
      return 1;
    case kEvLeftUp:
      state_.state = kButtonNormal;
      Look(kAlphaHovered);
      return 1;
    case kEvClick:
      if (core != nullptr) click_.Dispatch(*core);
      return 1;
    case kEvLeftDrag:
      if (auto* input = msg->data.As<InputEventData>()) MoveTo(input->block.x, input->block.y);
      return 1;
    case 14:
      Repaint();
      return 1;
    case kEvKeyDown:
      OnKey(*msg);
      return 1;
    case kMsgControlDisabled:
      // Disabling borrows the pressed bit, so a later Repaint of the visible button keeps it
      // dimmed.
      state_.state |= kButtonPressed;
      Look(kAlphaDimmed);
      return 1;
    case kMsgControlEnabled:
      state_.state &= ~kButtonPressed;
      Look(kAlphaNormal);
      return 1;
    case MSG_SET_CAPTION:
      if (auto* text = msg->data.As<ButtonTextBlock>()) SetCaption(text->text, 0, 0, 1, 0);
      return 1;
    case MSG_SAVE_STATE:
      if (auto* saved = msg->data.As<TextButtonStateBlock>()) saved->state = state_;
      return KeptResult(*msg);
    case MSG_RESTORE_STATE:
      // Copies the state only; the canvas shows the restored look and caption at the next Repaint.
      if (auto* saved = msg->data.As<TextButtonStateBlock>()) state_ = saved->state;
      return KeptResult(*msg);
    case MSG_GET_USER_DATA:
      if (auto* bytes = msg->data.As<ButtonBytesBlock>()) CopyBytes(userData_, bytes->bytes);
      return KeptResult(*msg);
    case MSG_SET_USER_DATA:
      // The size given to SetUserDataSize is the limit: longer input is cut, and nothing is stored
      // while that size is 0.
      if (auto* bytes = msg->data.As<ButtonBytesBlock>()) CopyBytes(bytes->bytes, userData_);
      return KeptResult(*msg);
    default:
      return 1;
  }
}

int DialogButton::OnMessage(EngineMessage* msg) {
  // World and id are taken before the base call, because the click may delete this object; the
  // lookup below then needs no member.
  EngineCore* world = core;
  uint32_t id = GetControlId();
  int result = TextButton::OnMessage(msg);
  // The click's receiver may have ended the button already.
  if (msg->code != kEvClick || world == nullptr || world->GetControl(id) == nullptr) return result;
  Entity* canvas = GetCanvas();
  if (canvas == nullptr) return result;
  Entity* box = canvas->GetParent();
  // Either deletes this button.
  world->DestroyEntity(closeOnClick_ && box != nullptr ? box->GetId() : canvas->GetId());
  return result;
}
