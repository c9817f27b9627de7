#include "client/screen_metrics.h"

#include <algorithm>
#include <cstdint>

namespace {

// UI thread only, as the window system is. The kept "factor" is the
// resolution itself, so that the scaling is exact integer arithmetic.
LogicalDpiSource dpiSource;
int64_t dpis[2] = {0, 0};

int Scale(ScreenAxis axis, int n) {
  int64_t& dpi = dpis[static_cast<int>(axis)];
  if (dpi == 0) dpi = dpiSource ? dpiSource(axis) : 96;
  const int64_t scaled = n * dpi / 96;  // C++ division truncates toward zero
  return static_cast<int>(std::clamp<int64_t>(scaled, INT32_MIN, INT32_MAX));
}

}  // namespace

void SetLogicalDpiSource(LogicalDpiSource source) {
  dpiSource = std::move(source);
  dpis[0] = dpis[1] = 0;
}

int DpiScaleX(int n) { return Scale(ScreenAxis::kHorizontal, n); }
int DpiScaleY(int n) { return Scale(ScreenAxis::kVertical, n); }
