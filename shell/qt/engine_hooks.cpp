/*
 * Carries out the engine's requests for a message box and for the end of the process with Qt and
 * the C++ runtime.
 */
#include "shell/qt/engine_hooks.h"

#include <cstdlib>

#include <QMessageBox>

#include "platform/qt/qt_text.h"

void ProgramEngineHooks::ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon) {
  const QMessageBox::Icon shown = icon == MessageBoxIcon::kError         ? QMessageBox::Critical
                                  : icon == MessageBoxIcon::kExclamation ? QMessageBox::Warning
                                  : icon == MessageBoxIcon::kInformation ? QMessageBox::Information
                                                                         : QMessageBox::NoIcon;
  // window_ turns null when the main window is destroyed; the box then opens without a parent.
  QMessageBox box(shown, platform::ToQString(caption), platform::ToQString(text), QMessageBox::Ok, window_);
  box.exec();
}

// Destructors of objects on the stack, such as those in RunHookGame, do not run.
void ProgramEngineHooks::ExitProcess(int code) { std::exit(code); }
