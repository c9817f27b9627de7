#pragma once
// The sliding popup's motion: it rises from a baseline 5 pixels a step, stays
// for its hold time, then sinks 5 pixels a step and goes. The four hooks of
// the popup come at their heights, each at most once in the process.

class PopupSlide {
 public:
  static constexpr int kStepPixels = 5;
  static constexpr int kStepMs = 20;

  struct Step {
    bool risen = false;  // the hold begins
    bool gone = false;   // sunk below the baseline: the popup goes
    bool halfRisen = false;
    bool sinking = false;  // down to two thirds
    bool halfSunk = false;
  };

  PopupSlide(int baseline, int height);
  // One step of the slide timer.
  Step Advance();
  // The hold is over or the popup was answered.
  void StartSinking() { rising_ = false; }

  bool IsRising() const { return rising_; }
  int Top() const { return top_; }
  int Bottom() const { return baseline_; }
  int ShownHeight() const { return baseline_ - top_; }

  // The hooks' once-per-process memory (tests start afresh).
  static void ForgetHooks();

 private:
  int baseline_;
  int height_;
  int top_;
  bool rising_ = true;
};

// Popups open now, for the left edge of the next one.
int OpenPopupCount();
void AddOpenPopup(int delta);
