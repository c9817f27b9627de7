/*
 * Wraps a message body in two nested stages and unwraps it again. A stage's output is its header
 * followed by exactly the payload length named there, so the compressed stage travels as the
 * payload of the cipher stage and has to be unwrapped second. When unwrapping, the flags in the
 * received header decide whether and how a stage is undone, while the key comes from this side's
 * settings. The stages rework the caller's buffer, so its contents count only after a run that
 * returned true.
 */
#include "net/message_codec.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "net/aes_transform.h"
#include "net/cipher_stage_writer.h"
#include "net/codec_flags.h"
#include "net/wire_format.h"
#include "net/zlib_transform.h"

namespace {

void PrependHeader(NetBuffer& buffer, int32_t flags, size_t inputLength, size_t payloadLength) {
  uint8_t head[StageHeader::kSize];
  StageHeader{flags, static_cast<int32_t>(inputLength), static_cast<int32_t>(payloadLength)}.Write(head);
  buffer.Prepend(head, sizeof head);
}

void ReplaceWithStage(NetBuffer& buffer, int32_t flags, size_t inputLength, const uint8_t* payload,
                      size_t payloadLength) {
  NetBuffer out;
  out.EnsureCapacity(StageHeader::kSize + payloadLength);
  uint8_t* head = out.AppendSpace(StageHeader::kSize);
  StageHeader{flags, static_cast<int32_t>(inputLength), static_cast<int32_t>(payloadLength)}.Write(head);
  out.Append(payload, payloadLength);
  // The old contents are let go only here, so `payload` may point into `buffer` itself.
  buffer = std::move(out);
}

// Reads a received stage header; the payload that follows must be exactly P bytes.
bool ReadStage(const NetBuffer& buffer, StageHeader& header) {
  if (buffer.GetSize() < StageHeader::kSize) return false;
  header = StageHeader::Read(buffer.Data());
  // Both signs are checked before any cast to size_t, here and in the callers, so no negative
  // length can pass as a huge one.
  if (header.inputLength < 0 || header.payloadLength < 0) return false;
  return buffer.GetSize() - StageHeader::kSize == static_cast<size_t>(header.payloadLength);
}

}  // namespace

bool CipheredLengthsFit(const StageHeader& header) {
  size_t p = static_cast<size_t>(header.payloadLength);
  size_t n = static_cast<size_t>(header.inputLength);
  // The zero test must come before the subtraction: p - 16 would wrap around for p = 0. With P =
  // 32, N has to be at least 16.
  return p % 16 == 0 && p != 0 && n >= p - 16;
}

CodecSettings::CodecSettings(const uint8_t* keyBytes, int bits, int32_t cipher, int32_t compression)
    : keyBits(bits), cipherFlags(cipher), compressionFlags(compression) {
  // Rounds a partial byte up: 128 bits copy 16 bytes, 130 bits copy 17. 300 bits clamp to 32 bytes
  // plus one for the remainder, and the min below cuts the 33 back to the array's 32.
  size_t n = std::clamp(bits, 0, 256) / 8 + (bits % 8 != 0 ? 1 : 0);
  if (keyBytes != nullptr) std::memcpy(key.data(), keyBytes, std::min(n, key.size()));
}

bool MessageCodec::Run(NetBuffer& buffer, int mode) {
  // Cleared for each run, so Oversized() speaks of this run alone; calling a stage directly does
  // not clear it.
  oversized_ = false;
  if (mode == kCodecCompose) return CompressionStage(buffer, mode) && CipherStage(buffer, mode);
  if (mode == kCodecDecompose) return CipherStage(buffer, mode) && CompressionStage(buffer, mode);
  return false;
}

bool MessageCodec::CompressionStage(NetBuffer& buffer, int mode) {
  if (mode == kCodecCompose) {
    size_t n = buffer.GetSize();
    int32_t flags = settings_.compressionFlags;
    if (flags != 0) {
      std::vector<uint8_t> out;
      // Deflates into a separate vector, because after a failure the plain bytes in `buffer` are
      // still needed for the unchanged path below.
      if (ZlibTransform::Run(buffer.Data(), n, out, flags | kDirectionForward, kMaxMessageSize) ==
          InflateResult::kOk) {
        ReplaceWithStage(buffer, flags, n, out.data(), out.size());
        return true;
      }
    }
    // Deflate off, failed or empty: the stage passes the bytes unchanged.
    PrependHeader(buffer, 0, n, n);
    return true;
  }
  if (mode != kCodecDecompose) return false;
  StageHeader h;
  if (!ReadStage(buffer, h)) return false;
  if (h.flags == 0) {
    if (h.inputLength > h.payloadLength) return false;
    buffer.Discard(StageHeader::kSize);
    return true;
  }
  // Turns down an excessive announced length before any inflating is done.
  if (static_cast<size_t>(h.inputLength) > kMaxMessageSize) {
    oversized_ = true;
    return false;
  }
  // The received flags decide, whatever this side's own compression is.
  std::vector<uint8_t> out;
  // The announced length may be smaller than what the data yields, so the inflater gets the cap as
  // well, and its output must then match the announced length to the byte.
  InflateResult r = ZlibTransform::Run(buffer.At(StageHeader::kSize), buffer.GetSize() - StageHeader::kSize,
                                       out, h.flags | kDirectionBackward, kMaxMessageSize);
  if (r == InflateResult::kTooLarge) oversized_ = true;
  if (r != InflateResult::kOk || out.size() != static_cast<size_t>(h.inputLength)) return false;
  buffer.Reset();
  buffer.Append(out.data(), out.size());
  return true;
}

bool MessageCodec::CipherStage(NetBuffer& buffer, int mode) {
  const CodecSettings& s = settings_;
  if (mode == kCodecCompose) {
    CipherStageWriter stage;
    // The writer is handed a pointer into `buffer`, so it writes to a second buffer that takes
    // over only once the output is complete.
    if (!stage.Start(s, nullptr, 0, buffer.Data(), buffer.GetSize())) return false;
    NetBuffer out;
    out.EnsureCapacity(stage.Size());
    stage.Write(0, stage.Size(), out.AppendSpace(stage.Size()));
    buffer = std::move(out);
    return true;
  }
  if (mode != kCodecDecompose) return false;
  StageHeader h;
  // N <= P is required here because p - n below would otherwise wrap around.
  if (!ReadStage(buffer, h) || h.inputLength > h.payloadLength) return false;
  if (h.flags == 0) {
    buffer.Discard(StageHeader::kSize);
    return true;
  }
  if (!CipheredLengthsFit(h)) return false;
  size_t p = static_cast<size_t>(h.payloadLength);
  size_t n = static_cast<size_t>(h.inputLength);
  uint8_t* payload = buffer.At(StageHeader::kSize);
  if (!AesTransform::Run(s.key.data(), s.keyBits, payload, p, payload, p, nullptr,
                         h.flags | kDirectionBackward)) {
    return false;
  }
  // Keep the first N bytes: the rest is padding.
  buffer.Discard(StageHeader::kSize);
  buffer.DropBack(p - n);
  return true;
}
