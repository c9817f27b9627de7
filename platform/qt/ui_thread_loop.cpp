#include "platform/qt/ui_thread_loop.h"

#include <QEventLoop>

#include <algorithm>
#include <chrono>
#include <climits>

namespace platform {

UiThreadLoop::UiThreadLoop() : notifier_(queue_.WakeFd(), QSocketNotifier::Read) {
  QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { Turn(); });
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Turn(); });
  SetBlockingWaiter(this);
}

UiThreadLoop::~UiThreadLoop() { SetBlockingWaiter(nullptr); }

void UiThreadLoop::Turn() {
  // A quit on the UI thread has no loop of ours to end: the program quits through Qt.
  queue_.RunOnce();
  ArmTimer();
}

void UiThreadLoop::ArmTimer() {
  if (holds_ > 0) return;
  int delay = queue_.NextTimerDelayMs();
  if (delay < 0) {
    timer_.stop();
  } else {
    timer_.start(delay);
  }
}

void UiThreadLoop::Hold() {
  if (holds_++ > 0) return;
  notifier_.setEnabled(false);
  timer_.stop();
}

void UiThreadLoop::Release() {
  if (--holds_ > 0) return;
  notifier_.setEnabled(true);  // what waited still has the descriptor readable
  ArmTimer();
}

WaitResult UiThreadLoop::Wait(Event* first, Event* second, uint32_t timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  Hold();
  QEventLoop loop;
  // Runs on the setting thread: it only queues a wake-up for the nested loop.
  EventWatch watch(first, second, [&loop] {
    QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  WaitResult result;
  for (;;) {
    result = watch.TryTake();
    if (result != WaitResult::TimedOut) break;
    if (timeoutMs != kInfinite) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
      if (left.count() <= 0) break;
      deadline.start(static_cast<int>(std::min<int64_t>(left.count(), INT_MAX)));
    }
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  Release();
  return result;
}

}  // namespace platform
