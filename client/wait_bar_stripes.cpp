/*
 * Computes the wait bar's stripe colours, moves them along, and places each stripe's rectangle.
 * SetColors rewrites every stripe, which also undoes earlier rotation; Rotate then only shifts the
 * colours while the rectangles stay put.
 */
#include "client/wait_bar_stripes.h"

#include <algorithm>
#include <cmath>

namespace {

int Channel(ColorRef c, int i) { return static_cast<int>((c >> (i * 8)) & 0xFF); }

}  // namespace

void WaitBarStripes::SetColors(ColorRef peak, ColorRef background) {
  background_ = background;
  int steps[3];
  for (int c = 0; c < 3; ++c) {
    steps[c] = static_cast<int>(std::round((Channel(peak, c) - Channel(background, c)) / double(kPeak)));
  }
  const auto fade = [&](ColorRef x) {
    ColorRef out = 0;
    for (int c = 0; c < 3; ++c) {
      const int b = Channel(background, c);
      int v = Channel(x, c) - steps[c];
      // A rounded step can overshoot the background, so the channel is held there. The step's sign
      // tells which side counts as past it.
      if ((steps[c] >= 0 && v < b) || (steps[c] < 0 && v > b)) v = b;
      out |= static_cast<ColorRef>(v & 0xFF) << (c * 8);
    }
    return out;
  };
  stripes_[kPeak] = peak;
  // Both loops work outwards from the peak, since each stripe is faded from its inner neighbour.
  for (int i = kPeak - 1; i >= 0; --i) stripes_[i] = fade(stripes_[i + 1]);
  for (int i = kPeak + 1; i < kCount; ++i) stripes_[i] = fade(stripes_[i - 1]);
}

void WaitBarStripes::Rotate(bool towardsHigherIndex) {
  if (towardsHigherIndex) {
    // The last colour wraps round to index 0.
    std::rotate(stripes_.rbegin(), stripes_.rbegin() + 1, stripes_.rend());
  } else {
    std::rotate(stripes_.begin(), stripes_.begin() + 1, stripes_.end());
  }
}

platform::Rect WaitBarStripes::StripeRect(const platform::Rect& client, int index, bool sideBySide) {
  platform::Rect r = client;
  if (sideBySide) {
    const int w = client.right / kCount;
    r.left = client.left + index * w;
    // The last stripe takes the division's remainder.
    r.right = index == kCount - 1 ? client.right : r.left + w;
  } else {
    const int h = client.bottom / kCount;
    r.top = client.top + index * h;
    r.bottom = index == kCount - 1 ? client.bottom : r.top + h;
  }
  return r;
}
