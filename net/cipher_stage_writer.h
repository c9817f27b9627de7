#pragma once
// The cipher stage of composing, written in any range: [StageHeader][X], where
// X is the stage's input enciphered block by block (AES ECB, zero padded to a
// whole block, always at least one byte) or, with the cipher off, the input
// itself. The input is a head of whole blocks followed by a payload, so a
// message's data is read where it lies and a large body never has to exist
// whole in memory.

#include <cstddef>
#include <cstdint>

#include "net/aes_cipher.h"
#include "net/message_codec.h"
#include "net/wire_format.h"

class CipherStageWriter {
 public:
  // Takes the input (not copied: it must outlive the writer; the head's
  // length is a multiple of 16). False when the flags name a cipher the
  // library does not have or the key is unusable.
  bool Start(const CodecSettings& codec, const uint8_t* head, size_t headLength, const uint8_t* payload,
             size_t payloadLength);

  size_t Size() const { return StageHeader::kSize + stageLength_; }
  // Writes bytes [offset, offset + n) of the stage, all within Size(), to `out`.
  void Write(size_t offset, size_t n, uint8_t* out) const;

 private:
  // Where input block `block` lies whole, and how many whole blocks follow it
  // there; null for the last block, which padding completes.
  const uint8_t* WholeBlocks(size_t block, size_t& run) const;
  void WriteEnciphered(size_t at, size_t n, uint8_t* out) const;
  void WritePlain(size_t at, size_t n, uint8_t* out) const;

  uint8_t header_[StageHeader::kSize] = {};
  const uint8_t* head_ = nullptr;
  size_t headLength_ = 0;
  const uint8_t* payload_ = nullptr;
  size_t payloadLength_ = 0;
  size_t stageLength_ = 0;  // the length of X
  bool cipher_ = false;
  AesCipher aes_;
};
