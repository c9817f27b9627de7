#pragma once
// The sliding popup: a small window over the desktop that rises from the
// work area's baseline, stays for its hold time and sinks away, painted with
// a gradient (its upper half plain colour B, the lower half fading to colour
// A). It never takes the focus. PlayerRequestPopup asks the user to agree to
// or refuse another user's request and posts the answer to its owner.

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "client/gradient_painter.h"
#include "client/popup_slide.h"
#include "platform/message.h"

class GameClientApp;
class HyperlinkStatic;
class QLabel;

constexpr uint32_t UM_REQUEST_ANSWER = 0x867A;

class PopupNotifyDialog : public QDialog {
 public:
  static constexpr int kWidth = 240;
  static constexpr int kHeight = 120;
  static constexpr int kHoldMs = 3000;

  // Placed at the work area's right, 10 pixels further left for each popup open.
  explicit PopupNotifyDialog(QWidget* parent = nullptr);
  ~PopupNotifyDialog() override;

  void SetColors(ColorRef a, ColorRef b);
  void SetLeft(int x) { left_ = x; }
  void SetSize(int width, int height);
  // Subtracted from the work area's bottom.
  void SetBaselineCorrection(int pixels) { baselineCorrection_ = pixels; }
  void SetHoldSeconds(int seconds) { holdMs_ = seconds * 1000; }
  int Left() const { return left_; }

  // Rises from the baseline; `giveBack` gets the foreground back.
  void Show(QWidget* giveBack);
  // Stops the hold and sinks away.
  void StartClose();
  const PopupSlide* Slide() const { return slide_.get(); }

 protected:
  virtual void OnSinking() {}
  virtual void OnHalfRisen() {}
  virtual void OnRisen() {}
  virtual void OnHalfSunk() {}
  void paintEvent(QPaintEvent* event) override;

 private:
  void Step();

  ColorRef colorA_ = 0xFFFFFF;
  ColorRef colorB_ = 0;
  QRect workArea_;
  int left_;
  int width_ = kWidth;
  int height_ = kHeight;
  int holdMs_ = kHoldMs;
  int baselineCorrection_ = 0;
  GradientPainter gradient_;
  std::unique_ptr<PopupSlide> slide_;
  QTimer slideTimer_;
  QTimer holdTimer_;
};

class PlayerRequestPopup : public PopupNotifyDialog {
 public:
  // The answer goes to `owner` as UM_REQUEST_ANSWER (user id, 1 agree / 0 refuse).
  PlayerRequestPopup(GameClientApp& app, platform::TargetHandle owner, int32_t userId, QWidget* parent = nullptr);

  HyperlinkStatic& AgreeLink() const { return *agree_; }
  HyperlinkStatic& RefuseLink() const { return *refuse_; }
  QString NameText() const;
  bool ShowsDefaultPortrait() const { return defaultPortrait_; }
  void Answer(bool agree);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  platform::TargetHandle owner_;
  int32_t userId_;
  QLabel* portrait_;
  HyperlinkStatic* name_;
  HyperlinkStatic* agree_;
  HyperlinkStatic* refuse_;
  bool defaultPortrait_ = false;
  bool answered_ = false;
};
