/*
 * Shows an integer as a row of digit entities bound to an anchor entity. OnAttached makes the
 * anchor, and Create does nothing without it. A new value goes through ShowValue: Split fills the
 * digit array, Refresh picks the strip and the pictures and hides leading zeros, and Layout places
 * what is left. Direct setting, stepping and the timed count all end in that path. DrawText stands
 * apart: it paints onto a canvas with the current strip, the glyphs and the digit size.
 */
#include "engine/ui/number_display.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/anim_entity.h"
#include "engine/core/control_record.h"
#include "engine/core/engine_core.h"
#include "engine/core/entity.h"
#include "engine/render/blitter.h"
#include "engine/render/canvas_entity.h"
#include "platform/text.h"

namespace {

// The timed count is added at this level, and SetValue and AnimateTo cancel at the same one; they
// have to agree for a cancel to find the count.
constexpr int kApplyLevel = 2;
// The parts follow the anchor everywhere, remember being shown when it hides,
// and die with it.
constexpr uint32_t kPartBinding = kBindDestroy | kBindAngle | kBindAlpha | kBindRefresh | kBindHideRemember |
                                  kBindClip | kBindZ | kBindPosition;
// Keeps glyph keys clear of the digit values 0 to 9 in the digit array: 'A' becomes 0x8041. A
// splitter that wants a glyph in a place stores this key there.
constexpr int32_t kGlyphBase = 0x8000;

}  // namespace

// 305 gives 5, 0, 3 and then zeros. The loop body runs once even for 0, and -1 is split as
// 4294967295.
void SplitDecimalDigits(int32_t value, DigitArray& digits) {
  digits.fill(0);
  uint32_t v = static_cast<uint32_t>(value);
  size_t i = 0;
  do {
    digits[i++] = static_cast<int32_t>(v % 10);
    v /= 10;
  } while (v != 0 && i < digits.size());
}

void NumberDisplay::OnAttached() {
  if (core == nullptr) return;
  Entity* anchor = CreateEmptyEntity(4, "时钟");
  if (anchor == nullptr) return;
  anchor->MoveTo(-100, -100);
  BindEntity(anchor);
  eventId_ = core->AllocEventId();
}

// Id 0 stands for a part that has not been made.
Entity* NumberDisplay::Lookup(uint32_t id) const {
  return core != nullptr && id != 0 ? core->GetEntity(id) : nullptr;
}

Entity* NumberDisplay::GetDigit(int index) const {
  return index >= 0 && index < kMaxDigits ? Lookup(digitIds_[index]) : nullptr;
}

// The part takes the current digit size, so digitWidth_ and digitHeight_ must be set before the
// call.
Entity* NumberDisplay::MakePart(const char* name, int x, int y, const PictureRef& picture) {
  Entity* anchor = GetAnchor();
  Entity* part = CreateNamedImageEntity(4, x, y, picture.pictureId, picture.sourceX, picture.sourceY, digitWidth_,
                                        digitHeight_, name, kNoColour);
  if (part != nullptr && anchor != nullptr) core->AttachChildEntity(anchor, part, kPartBinding);
  return part;
}

// A second call replaces the strips, including added ranges, and the splitter, but keeps the parts
// that already exist and makes only the missing ones.
void NumberDisplay::Create(const PictureRef& strip, int digitCount, int digitWidth, int digitHeight, int spacing,
                           int flags, DigitSplitter splitter) {
  Entity* anchor = GetAnchor();
  if (anchor == nullptr) return;
  // Threshold 0 matches every value in the unsigned comparison of Refresh, so this strip is the
  // fallback.
  strips_.assign(1, RangeStrip{0, strip});
  current_ = strip;
  digitCount_ = std::clamp(digitCount, 1, kMaxDigits);
  digitWidth_ = digitWidth != 0 ? digitWidth : strip.width / 10;
  digitHeight_ = digitWidth != 0 ? digitHeight : strip.height;
  spacing_ = spacing;
  flags_ = flags;
  splitter_ = splitter ? std::move(splitter)
                       : DigitSplitter([](int32_t v, DigitArray& d, int) { SplitDecimalDigits(v, d); });
  for (int i = 0; i < digitCount_; ++i) {
    if (GetDigit(i) != nullptr) continue;
    Entity* digit = MakePart("数字位", anchor->GetX(), anchor->GetY(), DigitPicture(0));
    digitIds_[i] = digit != nullptr ? digit->GetId() : 0;
  }
  if ((flags & kDigitsWithUnit) && GetUnitEntity() == nullptr) {
    // Starts off screen with an empty picture. Layout only moves the unit and the sign, and
    // Refresh sets pictures for digits alone, so theirs has to be set on the entity from outside.
    Entity* unit = MakePart("数字单位", -1000, -1000, PictureRef{});
    unitId_ = unit != nullptr ? unit->GetId() : 0;
  }
  if ((flags & kDigitsWithSign) && GetSignEntity() == nullptr) {
    Entity* sign = MakePart("数字符号", -1000, -1000, PictureRef{});
    signId_ = sign != nullptr ? sign->GetId() : 0;
  }
  // Must precede Refresh, which returns early until it is set.
  created_ = 1;
  Split();
  Refresh();
}

void NumberDisplay::Split() {
  if (splitter_) splitter_(value_, digits_, flags_);
}

void NumberDisplay::ShowValue(int32_t value) {
  value_ = value;
  Split();
  Refresh();
}

// The count has to be cancelled first: its next step would read the new value_ and carry on from
// there. ShowValue leaves the count alone because the steps themselves call it.
void NumberDisplay::SetValue(int32_t value) {
  if (core != nullptr) core->CancelEventApplies(eventId_, kApplyLevel, 0);
  ShowValue(value);
}

void NumberDisplay::StepValue() {
  if (value_ == 0 && step_ < 0) return;
  // Added as unsigned, so an overflow wraps instead of being undefined.
  ShowValue(static_cast<int32_t>(static_cast<uint32_t>(value_) + static_cast<uint32_t>(step_)));
}

// A strip holds the digits 0 to 9 side by side: with a width of 200 and sourceX 40, digit 3 starts
// at 40 + 3 * 20 = 100.
PictureRef NumberDisplay::DigitPicture(int digit) const {
  PictureRef p = current_;
  p.width = current_.width / 10;
  p.sourceX = current_.sourceX + digit * p.width;
  return p;
}

const PictureRef* NumberDisplay::Glyph(int32_t key) const {
  auto it = glyphs_.find(key);
  return it != glyphs_.end() ? &it->second : nullptr;
}

void NumberDisplay::Refresh() {
  Entity* anchor = GetAnchor();
  if (anchor == nullptr || !created_ || strips_.empty()) return;
  current_ = strips_.front().picture;
  // The last match wins, which relies on ascending thresholds: with 0, 100 and 1000, the value 250
  // takes the strip of 100.
  for (const RangeStrip& s : strips_) {
    if (static_cast<uint32_t>(s.threshold) <= static_cast<uint32_t>(value_)) current_ = s.picture;
  }

  for (int i = 0; i < digitCount_; ++i) {
    Entity* digit = GetDigit(i);
    if (digit == nullptr) continue;
    int32_t d = digits_[i];
    const PictureRef* g = nullptr;
    PictureRef p;
    if (d >= 0 && d <= 9) {
      p = DigitPicture(d);
      g = &p;
    } else {
      g = Glyph(d);  // none: the entity keeps its picture
    }
    if (g != nullptr) AnimEntity::SetPictureSource(*digit, g->pictureId, g->sourceX, g->sourceY, g->width, g->height, kNoColour);
    // Under a hidden anchor the digit is not shown now; its binding only records that it counts as
    // visible.
    if (anchor->IsVisible()) {
      digit->Show();
    } else {
      anchor->SetBindingFlags(digit->GetId(), kBindWasVisible);
    }
  }

  int hidden = 0;
  // Place 0 is spared unless kDigitsHideZero is set. With four places, a value of 0 then leaves
  // one digit, or none with the flag; 42 in five places hides three.
  const int last = (flags_ & kDigitsHideZero) ? 0 : 1;
  if (flags_ & kDigitsHideLeadingZeros) {
    for (int i = digitCount_ - 1; i >= last; --i) {
      if (digits_[i] > 0) break;
      // The mark stays in digits_, so a Refresh without a new Split hides the same places again:
      // -1 is not above 0 and has no glyph.
      digits_[i] = -1;
      ++hidden;
      if (Entity* digit = GetDigit(i)) {
        // Otherwise the binding would still record the hidden zero as visible and could bring it
        // back with the anchor.
        anchor->ClearBindingFlags(digit->GetId(), kBindWasVisible);
        digit->Hide();
      }
    }
  }
  shown_ = digitCount_ - hidden;
  Layout(*anchor);
  anchor->Refresh();
}

// Places the digits from the units leftwards. The anchor's angle is set to 0 meanwhile so that
// plain horizontal offsets hold; restoring it at the end turns the parts along through kBindAngle.
void NumberDisplay::Layout(Entity& anchor) {
  const double angle = anchor.GetAngle();
  anchor.SetAngle(0.0);
  const int pitch = digitWidth_ + spacing_;
  const int ax = anchor.GetX();
  const int ay = anchor.GetY();
  int x;
  if (flags_ & kDigitsFromAnchor) {
    x = ax + pitch * (shown_ - 1) + pitch / 2;
  } else if ((flags_ & kDigitsToAnchor) || shown_ == 1) {
    x = ax;
  } else if (shown_ % 2 == 0) {
    // With a pitch of 20, four digits land at +30, +10, -10 and -30 from the anchor, and three at
    // +20, 0 and -20.
    x = ax + pitch * (shown_ / 2 - 1) + pitch / 2;
  } else {
    x = ax + (shown_ / 2) * pitch;
  }
  // Kept for the unit picture, since the loop below moves x on to the left.
  const int unitsX = x;
  for (int i = 0; i < shown_; ++i) {
    if (Entity* digit = GetDigit(i)) digit->MoveTo(x, ay);
    x -= pitch;
  }
  if (Entity* unit = (flags_ & kDigitsWithUnit) ? GetUnitEntity() : nullptr) {
    int gap = unitGap_ == -1 ? spacing_ : unitGap_;
    // Half of both widths plus the gap separates the centres: a digit of 20, a unit of 30 and a
    // gap of 4 give 29.
    unit->MoveTo(unitsX + gap + (unit->GetWidth() + digitWidth_) / 2, ay);
  }
  if (Entity* sign = (flags_ & kDigitsWithSign) ? GetSignEntity() : nullptr) {
    int gap = signGap_ == -1 ? spacing_ : signGap_;
    sign->MoveTo(x + digitWidth_ - gap - sign->GetWidth(), ay);
  }
  anchor.SetAngle(angle);
}

// Stacks the digits on the anchor; they spread out again only when Refresh runs Layout.
void NumberDisplay::SetDigitLayout(int width, int height, int spacing) {
  digitWidth_ = width;
  digitHeight_ = height;
  spacing_ = spacing;
  Entity* anchor = GetAnchor();
  if (anchor == nullptr) return;
  for (int i = 0; i < kMaxDigits; ++i) {
    if (Entity* digit = GetDigit(i)) {
      digit->SetSize(width, height);
      digit->MoveTo(anchor->GetX(), anchor->GetY());
    }
  }
}

void NumberDisplay::AddRangeStrip(int32_t threshold, const PictureRef& strip) {
  if (!created_) return;
  // Finds the insertion point that keeps the thresholds ascending, as the search in Refresh needs.
  auto it = std::find_if(strips_.begin(), strips_.end(), [&](const RangeStrip& s) { return s.threshold >= threshold; });
  if (it != strips_.end() && it->threshold == threshold) {
    it->picture = strip;
    return;
  }
  // Tested before the insert, which invalidates the iterator.
  bool atEnd = it == strips_.end();
  strips_.insert(it, RangeStrip{threshold, strip});
  if (atEnd) Refresh();
}

void NumberDisplay::AddGlyph(std::string_view character, const PictureRef& picture) {
  if (character.empty()) return;
  auto b0 = static_cast<unsigned char>(character[0]);
  // Must match the key built in DrawText: the bytes B0 A1 give 0xB0A1 + 0x8000 = 0x130A1.
  int32_t key = character.size() >= 2 && platform::IsGbkLeadByte(b0)
                    ? b0 * 256 + static_cast<unsigned char>(character[1])
                    : b0;
  glyphs_[key + kGlyphBase] = picture;
}

uint32_t NumberDisplay::AnimateTo(int32_t target, int step, int interval, uint32_t code, MessageData data,
                                  uint32_t owner) {
  Entity* anchor = GetAnchor();
  if (anchor == nullptr) return 0;
  // Ends a count already running on the anchor, so that two do not pull at the value.
  core->CancelEntityApplies(anchor->GetId(), kApplyLevel, 0);
  ActionRecord action;
  InitActionRecord(action, interval != 0 ? static_cast<uint32_t>(interval) : core->GetFrameInterval(), code,
                   std::move(data), owner);
  action.Word(1) = target;
  // The magnitude is taken in 64 bits and capped, because the absolute value of INT32_MIN does not
  // fit in 32 bits.
  action.Word(2) = step == 0 ? 1 : static_cast<int32_t>(std::min<int64_t>(std::llabs(step), INT32_MAX));
  return core->AddApplyFromAction(anchor->GetId(), std::move(action), &NumberDisplay::AnimateStep, eventId_, 0, 0,
                                  kApplyLevel);
}

// Finds the display anew through the entity's control record on each call, so the action holds no
// pointer to it. Returns 0 while more than a step remains, and 1 at the target or without a
// display. From 0 to 10 by 4 it shows 4, 8 and 10. The 64-bit operands keep the distance from
// overflowing.
int NumberDisplay::AnimateStep(Entity* target, ActionRecord& action, EngineCore& world, uint32_t /*now*/) {
  ControlRecord* record = target != nullptr ? world.GetControl(target->GetControlId()) : nullptr;
  auto* display = record != nullptr ? dynamic_cast<NumberDisplay*>(record->owner) : nullptr;
  if (display == nullptr) return 1;
  const int64_t goal = action.Word(1);
  const int64_t step = action.Word(2);
  const int64_t value = display->value_;
  if (std::llabs(goal - value) > step) {
    display->ShowValue(static_cast<int32_t>(goal > value ? value + step : value - step));
    return 0;
  }
  display->ShowValue(static_cast<int32_t>(goal));
  return 1;
}

void NumberDisplay::DrawText(Entity& canvas, int x, int y, std::string_view text, int flags) {
  struct Char {
    PictureRef picture;
    bool wide;
  };
  // Collected before drawing, because centring needs the character count. A character without a
  // glyph keeps an empty picture: nothing is drawn, but its place stays free.
  std::vector<Char> chars;
  for (size_t i = 0; i < text.size();) {
    auto b0 = static_cast<unsigned char>(text[i]);
    if (platform::IsGbkLeadByte(b0) && i + 1 < text.size()) {
      const PictureRef* g = Glyph(b0 * 256 + static_cast<unsigned char>(text[i + 1]) + kGlyphBase);
      chars.push_back({g != nullptr ? *g : PictureRef{}, true});
      i += 2;
      continue;
    }
    if (b0 >= '0' && b0 <= '9') {
      chars.push_back({DigitPicture(b0 - '0'), false});
    } else {
      const PictureRef* g = Glyph(b0 + kGlyphBase);
      chars.push_back({g != nullptr ? *g : PictureRef{}, false});
    }
    ++i;
  }
  const int pitch = digitWidth_ + spacing_;
  const bool centred = (flags & kTextCentred) != 0;
  if (centred) {
    const int n = static_cast<int>(chars.size());
    // Moves x from the middle to the centre of the first character: four characters at a pitch of
    // 20 start 30 to the left.
    x -= n % 2 == 0 ? pitch * (n / 2 - 1) + pitch / 2 : (n / 2) * pitch;
  }
  for (const Char& c : chars) {
    const bool wide = c.wide && (flags & kTextWideDoubles);
    const int w = wide ? 2 * digitWidth_ : digitWidth_;
    if (c.picture.pictureId != 0) {
      if (centred) {
        CanvasEntity::DrawImageCentered(canvas, x, y, c.picture, w, digitHeight_, 0.0, 1.0, kNoColour);
      } else {
        CanvasEntity::DrawImage(canvas, x, y, c.picture, w, digitHeight_, 0.0, 1.0, kNoColour);
      }
    }
    x += w + spacing_;
  }
}
