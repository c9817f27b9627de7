/*
 * Turns timer ticks into a top edge that moves between the baseline and the full height, clamped
 * at both ends. The hook flags and the popup count are shared by the whole process, not kept per
 * popup.
 */
#include "client/popup_slide.h"

namespace {

bool g_halfRisenCalled = false;
bool g_sinkingCalled = false;
bool g_halfSunkCalled = false;
int g_openPopups = 0;

// True the first time in the process.
bool Once(bool& called) {
  if (called) return false;
  called = true;
  return true;
}

}  // namespace

PopupSlide::PopupSlide(int baseline, int height) : baseline_(baseline), height_(height), top_(baseline) {}

PopupSlide::Step PopupSlide::Advance() {
  Step step;
  if (rising_) {
    top_ -= kStepPixels;
    if (top_ <= baseline_ - height_) {
      top_ = baseline_ - height_;
      step.risen = true;
    }
    // Comparing products avoids rounding. At height 100, halfRisen comes at 50 shown pixels,
    // sinking at 65 and halfSunk at 50 again.
    if (ShownHeight() * 2 >= height_) step.halfRisen = Once(g_halfRisenCalled);
    return step;
  }
  top_ += kStepPixels;
  if (top_ >= baseline_) {
    top_ = baseline_;
    step.gone = true;
  }
  if (ShownHeight() * 3 <= height_ * 2) step.sinking = Once(g_sinkingCalled);
  if (ShownHeight() * 2 <= height_) step.halfSunk = Once(g_halfSunkCalled);
  return step;
}

void PopupSlide::ForgetHooks() { g_halfRisenCalled = g_sinkingCalled = g_halfSunkCalled = false; }

int OpenPopupCount() { return g_openPopups; }
void AddOpenPopup(int delta) { g_openPopups += delta; }
