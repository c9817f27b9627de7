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
    if (n < 0 || size - at < static_cast<size_t>(n)) return false;
    h.sequence = ++sequence;
    h.chunkNumber += 1;
    h.lastChunk = size - at - static_cast<size_t>(n) <= 4 ? 1 : 0;
    AppendFrame(h, chunks.At(at), static_cast<size_t>(n), checksum, out);
    at += static_cast<size_t>(n);
  }
  return true;
}
