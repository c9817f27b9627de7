#pragma once
// Reassembles one message's composed body from its chunks and decodes it. The
// usual body (enciphered, compression stage off) is deciphered chunk by chunk
// straight from the receive buffer into the message's data, so its bytes are
// touched once, while they are in cache. Any other body is gathered and
// decoded whole by DecodeBody. Both ways give the same outcome for every input.

#include <cstddef>
#include <cstdint>

#include "net/aes_cipher.h"
#include "net/incoming_message.h"
#include "net/message_codec.h"
#include "net/net_buffer.h"
#include "net/wire_format.h"

class BodyAssembler {
 public:
  // `cipher` holds the codec's key (null when the key is unusable); both must
  // outlive the assembler. `maxBody`: the most chunk bytes a body may gather.
  BodyAssembler(const CodecSettings& codec, const AesCipher* cipher, size_t maxBody)
      : codec_(&codec), cipher_(cipher), maxBody_(maxBody) {}

  // Empties the assembler for a new body (its room is kept).
  void Start();
  // Adds the next chunk's bytes; false when the body would pass the cap.
  bool Add(const uint8_t* bytes, size_t n);
  // Decodes the body added since Start: `message` is set only on success.
  DecodeStatus Finish(MessageRecord& message);

 private:
  // The cipher stage's header and the first three deciphered blocks: the
  // compression stage's header, the message header and the data length.
  static constexpr size_t kHead = StageHeader::kSize + 3 * AesCipher::kBlock;

  enum class Mode { kHead, kDirect, kWhole };

  // Reads the head once it is gathered; takes the direct way when the body can be decoded in it.
  void ReadHead();
  // Deciphers enciphered bytes that continue the stage payload.
  void Decipher(const uint8_t* bytes, size_t n);
  void DecipherBlocks(const uint8_t* blocks, size_t count);

  const CodecSettings* codec_;
  const AesCipher* cipher_;
  size_t maxBody_;

  Mode mode_ = Mode::kHead;
  size_t size_ = 0;        // body bytes added
  NetBuffer gathered_;     // the head while it is read, or the whole body
  // The direct way: the stage's payload length P and the message's end in the
  // deciphered stage (the stage's input length N), the next block to
  // decipher and the bytes of a block cut by a chunk's end.
  size_t payloadLength_ = 0;
  size_t inputLength_ = 0;
  size_t nextBlock_ = 0;
  uint8_t partial_[AesCipher::kBlock] = {};
  size_t partialFill_ = 0;
  MessageRecord message_;
};
