#pragma once
// The status window of the platform: a small dialog on the UI thread with the
// status text and the wait bar over the skin's background. The communication
// thread drives it through QtWaitDialogSink, whose calls are posted to the
// UI thread and run even while that thread waits in BlockingWait.

#include <string>

#include <QDialog>
#include <QPixmap>

#include "client/comm_thread.h"

class QLabel;
class WaitBar;

class CommWaitDialog : public QDialog {
 public:
  static constexpr int kBarPeriodMs = 200;

  // Hidden at first; takes the skin of `savedSkinIniPath` (may be empty).
  explicit CommWaitDialog(const std::string& savedSkinIniPath, QWidget* parent = nullptr);

  void ShowStatus(const QString& text);
  void HideStatus();
  // The frame's skin change: the background and the bar's colours anew.
  void OnSkinChanged(const std::string& skinIniPath);

  QString StatusText() const;
  WaitBar& Bar() const { return *bar_; }
  bool HasBackgroundBitmap() const { return !background_.isNull(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QLabel* text_;
  WaitBar* bar_;
  QPixmap background_;
};

// The communication thread's side: each call is queued for the dialog.
class QtWaitDialogSink : public WaitDialogSink {
 public:
  explicit QtWaitDialogSink(CommWaitDialog& dialog) : dialog_(dialog) {}
  void ShowStatus(const std::string& text) override;
  void HideStatus() override;

 private:
  CommWaitDialog& dialog_;
};
