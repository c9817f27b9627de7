#pragma once
// The UI thread's message queue and platform timers, driven from the Qt event
// loop: a socket notifier watches the queue's wake descriptor and a precise
// QTimer waits for the next timer deadline. It also makes the thread's
// blocking waits run a nested Qt loop that paints and runs Qt's own timers and
// queued calls, while the program's messages, its platform timers and user
// input wait until the blocking call returns.

#include <QSocketNotifier>
#include <QTimer>

#include "platform/blocking_wait.h"
#include "platform/thread_queue.h"

namespace platform {

class UiThreadLoop : private BlockingWaiter {
 public:
  // On the GUI thread, once the QApplication exists: gives the thread its queue.
  UiThreadLoop();
  ~UiThreadLoop() override;
  UiThreadLoop(const UiThreadLoop&) = delete;
  UiThreadLoop& operator=(const UiThreadLoop&) = delete;

  ThreadQueue& queue() { return queue_; }

 private:
  WaitResult Wait(Event* first, Event* second, uint32_t timeoutMs) override;
  void Turn();
  void ArmTimer();
  void Hold();
  void Release();

  ThreadQueue queue_;  // first: the notifier watches its descriptor
  QSocketNotifier notifier_;
  QTimer timer_;
  int holds_ = 0;  // nesting of blocking waits
};

}  // namespace platform
