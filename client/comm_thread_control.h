#pragma once
// The communication thread as the application drives it: started before the
// connection (it receives the connection's events and runs the wait dialog)
// and stopped at exit. The thread itself lives on the window side.

#include <cstdint>
#include <string>

#include "platform/message.h"

constexpr uint32_t WM_COMM_SETWND = 0x854D;  // wparam: the main window
constexpr uint32_t WM_COMM_QUIT = 0x854E;
// wparam: seconds after which the wait dialog hides itself, 0 for never;
// payload: the CommStatusText to show, none to hide the dialog.
constexpr uint32_t WM_COMM_STATUS = 0x8550;

struct CommStatusText : platform::MessagePayload {
  explicit CommStatusText(std::string t) : text(std::move(t)) {}
  std::string text;
};

class CommThreadControl {
 public:
  virtual ~CommThreadControl() = default;
  // False when the thread could not be started.
  virtual bool Start() = 0;
  // Asks the thread to quit and waits until it has ended.
  virtual void Stop() = 0;
  virtual platform::ThreadId GetThreadId() const = 0;
  // The wait dialog's window, where the lobby's sign answers arrive.
  virtual platform::TargetHandle GetWaitWindow() const = 0;
};
