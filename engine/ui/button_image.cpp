/*
 * Builds a button from a picture entity with a caption canvas attached as its child, then answers
 * messages by switching the picture's frame, playing a sound or dispatching the stored click.
 * Create has to come first: SetState, SetPicture and SetCaption look their entity up on each call
 * and do nothing when it is missing. The picture is found through the control's binding and the
 * canvas through captionId_, so no entity pointer is kept between calls.
 */
#include "engine/ui/button_image.h"

#include "engine/core/anim_entity.h"
#include "engine/core/control_record.h"
#include "engine/core/engine_core.h"
#include "engine/core/entity.h"
#include "engine/core/input_event.h"
#include "engine/core/input_event_block.h"
#include "engine/render/canvas_entity.h"
#include "engine/ui/button_sound.h"
#include "engine/ui/button_text.h"
#include "engine/ui/fit_caption.h"
#include "platform/text.h"

namespace {

constexpr int kParked = -100000;
// Move, z-order, clip, size, refresh, alpha, show, angle and destroy.
constexpr uint32_t kCaptionBinding = kBindPosition | kBindZ | kBindClip | kBindSize | kBindRefresh | kBindAlpha |
                                     kBindVisible | kBindAngle | kBindDestroy;
// Pins the combined mask, so changing the value of a flag used above stops the build here.
static_assert(kCaptionBinding == 0x1C06F);

}  // namespace

// A bound entity of another type gives null, because callers pass the result to AnimEntity
// functions.
Entity* ImageButton::GetPicture() const {
  Entity* e = GetBoundEntity();
  return e != nullptr && e->GetType() == kEntityAnim ? e : nullptr;
}

Entity* ImageButton::GetCaptionCanvas() const {
  return core != nullptr && captionId_ != 0 ? core->GetEntity(captionId_) : nullptr;
}

void ImageButton::OnAttached() {
  for (int event : {kEvEnter, kEvLeave, kEvLeftDown, kEvLeftUp, kEvClick}) SetRoute(event, 0, nullptr);
}

void ImageButton::ReleaseData() { click_.Release(core); }

void ImageButton::Create(std::string_view pictureName, uint32_t code, std::unique_ptr<DataBlock> data,
                         uint32_t target) {
  if (core == nullptr) return;
  FrameRect frame;
  GetFrameRect(&frame, pictureName, 0);
  const PictureRef& p = frame.picture;
  Entity* picture = CreateNamedImageEntity(4, kParked, kParked, p.pictureId, p.sourceX, p.sourceY, p.width,
                                           p.height, nullptr, kNoColour);
  if (picture == nullptr) return;
  // Stored only once the picture exists; on the returns above, data is freed with the parameter
  // and click_ keeps what it had.
  click_.Set(code, std::move(data), target);
  BindEntity(picture);
  Entity* caption = CreateNamedCanvasEntity(4, picture->GetX(), picture->GetY(), picture->GetWidth(),
                                            picture->GetHeight(), kNoColour, nullptr);
  // Returning here leaves captionId_ unchanged, 0 on a first Create, so the button still works but
  // SetCaption does nothing.
  if (caption == nullptr) return;
  captionId_ = caption->GetId();
  core->AttachChildEntity(picture, caption, kCaptionBinding);
}

void ImageButton::SetState(int frame) {
  if (Entity* picture = GetPicture()) AnimEntity::SetFrame(*picture, frame);
}

void ImageButton::SetPicture(std::string_view pictureName) {
  Entity* picture = GetPicture();
  if (picture == nullptr) return;
  // Read before the source is replaced and set again afterwards, so a button showing frame 2
  // (pressed) still shows frame 2 of the new picture.
  int kept = AnimEntity::GetFrame(*picture);
  FrameRect frame;
  GetFrameRect(&frame, pictureName, 0);
  const PictureRef& p = frame.picture;
  AnimEntity::SetPictureSource(*picture, p.pictureId, p.sourceX, p.sourceY, p.width, p.height, kNoColour);
  AnimEntity::SetFrame(*picture, kept);
}

void ImageButton::SetCaption(std::string_view text, int hMargin, int vMargin, int fixedSize) {
  Entity* canvas = GetCaptionCanvas();
  if (canvas == nullptr) return;
  CanvasEntity::Clear(*canvas);
  caption_ = std::string(platform::GbkCut(text, kImageButtonCaptionMax));
  CanvasData* data = CanvasEntity::Data(*canvas);
  // A button whose picture is missing has a canvas of no size and no pixels.
  if (data == nullptr) return;
  CaptionPosition pos =
      FitCaption(data->buffer.width, data->buffer.height, caption_, data->style, hMargin, vMargin, fixedSize);
  CanvasEntity::DrawText(*canvas, pos.x, pos.y, caption_);
  canvas->Refresh();
}

void ImageButton::SetSounds(const TypedValue& press, const TypedValue& hover, const TypedValue& leave) {
  pressSound_ = press;
  hoverSound_ = hover;
  leaveSound_ = leave;
}

void ImageButton::OnKey(const EngineMessage& msg) {
  auto* input = msg.data.As<InputEventData>();
  Entity* picture = GetPicture();
  // A hotKey_ of 0 means none; without that test, an event whose keyHeld is 0 would match it.
  if (input == nullptr || picture == nullptr || hotKey_ == 0) return;
  if (input->block.keyHeld != static_cast<uint32_t>(hotKey_)) return;
  if (control == nullptr || !control->HasClickRoute() || !picture->IsVisible()) return;
  PlayButtonSound(core, pressSound_);
  click_.Dispatch(*core);
}

int ImageButton::OnMessage(EngineMessage* msg) {
  switch (msg->code) {
    case kEvEnter:
      PlayButtonSound(core, hoverSound_);
      SetState(kFrameHover);
      break;
    case kEvLeave:
      PlayButtonSound(core, leaveSound_);
      SetState(kFrameNormal);
      break;
    case kEvLeftDown:
      PlayButtonSound(core, pressSound_);
      SetState(kFramePressed);
      break;
    case kEvLeftUp:
      // The release shows the hover frame, not the normal one; in this handler only leaving or
      // enabling brings frame 0 back.
      SetState(kFrameHover);
      break;
    case kEvClick:
      // The receiver may end this button during the call, so no member is read after it.
      if (core != nullptr) click_.Dispatch(*core);
      break;
    case kEvLeftDrag:
      if (auto* input = msg->data.As<InputEventData>()) MoveTo(input->block.x, input->block.y);
      break;
    case kEvKeyDown:
      OnKey(*msg);
      break;
    case kMsgControlDisabled:
      SetState(kFrameDisabled);
      break;
    case kMsgControlEnabled:
      SetState(kFrameNormal);
      break;
    default:
      break;
  }
  return 1;
}
