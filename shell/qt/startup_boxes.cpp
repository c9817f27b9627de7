/*
 * Asks and reports through modal boxes without a parent, blocking the caller until the user
 * answers.
 */
#include "shell/qt/startup_boxes.h"

#include <QMessageBox>

#include "platform/qt/qt_text.h"

bool StartupBoxes::AskYesNo(const std::string& text) {
  QMessageBox box(QMessageBox::Question, QString(), platform::ToQString(text), QMessageBox::Yes | QMessageBox::No);
  box.setInformativeText(platform::ToQString("以 --standalone 启动本程序，可以不进大厅，一个人玩。"));
  // Dismissing the box without choosing Yes counts as no.
  return box.exec() == QMessageBox::Yes;
}

void StartupBoxes::ShowError(const std::string& text) {
  QMessageBox::critical(nullptr, QString(), platform::ToQString(text));
}
