/*
 * Runs a scroll bar built from an anchor entity and four text buttons: track, thumb and two
 * arrows. OnAttached makes them and routes their mouse events to this control; OnMessage turns
 * those into a new position_, moves the thumb and tells the owner. Positions are worked out along
 * an unturned horizontal axis through the anchor, and ToScreen and ToAxis convert to and from the
 * turned bar. OnAttached has to come before Setup, because Layout does nothing until the anchor
 * and all the parts exist.
 */
#include "engine/ui/scroll_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/control_record.h"
#include "engine/core/engine_core.h"
#include "engine/core/entity.h"
#include "engine/core/input_event.h"
#include "engine/core/input_event_block.h"
#include "engine/render/canvas_entity.h"
#include "engine/ui/button_text.h"

namespace {

constexpr double kPi = 3.14159;
// Where the anchor and its parts are created. Layout later gathers the parts around the place the
// anchor has by then.
constexpr int kParked = -1000;
constexpr double kAlphaShown = 1.0;
// An arrow keeps this from the press until the pointer leaves it or SetRange takes changed values.
constexpr double kAlphaPressed = 0.3;
// The parts follow the anchor in everything and die with it.
constexpr uint32_t kPartBinding =
    kBindDestroy | kBindAngle | kBindVisible | kBindAlpha | kBindRefresh | kBindClip | kBindZ | kBindPosition;

void RemoveRoute(TextButton* part, int event) { part->GetControl()->SetRoute(event, 0, 0, nullptr); }

}  // namespace

// Parts are held by id and looked up at each use. Callers have to expect null, which is the answer
// for id 0 and for an object that is no TextButton.
TextButton* ScrollBar::Part(uint32_t controlId) const {
  return controlId != 0 ? dynamic_cast<TextButton*>(GetObjectById(controlId)) : nullptr;
}

TextButton* ScrollBar::MakePart(uint32_t fill, uint32_t border, int z) {
  TextButton* part = core->RegisterObject(std::make_unique<TextButton>());
  part->Create(0, 0, nullptr, kParked, kParked, 20, 300, 1);
  part->SetBackColour(fill, 0);
  part->SetBorderColour(border, 1);
  // The anchor has to be bound before a part is made; otherwise the part gets no layer and does
  // not follow the anchor.
  if (Entity* anchor = GetBoundEntity()) {
    part->SetLayer(anchor->GetLayer() + z);
    core->AttachChildEntity(anchor, part->GetCanvas(), kPartBinding);
  }
  return part;
}

void ScrollBar::OnAttached() {
  if (core == nullptr || control == nullptr) return;
  Entity* anchor = core->CreateEntity(kEntityPlain, "拖动进度条", kParked, kParked, 20, 300, 0.0, 0, 1, 1.0);
  if (anchor == nullptr) return;
  anchor->AttachToScreen(core->GetScreen(), 4);
  BindEntity(anchor);
  const uint32_t self = control->id;

  TextButton* track = MakePart(0xFFFFFF, kNoColour, 1);
  track->GetControl()->SetRoute(kEvLeave, kScrollTrackLeft, self, nullptr);
  track->GetControl()->SetRoute(kEvLeftDown, kScrollTrackDown, self, nullptr);
  track->GetControl()->SetRoute(kEvLeftUp, kScrollTrackUp, self, nullptr);
  RemoveRoute(track, kEvClick);
  RemoveRoute(track, kEvEnter);

  TextButton* thumb = MakePart(0xFF0000, 0x00FF00, 2);
  thumb->GetControl()->SetRoute(kEvLeftDrag, kScrollThumbDragged, self, nullptr);
  RemoveRoute(thumb, kEvEnter);
  RemoveRoute(thumb, kEvLeave);

  TextButton* first = MakePart(0x0000FF, 0xFFFF00, 2);
  first->GetControl()->SetRoute(kEvLeftDown, kScrollFirstArrowDown, self, nullptr);
  first->GetControl()->SetRoute(kEvLeave, kScrollFirstArrowLeft, self, nullptr);
  RemoveRoute(first, kEvClick);
  RemoveRoute(first, kEvEnter);

  TextButton* second = MakePart(0xFFFF00, 0x0000FF, 2);
  second->GetControl()->SetRoute(kEvLeftDown, kScrollSecondArrowDown, self, nullptr);
  second->GetControl()->SetRoute(kEvLeave, kScrollSecondArrowLeft, self, nullptr);
  RemoveRoute(second, kEvClick);
  RemoveRoute(second, kEvEnter);

  // From here on Part can find the buttons, which Layout and PlaceThumb depend on.
  trackId_ = track->GetControlId();
  thumbId_ = thumb->GetControlId();
  firstId_ = first->GetControlId();
  secondId_ = second->GetControlId();
}

// Turns a point about the anchor by the anchor's angle. Screen y grows downwards, so v is flipped
// going in and coming out. With the anchor at (100, 100) and an angle of 90, the point (150, 100)
// lands on (100, 50).
ScrollBar::Point ScrollBar::ToScreen(int x, int y) const {
  Entity* anchor = GetBoundEntity();
  if (anchor == nullptr || anchor->GetAngle() == 0.0) return {x, y};
  const double rad = anchor->GetAngle() * kPi / 180.0;
  const double u = x - anchor->GetX();
  const double v = anchor->GetY() - y;
  const double u2 = u * std::cos(rad) - v * std::sin(rad);
  const double v2 = v * std::cos(rad) + u * std::sin(rad);
  return {anchor->GetX() + static_cast<int>(std::round(u2)), anchor->GetY() - static_cast<int>(std::round(v2))};
}

// The inverse of ToScreen, by the negated angle: in the same example (100, 50) comes back as (150,
// 100). Mouse points pass through here, so that their x alone tells the place along the bar.
ScrollBar::Point ScrollBar::ToAxis(int x, int y) const {
  Entity* anchor = GetBoundEntity();
  if (anchor == nullptr || anchor->GetAngle() == 0.0) return {x, y};
  const double rad = -anchor->GetAngle() * kPi / 180.0;
  const double u = x - anchor->GetX();
  const double v = anchor->GetY() - y;
  const double u2 = u * std::cos(rad) - v * std::sin(rad);
  const double v2 = v * std::cos(rad) + u * std::sin(rad);
  return {anchor->GetX() + static_cast<int>(std::round(u2)), anchor->GetY() - static_cast<int>(std::round(v2))};
}

int ScrollBar::TrackLeft() const {
  Entity* anchor = GetBoundEntity();
  // The anchor's x is the middle of the track, not its left end.
  return anchor != nullptr ? anchor->GetX() - length_ / 2 : 0;
}

void ScrollBar::Setup(uint32_t owner, uint32_t command, int thickness, int length) {
  owner_ = owner;
  command_ = command;
  Layout(thickness, length);
}

void ScrollBar::Layout(int thickness, int length) {
  Entity* anchor = GetBoundEntity();
  TextButton* track = GetTrack();
  TextButton* thumb = GetThumb();
  TextButton* first = GetFirstArrow();
  TextButton* second = GetSecondArrow();
  // Leaves before the new sizes are stored, so thickness_ and length_ keep their old values when a
  // part is missing.
  if (anchor == nullptr || !track || !thumb || !first || !second) return;
  thickness_ = thickness;
  length_ = length;
  thumbLength_ = std::min(thumbLength_, length);
  // Laid out unturned, then turned back with the anchor.
  const double angle = anchor->GetAngle();
  anchor->SetAngle(0.0);
  anchor->SetSize(length, thickness);
  const int x = anchor->GetX();
  const int y = anchor->GetY();
  track->Resize(length, thickness, 0);
  track->MoveTo(x, y);
  thumb->Resize(thumbLength_, thickness, 0);
  thumb->MoveTo(x, y);
  first->Resize(thickness, thickness, 0);
  // Half the track plus half the arrow from the middle, so the arrow touches the track's end:
  // length 200 and thickness 20 give 110, and the arrow covers 100 to 120.
  first->MoveTo(x + (length + thickness) / 2, y);
  second->Resize(thickness, thickness, 0);
  second->MoveTo(x - (length + thickness) / 2, y);
  anchor->SetAngle(angle);
  anchor->Refresh();
  // Comes last because the thumb was just put in the middle and ToScreen needs the restored angle.
  // With no range the thumb stays in the middle.
  PlaceThumb();
}

// For range, page and lineStep, -1 keeps the present value; a negative pageStep becomes three line
// steps, so a line step of 20 gives 60. position has no such value, and -1 ends as 0. The owner is
// not notified from here, so it can call this while handling a notification.
void ScrollBar::SetRange(int32_t position, int32_t range, int32_t page, int32_t lineStep, int32_t pageStep) {
  const int32_t newRange = range != -1 ? range : range_;
  const int32_t newPage = page != -1 ? page : page_;
  const int32_t newLine = lineStep != -1 ? lineStep : lineStep_;
  const int32_t newPageStep = pageStep < 0 ? 3 * newLine : pageStep;
  if (position == position_ && newRange == range_ && newPage == page_ && newLine == lineStep_ &&
      newPageStep == pageStep_) {
    return;
  }
  for (TextButton* part : {GetTrack(), GetThumb(), GetFirstArrow(), GetSecondArrow()}) {
    if (part != nullptr) part->SetAlpha(kAlphaShown);
  }
  // range_ is set first because page_ and position_ are clamped to it. The position runs up to
  // range_ itself, not to range_ less page_.
  range_ = std::max(newRange, 0);
  lineStep_ = newLine;
  pageStep_ = newPageStep;
  page_ = std::clamp(newPage, 0, range_);
  position_ = std::clamp(position, 0, range_);
  if (range_ != 0) {
    // The thumb takes the page's share of the track: length 200, page 250 and range 1000 give 50.
    // A share below kMinimumThumb is raised to it, and a thumb that would fill the track gets
    // length 0. The product is 64-bit so that it cannot overflow.
    int64_t thumb = static_cast<int64_t>(length_) * page_ / range_;
    thumb = std::max<int64_t>(thumb, kMinimumThumb);
    thumbLength_ = thumb >= length_ ? 0 : static_cast<int>(thumb);
    if (TextButton* t = GetThumb()) {
      Entity* anchor = GetBoundEntity();
      const double angle = anchor->GetAngle();
      anchor->SetAngle(0.0);
      t->Resize(thumbLength_, thickness_, 0);
      anchor->SetAngle(angle);
    }
  }
  PlaceThumb();
}

void ScrollBar::PlaceThumb() {
  TextButton* thumb = GetThumb();
  Entity* anchor = GetBoundEntity();
  if (thumb == nullptr || anchor == nullptr || range_ <= 0) return;
  // The thumb's left edge runs over the track less the thumb, so that both
  // ends of the range are within reach and the thumb never leaves the track.
  const int64_t travel = length_ - thumbLength_;
  // With length 200, thumb 50, range 1000 and position 500, the left edge lies 150 * 500 / 1000 =
  // 75 pixels into the track.
  const int left = TrackLeft() + static_cast<int>(travel * position_ / range_);
  Point p = ToScreen(left + thumbLength_ / 2, anchor->GetY());
  thumb->MoveTo(p.x, p.y);
}

// Takes 64 bits so that a caller's sum cannot overflow before it is clamped. It only stores the
// value; moving the thumb and telling the owner are left to the caller.
void ScrollBar::SetPosition(int64_t position) {
  position_ = static_cast<int32_t>(std::clamp<int64_t>(position, 0, range_));
}

// The inverse of PlaceThumb, with axisX as the wanted middle of the thumb. For a track from 0 to
// 200, thumb 50 and range 1000, axisX 100 gives 1000 * 75 / 150 = 500, while 10 is clamped to 25
// and gives 0. The clamp needs thumbLength_ to be no more than length_, which Layout and SetRange
// keep.
void ScrollBar::MoveThumbTo(int axisX) {
  const int left = TrackLeft();
  const int half = thumbLength_ / 2;
  const int centre = std::clamp(axisX, left + half, left + length_ - (thumbLength_ - half));
  const int travel = length_ - thumbLength_;
  SetPosition(travel > 0 ? static_cast<int64_t>(range_) * (centre - half - left) / travel : 0);
  Entity* anchor = GetBoundEntity();
  // Placed from the clamped point rather than through PlaceThumb, so that rounding in position_
  // does not shift the thumb off the pointer.
  Point p = ToScreen(centre, anchor->GetY());
  if (TextButton* thumb = GetThumb()) thumb->MoveTo(p.x, p.y);
}

void ScrollBar::LineUp() {
  if (range_ <= 0) return;
  // The wheel moves by pageStep_; lineStep_ belongs to the arrows.
  SetPosition(static_cast<int64_t>(position_) - pageStep_);
  PlaceThumb();
  NotifyOwner();
}

void ScrollBar::LineDown() {
  if (range_ <= 0) return;
  SetPosition(static_cast<int64_t>(position_) + pageStep_);
  PlaceThumb();
  NotifyOwner();
}

void ScrollBar::NotifyOwner() {
  if (owner_ == 0) return;
  // A member is lent rather than a local, so it outlives this call; the next notification
  // overwrites it.
  sent_.position = position_;
  SendMessage(command_, MessageData::Lend(&sent_), owner_, 0);
}

void ScrollBar::HighlightTrack(bool towardsEnd) {
  TextButton* track = GetTrack();
  Entity* canvas = track != nullptr ? track->GetCanvas() : nullptr;
  if (canvas == nullptr) return;
  // In the track's own pixels, between the thumb and the end it was pressed towards.
  const int thumbLeft = range_ > 0 ? static_cast<int>(int64_t{length_ - thumbLength_} * position_ / range_) : 0;
  // With length 200 and a thumb of 50 at 75, the marked part is 125 to 200 towards the end and 0
  // to 75 towards the start. A thumb already at that end leaves nothing to draw.
  const int from = towardsEnd ? thumbLeft + thumbLength_ : 0;
  const int to = towardsEnd ? length_ : thumbLeft;
  CanvasEntity::SetPenColor(*canvas, 0x000000);
  if (to > from) CanvasEntity::DrawRect(*canvas, from, 0, to, thickness_, 1);
  canvas->Refresh();
}

int ScrollBar::OnMessage(EngineMessage* msg) {
  const InputEventData* input = msg->data.As<InputEventData>();
  switch (msg->code) {
    case kEvWheelUp:
      LineUp();
      return 1;
    case kEvWheelDown:
      LineDown();
      return 1;
    case kScrollThumbDragged:
      if (range_ > 0 && input != nullptr) {
        MoveThumbTo(ToAxis(input->block.x, input->block.y).x);
        NotifyOwner();
      }
      return 1;
    case kScrollFirstArrowDown:
    case kScrollSecondArrowDown:
      if (range_ > 0) {
        bool first = msg->code == kScrollFirstArrowDown;
        if (TextButton* arrow = first ? GetFirstArrow() : GetSecondArrow()) arrow->SetAlpha(kAlphaPressed);
        // The first arrow, which Layout puts at the right end, raises the position and the second
        // lowers it. The step is widened before it is negated, so the negation cannot overflow.
        SetPosition(static_cast<int64_t>(position_) + (first ? lineStep_ : -int64_t{lineStep_}));
        PlaceThumb();
        NotifyOwner();
      }
      return 1;
    case kScrollTrackDown:
      if (range_ > 0 && input != nullptr) {
        // Kept to tell which way the press went; a press that leaves the position unchanged counts
        // as towards the end.
        const int32_t before = position_;
        MoveThumbTo(ToAxis(input->block.x, input->block.y).x);
        NotifyOwner();
        HighlightTrack(position_ >= before);
      }
      return 1;
    case kScrollTrackUp:
    case kScrollTrackLeft:
      // Release and leaving both repaint the track to end the marking from HighlightTrack.
      if (TextButton* track = GetTrack()) track->Repaint();
      return 1;
    case kScrollFirstArrowLeft:
    case kScrollSecondArrowLeft:
      if (TextButton* arrow = msg->code == kScrollFirstArrowLeft ? GetFirstArrow() : GetSecondArrow()) {
        arrow->SetAlpha(kAlphaShown);
      }
      // Sent although the position has not changed here, and without a range check, so the owner's
      // handler has to accept repeats.
      NotifyOwner();
      return 1;
    default:
      return 1;
  }
}
