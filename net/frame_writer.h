#pragma once
// Turns a chunk stream into the frames of one message.

#include <atomic>
#include <cstdint>

#include "net/net_buffer.h"
#include "net/outgoing_message.h"
#include "net/wire_format.h"

// Appends one frame of `frameType` (a message by default; a server answers
// with type 2) per piece of `chunks` to `out`, numbering the chunks from 1
// and taking each frame's sequence number from `sequence` (pre-incremented).
// False when a piece is cut short. A stream with no piece gives no frame and
// succeeds.
bool AppendMessageFrames(const NetBuffer& chunks, int32_t messageId, bool wantsResponse,
                         std::atomic<int32_t>& sequence, bool checksum, NetBuffer& out,
                         int32_t frameType = kFrameTypeMessage);

// The frames of one outgoing message, written a window at a time so that a
// large message never exists whole: chunks of `maxChunk` (1..4000) bytes,
// numbered, sequenced and typed as above.
class MessageFrameWriter {
 public:
  MessageFrameWriter(const OutgoingMessage& message, int32_t maxChunk, int32_t messageId, bool wantsResponse,
                     bool checksum, int32_t frameType = kFrameTypeMessage);
  bool Done() const { return at_ == message_.Size(); }
  // Appends whole frames to `out` until it has grown by `bytes` or more, or
  // the message has no more.
  void Append(std::atomic<int32_t>& sequence, NetBuffer& out, size_t bytes);

 private:
  const OutgoingMessage& message_;
  const size_t maxChunk_;
  const bool checksum_;
  FrameHeader header_;
  size_t at_ = 0;
};
