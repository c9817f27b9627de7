/*
 * Checks the countdown message box by its plain values: the rule chosen for a box type, the
 * second-by-second countdown and the layout arithmetic. The rule's cancel flag is fed into the
 * countdown, so one table of types covers both. Layout results are compared with the template's
 * own rectangles rather than with fixed pixel numbers.
 */
#include "client/countdown_box.h"

#include <gtest/gtest.h>

namespace {

TEST(CountdownBoxTest, EachTypeHasItsIconCancelRuleAndCountdownAnswer) {
  struct Case {
    int type;
    BoxIcon icon;
    bool cancel;
    int answerWhenRunOut;
  };
  // Types are matched as whole values, not as separate icon and button bits: 65 gives the
  // information icon, while 64 alone gives none and still enables Cancel.
  const Case cases[] = {
      {0, BoxIcon::kInformation, false, kBoxOk},   {16, BoxIcon::kStop, false, kBoxOk},
      {33, BoxIcon::kQuestion, true, kBoxCancel},  {48, BoxIcon::kExclamation, false, kBoxOk},
      {65, BoxIcon::kInformation, true, kBoxCancel}, {1, BoxIcon::kNone, true, kBoxCancel},
      {64, BoxIcon::kNone, true, kBoxCancel},
  };
  for (const Case& c : cases) {
    const BoxTypeRule rule = BoxTypeRuleOf(c.type);
    EXPECT_EQ(rule.icon, c.icon) << c.type;
    EXPECT_EQ(rule.cancelEnabled, c.cancel) << c.type;
    BoxCountdown countdown(5, rule.cancelEnabled);
    // Five seconds take five ticks: four leave 4, 3, 2 and 1 without an answer, and the fifth
    // answers.
    for (int i = 4; i >= 1; --i) {
      EXPECT_FALSE(countdown.Tick().has_value());
      EXPECT_EQ(countdown.SecondsLeft(), i);
    }
    EXPECT_EQ(countdown.Tick(), c.answerWhenRunOut) << c.type;
  }
}

TEST(CountdownBoxTest, TheTextIsMeasuredOnlyWithoutCallerSizes) {
  const int item = TemplateBoxLayout().text.Height();
  CountdownBoxSettings settings;
  // Three more lines of 14 pixels than the item holds.
  EXPECT_EQ(MeasuredExtraHeight(settings, item + 42), 42);
  EXPECT_EQ(MeasuredExtraHeight(settings, item - 10), 0);
  settings.extraHeight = 16;
  EXPECT_EQ(MeasuredExtraHeight(settings, item + 42), 16);
  // One nonzero caller size is enough to turn measuring off: with only a width of 30, the extra
  // height stays 0.
  settings.extraHeight = 0;
  settings.extraWidth = 30;
  EXPECT_EQ(MeasuredExtraHeight(settings, item + 42), 0);
}

TEST(CountdownBoxTest, GrowingMovesTheButtonsAndOkOnlyCentresOk) {
  const BoxLayout base = TemplateBoxLayout();
  const BoxLayout grown = LayOutBox(20, 30, false);
  EXPECT_EQ(grown.dialog.Height(), base.dialog.Height() + 20);
  EXPECT_EQ(grown.dialog.Width(), base.dialog.Width() + 30);
  EXPECT_EQ(grown.text.Height(), base.text.Height() + 20);
  EXPECT_EQ(grown.text.Width(), base.text.Width() + 30);
  EXPECT_EQ(grown.text.left, base.text.left);
  for (auto [from, to] : {std::pair{base.ok, grown.ok}, {base.cancel, grown.cancel}, {base.countdown, grown.countdown}}) {
    EXPECT_EQ(to.top, from.top + 20);
    EXPECT_EQ(to.left, from.left + 30);
  }
  EXPECT_TRUE(grown.cancelShown);

  const BoxLayout alone = LayOutBox(0, 0, true);
  EXPECT_FALSE(alone.cancelShown);
  EXPECT_NEAR(alone.ok.left + alone.ok.Width() / 2.0, alone.dialog.Width() / 2.0, 1.0);
}

}  // namespace
