/*
 * Shows a status text over a moving bar in a frameless window that stays on top. The bar runs only
 * while the dialog is visible, because the show and hide events start and stop it.
 * QtWaitDialogSink queues its calls to the dialog's thread, so they return before the dialog has
 * changed.
 */
#include "client/qt/comm_wait_dialog.h"

#include <QLabel>
#include <QPainter>

#include "client/qt/gui_fonts.h"
#include "client/qt/wait_bar.h"
#include "client/skin/wait_dialog_skin.h"
#include "platform/qt/qt_text.h"

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 84;

}  // namespace

CommWaitDialog::CommWaitDialog(const std::string& savedSkinIniPath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("142"));
  // Qt does not clear the background with this set, so paintEvent has to cover the whole rectangle
  // in both branches.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(kWidth, kHeight);
  setFont(DefaultGuiFont());
  text_ = new QLabel(this);
  text_->setObjectName(QStringLiteral("1009"));
  text_->setGeometry(16, 12, kWidth - 32, 36);
  text_->setAlignment(Qt::AlignCenter);
  text_->setWordWrap(true);
  bar_ = new WaitBar(this);
  bar_->setObjectName(QStringLiteral("1008"));
  bar_->setGeometry(30, 56, kWidth - 60, 12);
  // Comes last because it sets the colours of bar_, which has to exist by then.
  OnSkinChanged(savedSkinIniPath);
}

void CommWaitDialog::OnSkinChanged(const std::string& skinIniPath) {
  const WaitDialogSkin skin = LoadWaitDialogSkin(skinIniPath);
  // Dropped first, so that a skin without a picture, or one that fails to load, falls back to the
  // plain button colour.
  background_ = QPixmap();
  if (skin.background) background_.load(QString::fromStdString(skin.background->str()));
  bar_->SetColors(skin.barPeak, skin.barBackground);
  update();
}

void CommWaitDialog::ShowStatus(const QString& text) {
  text_->setText(text);
  update();
  show();
  raise();
}

void CommWaitDialog::HideStatus() { hide(); }

QString CommWaitDialog::StatusText() const { return text_->text(); }

void CommWaitDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!background_.isNull()) {
    painter.drawPixmap(rect(), background_);
  } else {
    painter.fillRect(rect(), palette().color(QPalette::Button));
  }
}

void CommWaitDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  bar_->Start(kBarPeriodMs);
}

void CommWaitDialog::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  bar_->Stop();
}

void QtWaitDialogSink::ShowStatus(const std::string& text) {
  // The text is converted before queuing, as the caller's string may be gone when the call runs.
  // With the dialog as context, calls still queued at its destruction are dropped.
  QMetaObject::invokeMethod(
      &dialog_, [dialog = &dialog_, shown = platform::ToQString(text)] { dialog->ShowStatus(shown); },
      Qt::QueuedConnection);
}

void QtWaitDialogSink::HideStatus() {
  QMetaObject::invokeMethod(&dialog_, [dialog = &dialog_] { dialog->HideStatus(); }, Qt::QueuedConnection);
}
