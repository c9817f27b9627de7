#pragma once
// The client's own boxes on template 143: the modal CountdownMessageBox,
// which answers by itself when its countdown runs out, and the modeless
// CountdownNoticeBox, which may carry a link and closes the main window when
// it goes away. Enter and Space answer OK whichever button has the focus.

#include <functional>
#include <string>

#include <QDialog>
#include <QTimer>

#include "client/countdown_box.h"

class QLabel;
class QPushButton;

class CountdownBox : public QDialog {
 public:
  CountdownBox(const CountdownBoxSettings& settings, const QString& caption, QWidget* parent);

  int SecondsLeft() const { return countdown_.SecondsLeft(); }
  // The box's text (GBK).
  const std::string& Text() const { return settings_.text; }
  bool IsCancelEnabled() const { return rule_.cancelEnabled; }
  BoxIcon Icon() const { return rule_.icon; }
  QPushButton& OkButton() const { return *ok_; }
  QPushButton& CancelButton() const { return *cancel_; }
  // Escape: a Cancel where Cancel is allowed, else nothing.
  void reject() override;

 protected:
  // The box's answer, kBoxOk or kBoxCancel, given once.
  virtual void Answer(int result) = 0;
  void Respond(int result);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  const CountdownBoxSettings settings_;

 private:
  void Tick();
  void LayOut();

  BoxTypeRule rule_;
  BoxCountdown countdown_;
  bool answered_ = false;
  QTimer timer_;
  QLabel* icon_;
  QLabel* text_;
  QLabel* seconds_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

class CountdownMessageBox : public CountdownBox {
 public:
  using CountdownBox::CountdownBox;
  // Modal; kBoxOk or kBoxCancel.
  int Run();

 protected:
  void Answer(int result) override { done(result); }
};

class CountdownNoticeBox : public CountdownBox {
 public:
  // Opens a notice's link, signed when asked.
  using LinkOpener = std::function<void(const std::string& link, bool sign)>;

  // Deletes itself once answered; then, however it went, `whenGone` runs
  // (the application closes its main window there).
  CountdownNoticeBox(const CountdownBoxSettings& settings, const QString& caption, QWidget* mainWindow,
                     LinkOpener openLink, std::function<void()> whenGone);
  ~CountdownNoticeBox() override;

 protected:
  void Answer(int result) override;

 private:
  LinkOpener openLink_;
  std::function<void()> whenGone_;
};
