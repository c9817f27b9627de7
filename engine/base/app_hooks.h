#pragma once
// What the engine asks of the application it runs in. The engine never
// includes a window toolkit; the application installs these hooks at start.
// Without them the engine runs headless: no main window, no message boxes,
// and a fatal end is a plain process exit.

#include <string>

enum class MessageBoxIcon { kNone, kInformation, kExclamation, kError };

class EngineAppHooks {
 public:
  virtual ~EngineAppHooks() = default;
  virtual bool IsMainWindowVisible() = 0;
  // Modal, OK button only. Text and caption are GBK.
  virtual void ShowMessageBox(const std::string& text, const std::string& caption,
                              MessageBoxIcon icon) = 0;
  // Ends the process; a test hook may return instead.
  virtual void ExitProcess(int code) = 0;
};

// Installs `hooks` (not owned); nullptr restores the headless behaviour.
void InstallEngineAppHooks(EngineAppHooks* hooks);

bool GetMainWindowVisible();
void ShowEngineMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon);
void ExitEngineProcess(int code);
// A message box for the calling thread's last system error (errno):
// "<text> 由于以下错误而失败: <system text>", captioned "错误".
void ShowLastError(const std::string& text);
