#pragma once
// A message as the program's threads and targets exchange it: a code with two
// integer parameters, and optionally a heap object that travels with it. The
// queue owns that object until a handler takes it; whatever path the message
// ends on (handled, target gone, queue flushed), the object is freed once.

#include <cstdint>
#include <memory>

namespace platform {

// A message target's handle: a number, never a pointer; 0 is no target.
using TargetHandle = uint32_t;
// A receiving thread's id (its queue's); 0 is no thread.
using ThreadId = uint32_t;

// Waits with this time-out never time out.
constexpr uint32_t kInfinite = 0xFFFFFFFFu;

constexpr uint32_t WM_QUIT = 0x0012;   // wparam: exit code
constexpr uint32_t WM_TIMER = 0x0113;  // wparam: timer id

// Base of every object posted with a message.
class MessagePayload {
 public:
  virtual ~MessagePayload() = default;
};

struct Message {
  uint32_t code = 0;
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
  std::unique_ptr<MessagePayload> payload;
};

}  // namespace platform
