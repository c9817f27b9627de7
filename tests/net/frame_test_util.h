#pragma once
// Frames and messages built from the same wire code the library uses.

#include <cstdint>
#include <vector>

#include "net/byte_order.h"
#include "net/codec_flags.h"
#include "net/message_codec.h"
#include "net/wire_format.h"

namespace nettest {

inline const uint8_t kKey[16] = {0x9d, 0x4a, 0xb7, 0xe3, 0xf0, 0x5c, 0x6a, 0x18,
                                 0xd2, 0xe7, 0xb4, 0x9f, 0x06, 0xc3, 0xa8, 0xd7};

inline CodecSettings GameCodec() { return CodecSettings(kKey, 128, kStageAes, 0); }

struct FrameSpec {
  int32_t type = kFrameTypeMessage;
  int32_t id = 1;
  int32_t chunk = 1;
  int32_t last = 1;
  std::vector<uint8_t> piece;  // the chunk bytes
  bool crc = true;
};

inline std::vector<uint8_t> Frame(const FrameSpec& s) {
  FrameHeader h;
  h.type = s.type;
  h.messageId = s.id;
  h.chunkNumber = s.chunk;
  h.lastChunk = s.last;
  NetBuffer out;
  AppendFrame(h, s.piece.data(), s.piece.size(), s.crc, out);
  return {out.Data(), out.Data() + out.GetSize()};
}

// The composed body of a message with `code` and `data`, with the game's codec.
inline std::vector<uint8_t> Body(int32_t code, const std::vector<uint8_t>& data,
                                 const CodecSettings& codec = GameCodec()) {
  MessageRecord m;
  m.header.code = code;
  m.data = data;
  NetBuffer b;
  SerializeMessage(m, b);
  MessageCodec(codec).Run(b, kCodecCompose);
  return {b.Data(), b.Data() + b.GetSize()};
}

inline void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace nettest
