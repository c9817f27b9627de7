#pragma once
// One peer of a connection: its receive buffer and reassembly, the answer the
// waiting request gets, and its message-id and frame-sequence counters.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "net/frame_receiver.h"
#include "net/net_buffer.h"
#include "net/wire_format.h"
#include "platform/events.h"

struct PeerContext {
  PeerContext(const CodecSettings& codec, int32_t maxChunk) : receiver(codec, maxChunk) {}

  // Above 0 while the connection closes: no request or send starts.
  std::atomic<int32_t> busy{0};

  // Set once an answer is stored, never under a lock: a woken request then
  // finds every lock free.
  platform::Event answerEvent{platform::Event::Mode::ManualReset};
  std::mutex answerLock;  // guards the stored answer
  MessageRecord answer;
  // The stored answer's id, published after the answer, so a waiting request
  // can look without the lock.
  std::atomic<int32_t> answerId{0};

  NetBuffer receiveBuffer;  // the socket thread's alone
  FrameReceiver receiver;

  std::atomic<int32_t> messageIds{0};      // pre-incremented: the first message is 1
  std::atomic<int32_t> frameSequence{0};  // likewise for frames
};
