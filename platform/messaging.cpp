/*
 * Posting hands a message to the registry and returns without waiting for a handler. Sending to
 * another thread shares a SentMessage record with the receiving side and sleeps on its condition
 * variable until the state is Handled or Dropped. The record's mutex guards that state, so a
 * time-out and the start of handling cannot both win.
 */
#include "platform/messaging.h"

#include <chrono>

#include "platform/message_target.h"
#include "platform/sent_message.h"
#include "platform/target_registry.h"
#include "platform/thread_queue.h"

namespace platform {

bool PostMessage(TargetHandle target, uint32_t code, uintptr_t wparam, intptr_t lparam,
                 std::unique_ptr<MessagePayload> payload) {
  Message message{code, wparam, lparam, std::move(payload)};
  return TargetRegistry::Instance().Post(target, message);
}

bool PostThreadMessage(ThreadId thread, uint32_t code, uintptr_t wparam, intptr_t lparam,
                       std::unique_ptr<MessagePayload> payload) {
  Message message{code, wparam, lparam, std::move(payload)};
  return thread != 0 && TargetRegistry::Instance().PostThread(thread, message);
}

void PostQuitMessage(int exitCode) {
  PostThreadMessage(CurrentThreadId(), WM_QUIT, static_cast<uintptr_t>(exitCode));
}

ThreadId CurrentThreadId() {
  ThreadQueue* queue = ThreadQueue::Current();
  return queue ? queue->id() : 0;
}

SendResult SendMessage(TargetHandle target, uint32_t code, uintptr_t wparam, intptr_t lparam,
                       uint32_t timeoutMs) {
  TargetRegistry& registry = TargetRegistry::Instance();
  if (ThreadQueue* own = ThreadQueue::Current()) {
    // A target on this very thread is called directly; waiting for this thread to handle its own
    // message would never end.
    if (MessageTarget* direct = registry.Find(target, own)) {
      Message message{code, wparam, lparam, nullptr};
      return SendResult{SendStatus::Handled, direct->HandleMessage(message)};
    }
  }
  // Shared ownership, since a sender that times out returns while the receiving side may still
  // hold the record.
  auto sent = std::make_shared<SentMessage>();
  sent->target = target;
  sent->message = Message{code, wparam, lparam, nullptr};
  if (!registry.Send(target, sent)) return SendResult{SendStatus::NoTarget, 0};

  using State = SentMessage::State;
  std::unique_lock lock(sent->mutex);
  auto finished = [&] { return sent->state == State::Handled || sent->state == State::Dropped; };
  if (timeoutMs == kInfinite) {
    sent->done.wait(lock, finished);
  } else if (!sent->done.wait_for(lock, std::chrono::milliseconds(timeoutMs), finished)) {
    // Only a Waiting message can be withdrawn. With a 100 ms time-out and handling begun at 90 ms,
    // the sender falls through to the unbounded wait.
    if (sent->state == State::Waiting) {
      sent->state = State::Abandoned;
      return SendResult{SendStatus::TimedOut, 0};
    }
    sent->done.wait(lock, finished);  // being handled: the handler may use what we lent
  }
  if (sent->state == State::Dropped) return SendResult{SendStatus::NoTarget, 0};
  return SendResult{SendStatus::Handled, sent->result};
}

}  // namespace platform
