#pragma once
// A number in a picture font: up to 30 digit pictures bound to one anchor
// entity, centred on it or aligned to it, with optional leading-zero hiding,
// a unit picture behind and a sign picture in front, digit strips that change
// from value thresholds on, counting towards a target over time, and text in
// the same font drawn onto a canvas.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/apply.h"
#include "engine/core/picture_ref.h"
#include "engine/ui/engine_control.h"

constexpr int kMaxDigits = 30;
using DigitArray = std::array<int32_t, kMaxDigits>;  // least significant first; -1 = hidden
// Fills the digits from the value; the display's flags are passed along.
using DigitSplitter = std::function<void(int32_t value, DigitArray& digits, int flags)>;

enum NumberDisplayFlags : int {
  kDigitsHideLeadingZeros = 0x1,
  kDigitsHideZero = 0x2,      // with 0x1: a value of 0 shows no digit
  kDigitsFromAnchor = 0x10,   // starts at the anchor and grows to the right
  kDigitsToAnchor = 0x20,     // the units digit on the anchor
  kDigitsWithUnit = 0x100,    // unit picture behind the number
  kDigitsWithSign = 0x200,    // sign picture in front of the number
};

// Text drawing flags.
enum NumberTextFlags : int {
  kTextCentred = 0x2,
  kTextWideDoubles = 0x4,  // a two-byte character is twice as wide
};

// All 30 entries 0, then the decimal digits of the value taken as unsigned
// (at least one).
void SplitDecimalDigits(int32_t value, DigitArray& digits);

class NumberDisplay : public EngineControl {
 public:
  // The anchor "时钟" (0 x 0, off screen, layer 4), which the display dies
  // with, and the display's own event id for its counting.
  void OnAttached() override;

  // A digit width of 0 takes a tenth of the strip's width and its height.
  // A null splitter means SplitDecimalDigits.
  virtual void Create(const PictureRef& strip, int digitCount, int digitWidth, int digitHeight, int spacing,
                      int flags, DigitSplitter splitter = nullptr);
  // Picks the strip for the value, sets the digit pictures and lays them out.
  virtual void Refresh();
  // Adds the step, unless the value is 0 and the step negative.
  virtual void StepValue();

  // Stops a running count first.
  void SetValue(int32_t value);
  void ShowValue(int32_t value);
  int32_t GetValue() const { return value_; }
  void SetStep(int32_t step) { step_ = step; }
  // Counts towards the target by |step| (0 counts as 1) every interval (0 =
  // the world's frame interval); the completion message follows the last step.
  uint32_t AnimateTo(int32_t target, int step, int interval, uint32_t code, MessageData data, uint32_t owner);
  void SetDigitLayout(int width, int height, int spacing);
  // Used until the next Refresh picks a strip again.
  void SetDigitStrip(const PictureRef& strip) { current_ = strip; }
  // Only after Create; an equal threshold gets the new picture.
  void AddRangeStrip(int32_t threshold, const PictureRef& strip);
  // One GBK character (one or two bytes) drawn with the picture.
  void AddGlyph(std::string_view character, const PictureRef& picture);
  // -1: the spacing.
  void SetUnitGap(int gap) { unitGap_ = gap; }
  void SetSignGap(int gap) { signGap_ = gap; }
  void DrawText(Entity& canvas, int x, int y, std::string_view text, int flags);

  Entity* GetAnchor() const { return GetBoundEntity(); }
  Entity* GetDigit(int index) const;
  Entity* GetUnitEntity() const { return Lookup(unitId_); }
  Entity* GetSignEntity() const { return Lookup(signId_); }
  const DigitArray& GetDigits() const { return digits_; }
  const PictureRef& GetCurrentStrip() const { return current_; }
  int GetShownCount() const { return shown_; }

 private:
  struct RangeStrip {
    int32_t threshold;
    PictureRef picture;
  };
  static int AnimateStep(Entity* target, ActionRecord& action, EngineCore& world, uint32_t now);
  Entity* Lookup(uint32_t id) const;
  Entity* MakePart(const char* name, int x, int y, const PictureRef& picture);
  PictureRef DigitPicture(int digit) const;
  const PictureRef* Glyph(int32_t key) const;
  void Split();
  void Layout(Entity& anchor);

  std::vector<RangeStrip> strips_;
  std::map<int32_t, PictureRef> glyphs_;
  uint32_t eventId_ = 0;
  int32_t step_ = 0;
  int32_t value_ = 0;
  int created_ = 0;
  int digitCount_ = 0;
  int digitWidth_ = 0;
  int digitHeight_ = 0;
  int spacing_ = 0;
  PictureRef current_;
  int unitGap_ = -1;
  int signGap_ = -1;
  int flags_ = 0;
  int shown_ = 0;
  // Entities are kept as ids: the anchor's destruction takes them along.
  std::array<uint32_t, kMaxDigits> digitIds_{};
  uint32_t signId_ = 0;
  uint32_t unitId_ = 0;
  DigitArray digits_{};
  DigitSplitter splitter_;
};
