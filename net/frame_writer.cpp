/*
 * Wraps a message's chunks in frames, either from a finished chunk stream in one go or from a
 * message written piece by piece as room allows. Both ways number chunks from the header's running
 * count and draw a sequence number per frame from the caller's atomic counter.
 */
#include "net/frame_writer.h"

#include "net/byte_order.h"
#include "net/wire_format.h"

bool AppendMessageFrames(const NetBuffer& chunks, int32_t messageId, bool wantsResponse,
                         std::atomic<int32_t>& sequence, bool checksum, NetBuffer& out,
                         int32_t frameType) {
  FrameHeader h;
  h.type = frameType;
  h.messageId = messageId;
  h.wantsResponse = wantsResponse ? 1 : 0;
  size_t size = chunks.GetSize();
  size_t at = 0;
  while (size - at >= 4) {
    int32_t n = LoadLEInt32(chunks.At(at));
    at += 4;
    // Frames appended before the bad piece stay in `out`.
    if (n < 0 || size - at < static_cast<size_t>(n)) return false;
    h.sequence = ++sequence;
    h.chunkNumber += 1;
    h.lastChunk = size - at - static_cast<size_t>(n) <= 4 ? 1 : 0;
    AppendFrame(h, chunks.At(at), static_cast<size_t>(n), checksum, out);
    at += static_cast<size_t>(n);
  }
  return true;
}

MessageFrameWriter::MessageFrameWriter(const OutgoingMessage& message, int32_t maxChunk, int32_t messageId,
                                       bool wantsResponse, bool checksum, int32_t frameType)
    : message_(message), maxChunk_(static_cast<size_t>(maxChunk)), checksum_(checksum) {
  header_.type = frameType;
  header_.messageId = messageId;
  header_.wantsResponse = wantsResponse ? 1 : 0;
}

void MessageFrameWriter::Append(std::atomic<int32_t>& sequence, NetBuffer& out, size_t bytes) {
  size_t size = message_.Size();
  size_t until = out.GetSize() + bytes;
  // The limit is tested between frames, so `bytes` of 1 still yields one whole frame and the
  // output may pass the limit. at_ keeps the position for the next call.
  while (at_ < size && out.GetSize() < until) {
    size_t n = size - at_ < maxChunk_ ? size - at_ : maxChunk_;
    header_.sequence = ++sequence;
    header_.chunkNumber += 1;
    header_.lastChunk = at_ + n == size ? 1 : 0;
    uint8_t* frame = out.AppendSpace(kFrameOverhead + n);
    message_.Write(at_, n, frame + kFrameOverhead);
    SealFrame(frame, header_, n, checksum_);
    at_ += n;
  }
}
