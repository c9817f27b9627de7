#pragma once
// The compression stage's transform. Deflate flushes with Z_SYNC_FLUSH after
// every 32768-byte input block and never finishes the stream, as the peers
// expect; inflate accepts finished and unfinished streams.

#include <cstddef>
#include <cstdint>
#include <vector>

// Deflates at the default level; false when there is no output.
bool ZlibCompressBuffer(const uint8_t* data, size_t length, std::vector<uint8_t>& out);

enum class InflateResult { kOk, kFailed, kTooLarge };
// Inflates at most `limit` bytes; an empty result fails.
InflateResult ZlibUncompressBuffer(const uint8_t* data, size_t length, std::vector<uint8_t>& out,
                                   size_t limit);

struct ZlibTransform {
  // Fails unless `flags` hold kStageZlib; direction forward deflates, backward inflates.
  static InflateResult Run(const uint8_t* data, size_t length, std::vector<uint8_t>& out,
                           int32_t flags, size_t limit);
};
