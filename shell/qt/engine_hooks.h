#pragma once
// What the engine asks of the program: whether its main window shows, a
// plain message box, the end of the process.

#include <QPointer>
#include <QWidget>

#include "engine/base/app_hooks.h"

class ProgramEngineHooks : public EngineAppHooks {
 public:
  void SetMainWindow(QWidget* window) { window_ = window; }
  bool IsMainWindowVisible() override { return window_ && window_->isVisible() && !window_->isMinimized(); }
  void ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon) override;
  void ExitProcess(int code) override;

 private:
  QPointer<QWidget> window_;
};
