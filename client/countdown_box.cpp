/*
 * Computes a message box's rules, countdown and geometry without drawing. The layout starts from a
 * fixed template, is stretched by the extra sizes, and is then recentred if only OK is shown.
 */
#include "client/countdown_box.h"

#include <algorithm>

BoxTypeRule BoxTypeRuleOf(int type) {
  switch (type) {
    case 0: return {BoxIcon::kInformation, false};
    case 16: return {BoxIcon::kStop, false};
    case 33: return {BoxIcon::kQuestion, true};
    case 48: return {BoxIcon::kExclamation, false};
    case 65: return {BoxIcon::kInformation, true};
    default: return {BoxIcon::kNone, true};
  }
}

std::optional<int> BoxCountdown::Tick() {
  --seconds_;
  if (seconds_ > 0) return std::nullopt;
  // Starting from 3, the third call gives the result; the reset to zero makes further calls repeat
  // it.
  seconds_ = 0;
  return cancelEnabled_ ? kBoxCancel : kBoxOk;
}

BoxLayout TemplateBoxLayout() {
  BoxLayout layout;
  layout.dialog = {0, 0, 290, 118};
  layout.icon = {14, 14, 46, 46};
  layout.text = {60, 14, 276, 64};
  layout.cancel = {60, 82, 135, 105};
  layout.ok = {146, 82, 221, 105};
  layout.countdown = {240, 85, 276, 101};
  return layout;
}

int MeasuredExtraHeight(const CountdownBoxSettings& settings, int neededTextHeight) {
  // Extra width alone also turns measuring off and returns 0. Otherwise the template text is 50
  // high, so a needed 80 gives 30 and a needed 40 gives 0.
  if (settings.extraHeight != 0 || settings.extraWidth != 0) return settings.extraHeight;
  return std::max(neededTextHeight - TemplateBoxLayout().text.Height(), 0);
}

BoxLayout LayOutBox(int extraHeight, int extraWidth, bool okOnly) {
  BoxLayout l = TemplateBoxLayout();
  if (extraHeight != 0) {
    l.dialog.bottom += extraHeight;
    l.text.bottom += extraHeight;
    for (platform::Rect* r : {&l.ok, &l.cancel, &l.countdown}) platform::OffsetRect(r, 0, extraHeight);
  }
  if (extraWidth != 0) {
    l.dialog.right += extraWidth;
    l.text.right += extraWidth;
    for (platform::Rect* r : {&l.ok, &l.cancel, &l.countdown}) platform::OffsetRect(r, extraWidth, 0);
  }
  if (okOnly) {
    l.cancelShown = false;
    const int width = l.ok.Width();
    // Runs after the widening, so it centres in the final width: unstretched, (290 - 75) / 2 puts
    // OK at 107 to 182.
    l.ok.left = (l.dialog.Width() - width) / 2;
    l.ok.right = l.ok.left + width;
  }
  return l;
}
