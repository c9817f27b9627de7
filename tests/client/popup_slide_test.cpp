/*
 * Steps a PopupSlide through its rise and its sinking and counts how often each hook flag comes
 * up. Spent hooks are remembered across slides, so ForgetHooks has to run first or an earlier
 * slide could have used them up.
 */
#include "client/popup_slide.h"

#include <gtest/gtest.h>

namespace {

TEST(PopupSlideTest, RisesHoldsSinksAndCallsEachHookOncePerProcess) {
  PopupSlide::ForgetHooks();
  // With steps of 5, 23 of them make 115 and the 24th covers just the last 3, so the top ends at
  // 700 - 118 = 582 without overshooting.
  PopupSlide slide(700, 118);  // not a multiple of the step
  int steps = 0, halfRisen = 0;
  PopupSlide::Step step;
  do {
    step = slide.Advance();
    ++steps;
    halfRisen += step.halfRisen;
    EXPECT_GE(slide.Top(), 700 - 118);
  } while (!step.risen);
  EXPECT_EQ(steps, 24);
  EXPECT_EQ(slide.Top(), 582);
  EXPECT_EQ(halfRisen, 1);

  slide.StartSinking();
  int sinking = 0, halfSunk = 0, sinkSteps = 0;
  int sinkingAt = -1, halfSunkAt = -1;
  do {
    step = slide.Advance();
    ++sinkSteps;
    if (step.sinking) sinkingAt = slide.ShownHeight();
    if (step.halfSunk) halfSunkAt = slide.ShownHeight();
    sinking += step.sinking;
    halfSunk += step.halfSunk;
  } while (!step.gone);
  EXPECT_EQ(slide.ShownHeight(), 0);
  EXPECT_EQ(sinking, 1);
  EXPECT_EQ(halfSunk, 1);
  // Multiplied out to avoid rounding: sinking is reported with at most 78 of 118 pixels still
  // showing, halfSunk with at most 59.
  EXPECT_LE(sinkingAt * 3, 118 * 2);
  EXPECT_LE(halfSunkAt * 2, 118);

  // A second popup of the same process calls none of them again.
  PopupSlide second(700, 120);
  second.StartSinking();
  for (int i = 0; i < 3; ++i) second.Advance();
  PopupSlide third(700, 120);
  bool any = false;
  for (int i = 0; i < 24; ++i) any |= third.Advance().halfRisen;
  EXPECT_FALSE(any);
}

}  // namespace
