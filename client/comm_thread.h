#pragma once
// The communication thread: the owner thread of the game connection, whose
// network events it forwards to the main frame, and the home of the wait
// window, where the lobby's sign answers arrive while the UI thread waits for
// them. It also runs the wait dialog's status texts and their hide timer;
// the dialog itself is a widget on the UI thread, reached through a sink that
// posts to it, so it keeps painting while the UI thread blocks.

#include <memory>
#include <string>

#include "client/comm_thread_control.h"
#include "platform/events.h"
#include "platform/message_target.h"
#include "platform/thread_queue.h"
#include "platform/worker_thread.h"

class SignRequests;

// The wait dialog as the communication thread drives it; called on that
// thread, so an implementation only posts.
class WaitDialogSink {
 public:
  virtual ~WaitDialogSink() = default;
  virtual void ShowStatus(const std::string& text) = 0;
  virtual void HideStatus() = 0;
};

// The thread's messages and its wait window, on the queue it is made on.
class CommThreadHandler : public platform::MessageTarget {
 public:
  static constexpr uint32_t kHideTimer = 100;

  CommThreadHandler(platform::ThreadQueue& queue, WaitDialogSink& dialog, SignRequests& signs);
  ~CommThreadHandler() override;

  // WM_COMM_SETWND, WM_COMM_QUIT, WM_NETEVENT, WM_COMM_STATUS.
  intptr_t OnThreadMessage(platform::Message& message);
  // The wait window's: the hide timer and the lobby's sign answers.
  intptr_t HandleMessage(platform::Message& message) override;

  platform::TargetHandle FrameWindow() const { return frame_; }

 private:
  void ShowStatus(platform::Message& message);

  platform::ThreadQueue& queue_;
  WaitDialogSink& dialog_;
  SignRequests& signs_;
  platform::TargetHandle frame_ = 0;
  bool hideTimer_ = false;
};

class CommThread : public CommThreadControl {
 public:
  // Both must outlive the thread.
  CommThread(WaitDialogSink& dialog, SignRequests& signs);
  ~CommThread() override;

  bool Start() override;
  // Asks the thread to quit and joins it; it is never killed.
  void Stop() override;
  platform::ThreadId GetThreadId() const override { return worker_.id(); }
  platform::TargetHandle GetWaitWindow() const override { return waitWindow_; }

 private:
  WaitDialogSink& dialog_;
  SignRequests& signs_;
  platform::WorkerThread worker_;
  platform::Event ready_{platform::Event::Mode::ManualReset};
  platform::TargetHandle waitWindow_ = 0;  // written before ready_ is set
};
