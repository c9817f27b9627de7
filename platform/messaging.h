#pragma once
// Posting and sending messages between threads.

#include <cstdint>
#include <memory>

#include "platform/message.h"

namespace platform {

// Queues the message for the target's thread. False for a dead handle (the
// payload is freed).
bool PostMessage(TargetHandle target, uint32_t code, uintptr_t wparam = 0, intptr_t lparam = 0,
                 std::unique_ptr<MessagePayload> payload = nullptr);

// Queues a message for the thread itself (its thread handler receives it).
// False when the thread has no queue (the payload is freed).
bool PostThreadMessage(ThreadId thread, uint32_t code, uintptr_t wparam = 0, intptr_t lparam = 0,
                       std::unique_ptr<MessagePayload> payload = nullptr);

// Ends the calling thread's loop after the posts already queued.
void PostQuitMessage(int exitCode);

// The calling thread's id, 0 when it has no queue.
ThreadId CurrentThreadId();

enum class SendStatus { Handled, TimedOut, NoTarget };

struct SendResult {
  SendStatus status;
  intptr_t value;  // the handler's result when handled, else 0
};

// On the target's own thread: a direct call. From another thread: waits until
// the target's thread has handled it. When the time-out passes before the
// handling began, the message is withdrawn and never handled; once begun, the
// sender waits for the end, since the handler may be using what it lent.
// Pointers in a sent message are lent, never owned.
SendResult SendMessage(TargetHandle target, uint32_t code, uintptr_t wparam = 0, intptr_t lparam = 0,
                       uint32_t timeoutMs = kInfinite);

}  // namespace platform
