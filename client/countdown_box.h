#pragma once
// The rules of the client's own message boxes and notices: what a box type
// shows and allows, the countdown that answers by itself, and the layout of
// the box's template grown to its text. The Qt boxes are views over these.

#include <cstdint>
#include <optional>

#include "client/table_frame.h"
#include "platform/rect.h"

enum class BoxIcon { kNone, kInformation, kStop, kQuestion, kExclamation };

struct BoxTypeRule {
  BoxIcon icon;
  bool cancelEnabled;
};
// 0 information, 16 stop, 48 exclamation: Cancel disabled; 33 question, 65
// information and any other type (no icon): Cancel enabled.
BoxTypeRule BoxTypeRuleOf(int type);

constexpr int kBoxOk = 1;
constexpr int kBoxCancel = 2;

// What the caller asks of a box: its text, captions, seconds, type, sizes
// and, for a notice, the link OK opens.
using CountdownBoxSettings = TableNotice;

// The boxes as the application shows them over its main window: the modal
// box answers kBoxOk or kBoxCancel and writes back the seconds it had left;
// the notice closes the main window when it goes away.
class ClientBoxes {
 public:
  virtual ~ClientBoxes() = default;
  virtual int MessageBoxCountdown(CountdownBoxSettings& settings) = 0;
  virtual void ShowNotice(const CountdownBoxSettings& settings) = 0;
};

// A notice counts down from the caller's seconds when they are above 0,
// else from its own 10.
constexpr uint32_t kNoticeDefaultSeconds = 10;
constexpr uint32_t NoticeSeconds(uint32_t seconds) { return seconds > 0 ? seconds : kNoticeDefaultSeconds; }

// The countdown: one tick a second; when it runs out the box answers Cancel
// where Cancel is allowed, else OK.
class BoxCountdown {
 public:
  BoxCountdown(int seconds, bool cancelEnabled) : seconds_(seconds), cancelEnabled_(cancelEnabled) {}
  // The answer once the seconds have run out, else nothing.
  std::optional<int> Tick();
  int SecondsLeft() const { return seconds_; }

 private:
  int seconds_;
  bool cancelEnabled_;
};

// Template 143 in pixels, and the same grown by the box's operations.
struct BoxLayout {
  platform::Rect dialog;  // the client area
  platform::Rect icon;
  platform::Rect text;
  platform::Rect ok;
  platform::Rect cancel;
  platform::Rect countdown;
  bool cancelShown = true;
};
BoxLayout TemplateBoxLayout();

// The text is measured only when the caller gave neither extra size: the
// height it needs beyond the text item's becomes the extra height.
int MeasuredExtraHeight(const CountdownBoxSettings& settings, int neededTextHeight);

// Grows the height, then the width, then centres OK alone when OK-only.
BoxLayout LayOutBox(int extraHeight, int extraWidth, bool okOnly);
