#pragma once
// The six stripe colours of the wait bar: a peak that fades towards the
// background on both sides, rotated one stripe per tick so the peak runs
// along the bar.

#include <array>

#include "client/text_helpers.h"
#include "platform/rect.h"

class WaitBarStripes {
 public:
  static constexpr int kCount = 6;
  static constexpr int kPeak = 3;

  // Stripe kPeak is the peak; each neighbour is one step fainter, clamped at
  // the background; the step is a third of the distance, rounded half away
  // from zero, per channel.
  void SetColors(ColorRef peak, ColorRef background);
  // Towards the higher index: the last colour moves to the first place; else
  // the first to the last.
  void Rotate(bool towardsHigherIndex = true);

  const std::array<ColorRef, kCount>& Colors() const { return stripes_; }
  ColorRef Background() const { return background_; }

  // Stripe i of a bar's client rectangle: side by side (or stacked), each
  // right / 6 (bottom / 6) wide, the last one reaching the edge.
  static platform::Rect StripeRect(const platform::Rect& client, int index, bool sideBySide = true);

 private:
  std::array<ColorRef, kCount> stripes_{};
  ColorRef background_ = 0xFFFFFF;
};
