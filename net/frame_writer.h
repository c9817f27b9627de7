#pragma once
// Turns a chunk stream into the frames of one message.

#include <atomic>
#include <cstdint>

#include "net/net_buffer.h"
#include "net/wire_format.h"

// Appends one frame of `frameType` (a message by default; a server answers
// with type 2) per piece of `chunks` to `out`, numbering the chunks from 1
// and taking each frame's sequence number from `sequence` (pre-incremented).
// False when a piece is cut short. A stream with no piece gives no frame and
// succeeds.
bool AppendMessageFrames(const NetBuffer& chunks, int32_t messageId, bool wantsResponse,
                         std::atomic<int32_t>& sequence, bool checksum, NetBuffer& out,
                         int32_t frameType = kFrameTypeMessage);
