/*
 * Runs a queue's loop or a given body on a std::thread. Running means joinable, so even a thread
 * that has ended by itself needs Join or Stop before Start works again.
 */
#include "platform/worker_thread.h"

#include <system_error>

#include "platform/messaging.h"
#include "platform/thread_queue.h"

namespace platform {

WorkerThread::~WorkerThread() {
  if (IsRunning()) Stop();
}

bool WorkerThread::Start(Body body) {
  if (IsRunning()) return false;
  ended_.Reset();
  Event ready(Event::Mode::ManualReset);
  ThreadId id = 0;
  try {
    thread_ = std::thread([this, &ready, &id, body = std::move(body)] {
      {
        // The inner scope destroys the queue before ended_ is set, so whoever waits on ended_
        // finds the queue already gone.
        ThreadQueue queue;
        id = queue.id();
        ready.Set();
        if (body) {
          body(queue);
        } else {
          queue.Run();
        }
      }
      ended_.Set();
    });
  } catch (const std::system_error&) {
    return false;
  }
  ready.Wait();
  id_ = id;
  return true;
}

bool WorkerThread::Join(uint32_t timeoutMs) {
  if (!IsRunning()) return true;
  if (!ended_.Wait(timeoutMs)) return false;
  thread_.join();
  id_ = 0;
  return true;
}

bool WorkerThread::Stop(uint32_t graceMs) {
  if (!IsRunning()) return true;
  PostThreadMessage(id_, WM_QUIT);
  bool inTime = ended_.Wait(graceMs);
  thread_.join();
  id_ = 0;
  return inTime;
}

}  // namespace platform
