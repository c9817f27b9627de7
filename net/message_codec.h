#pragma once
// Turns a plain message into the composed body that is cut into chunks, and
// back: a compression stage (zlib) and a cipher stage (AES-128 ECB), each
// putting a StageHeader and the payload length in front of its payload.

#include <array>
#include <cstdint>

#include "net/net_buffer.h"
#include "net/wire_format.h"

// A connection's codec settings. The key bytes are copied, so no caller has to
// keep its key alive.
struct CodecSettings {
  CodecSettings() = default;
  CodecSettings(const uint8_t* key, int keyBits, int32_t cipherFlags, int32_t compressionFlags);

  std::array<uint8_t, 32> key{};
  int keyBits = 0;
  int32_t cipherFlags = 0;
  int32_t compressionFlags = 0;
};

// Whether a received enciphered stage (lengths read as non-negative, N <= P)
// has only whole blocks and exactly the padding this library adds: 1 to 16 bytes.
bool CipheredLengthsFit(const StageHeader& header);

class MessageCodec {
 public:
  explicit MessageCodec(const CodecSettings& settings) : settings_(settings) {}

  // Replaces the key and the flags of both stages.
  void SetParams(const CodecSettings& settings) { settings_ = settings; }

  // kCodecCompose runs compression then cipher; kCodecDecompose the reverse.
  // On failure the buffer's contents are undefined.
  bool Run(NetBuffer& buffer, int mode);
  bool CompressionStage(NetBuffer& buffer, int mode);
  bool CipherStage(NetBuffer& buffer, int mode);
  // Runs the cipher stage over a file `blockSize` bytes at a time and writes
  // each block's whole stage output (program paths; the target is created or
  // emptied). Composing a block of B bytes writes 20 + P bytes, P = B - B mod
  // 16 + 16 with the cipher on, so a decompose reads blocks of that size.
  // False when a file cannot be opened, a block fails or a write fails.
  bool TransformFile(const std::string& sourcePath, const std::string& targetPath, size_t blockSize,
                     int mode);

  // Whether the last decompose failed because a stage would inflate past the
  // message size cap (a hostile peer, reported as a connection error).
  bool Oversized() const { return oversized_; }

 private:
  CodecSettings settings_;
  bool oversized_ = false;
};
