/*
 * Produces any byte range of a stage header followed by its plain or enciphered input, without
 * building the whole stage. Start records where the input lies, sets the key and fills the header,
 * and must succeed before Write is called. Write serves the header's share of a range, then hands
 * on the rest with offsets counted from the end of the header. No position is kept between calls,
 * so ranges may come in any order.
 */
#include "net/cipher_stage_writer.h"

#include <algorithm>
#include <cstring>

#include "net/codec_flags.h"

bool CipherStageWriter::Start(const CodecSettings& codec, const uint8_t* head, size_t headLength,
                              const uint8_t* payload, size_t payloadLength) {
  head_ = head;
  headLength_ = headLength;
  payload_ = payload;
  payloadLength_ = payloadLength;
  size_t input = headLength + payloadLength;
  cipher_ = codec.cipherFlags != 0;
  if (cipher_) {
    if ((codec.cipherFlags & kStageAes) == 0 || !aes_.SetKey(codec.key.data(), codec.keyBits)) return false;
    stageLength_ = AesCipher::EncryptedLength(input);
  } else {
    stageLength_ = input;
  }
  StageHeader{codec.cipherFlags, static_cast<int32_t>(input), static_cast<int32_t>(stageLength_)}.Write(header_);
  return true;
}

void CipherStageWriter::Write(size_t offset, size_t n, uint8_t* out) const {
  if (offset < StageHeader::kSize) {
    size_t k = std::min(n, StageHeader::kSize - offset);
    std::memcpy(out, header_ + offset, k);
    out += k;
    offset += k;
    n -= k;
  }
  if (n == 0) return;
  if (cipher_) {
    WriteEnciphered(offset - StageHeader::kSize, n, out);
  } else {
    WritePlain(offset - StageHeader::kSize, n, out);
  }
}

// With a head of 32 bytes and a payload of 40, block 1 lies in the head with a run of 1 and block
// 2 in the payload with a run of 2. Block 4 holds the last 8 bytes and gives null.
const uint8_t* CipherStageWriter::WholeBlocks(size_t block, size_t& run) const {
  constexpr size_t k = AesCipher::kBlock;
  size_t headBlocks = headLength_ / k;
  if (block < headBlocks) {
    run = headBlocks - block;
    return head_ + k * block;
  }
  size_t inPayload = block - headBlocks;
  if (inPayload < payloadLength_ / k) {
    run = payloadLength_ / k - inPayload;
    return payload_ + k * inPayload;
  }
  run = 0;
  return nullptr;
}

void CipherStageWriter::WriteEnciphered(size_t at, size_t n, uint8_t* out) const {
  constexpr size_t k = AesCipher::kBlock;
  while (n != 0) {
    size_t run;
    const uint8_t* whole = WholeBlocks(at / k, run);
    size_t within = at % k;
    if (within == 0 && run != 0 && n >= k) {
      size_t blocks = std::min(run, n / k);
      aes_.EncryptBlocks(whole, blocks, out);
      at += k * blocks;
      out += k * blocks;
      n -= k * blocks;
      continue;
    }
    // A block cut by the range, or the padded last one.
    uint8_t plain[k] = {};
    if (whole != nullptr) {
      std::memcpy(plain, whole, k);
    } else {
      // When the payload ends on a block boundary nothing is copied, and the last block is padding
      // alone.
      size_t rest = payloadLength_ % k;
      if (rest != 0) std::memcpy(plain, payload_ + payloadLength_ - rest, rest);
    }
    uint8_t cipher[k];
    aes_.EncryptBlocks(plain, 1, cipher);
    // From position 20 the first piece is 12 bytes, which brings `at` to 32, so the whole-block
    // path above can take over.
    size_t piece = std::min(k - within, n);
    std::memcpy(out, cipher + within, piece);
    at += piece;
    out += piece;
    n -= piece;
  }
}

void CipherStageWriter::WritePlain(size_t at, size_t n, uint8_t* out) const {
  if (at < headLength_) {
    size_t piece = std::min(n, headLength_ - at);
    std::memcpy(out, head_ + at, piece);
    out += piece;
    at += piece;
    n -= piece;
  }
  if (n != 0) std::memcpy(out, payload_ + (at - headLength_), n);
}
