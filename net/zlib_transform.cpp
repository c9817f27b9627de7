/*
 * Compresses and inflates whole buffers with zlib, block by block, in the direction the flags ask
 * for. Each call sets up its own z_stream, drains the output after every input block and releases
 * the stream before it returns, so no state carries over between calls. Both buffer functions
 * clear the output first and leave it empty when they fail.
 */
#include "net/zlib_transform.h"

#include <zlib.h>

#include "net/codec_flags.h"

namespace {

constexpr size_t kDeflateInBlock = 32768;
constexpr size_t kDeflateOutBlock = 4096;
constexpr size_t kInflateInBlock = 4096;
constexpr size_t kInflateOutBlock = 32768;

}  // namespace

bool ZlibCompressBuffer(const uint8_t* data, size_t length, std::vector<uint8_t>& out) {
  out.clear();
  z_stream s{};
  if (deflateInit(&s, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
  uint8_t block[kDeflateOutBlock];
  bool ok = true;
  // Empty input skips the loop, leaves no output and so fails. 40000 bytes go in as blocks of
  // 32768 and 7232.
  for (size_t at = 0; ok && at < length; at += kDeflateInBlock) {
    size_t n = length - at < kDeflateInBlock ? length - at : kDeflateInBlock;
    s.next_in = const_cast<Bytef*>(data + at);
    s.avail_in = static_cast<uInt>(n);
    do {
      s.next_out = block;
      s.avail_out = sizeof block;
      int rc = deflate(&s, Z_SYNC_FLUSH);
      // Z_BUF_ERROR only means that no progress was possible, as when the call before filled the
      // block with exactly the last pending bytes. It adds nothing and ends the inner loop.
      if (rc != Z_OK && rc != Z_BUF_ERROR) {
        ok = false;
        break;
      }
      out.insert(out.end(), block, block + (sizeof block - s.avail_out));
    } while (s.avail_out == 0);
  }
  deflateEnd(&s);
  if (!ok) out.clear();
  return !out.empty();
}

InflateResult ZlibUncompressBuffer(const uint8_t* data, size_t length, std::vector<uint8_t>& out,
                                   size_t limit) {
  out.clear();
  z_stream s{};
  if (inflateInit(&s) != Z_OK) return InflateResult::kFailed;
  std::vector<uint8_t> block(kInflateOutBlock);
  InflateResult result = InflateResult::kOk;
  bool ended = false;
  for (size_t at = 0; !ended && result == InflateResult::kOk && at < length; at += kInflateInBlock) {
    size_t n = length - at < kInflateInBlock ? length - at : kInflateInBlock;
    s.next_in = const_cast<Bytef*>(data + at);
    s.avail_in = static_cast<uInt>(n);
    do {
      s.next_out = block.data();
      s.avail_out = static_cast<uInt>(block.size());
      int rc = inflate(&s, Z_SYNC_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
        result = InflateResult::kFailed;
        break;
      }
      size_t produced = block.size() - s.avail_out;
      // Tested before the append, so the output never grows past the limit; reaching it exactly is
      // accepted.
      if (out.size() + produced > limit) {
        result = InflateResult::kTooLarge;
        break;
      }
      out.insert(out.end(), block.data(), block.data() + produced);
      // Input after the end of the stream is ignored. Input that runs out before the end still
      // gives kOk with what was produced.
      if (rc == Z_STREAM_END) {
        ended = true;
        break;
      }
    } while (s.avail_out == 0);
  }
  inflateEnd(&s);
  if (result == InflateResult::kOk && out.empty()) result = InflateResult::kFailed;
  if (result != InflateResult::kOk) out.clear();
  return result;
}

InflateResult ZlibTransform::Run(const uint8_t* data, size_t length, std::vector<uint8_t>& out,
                                 int32_t flags, size_t limit) {
  // Refused flags return before `out` is touched, so its old contents stay.
  if ((flags & kStageZlib) == 0) return InflateResult::kFailed;
  switch (flags & kDirectionMask) {
    case kDirectionForward:
      return ZlibCompressBuffer(data, length, out) ? InflateResult::kOk : InflateResult::kFailed;
    case kDirectionBackward:
      return ZlibUncompressBuffer(data, length, out, limit);
    default:
      return InflateResult::kFailed;
  }
}
