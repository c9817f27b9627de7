#include "net/body_assembler.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "net/byte_order.h"
#include "net/codec_flags.h"

namespace {

constexpr size_t kBlock = AesCipher::kBlock;
// The deciphered head: the compression stage's header, the message header and
// the data length. The data follows it.
constexpr size_t kPlainHead = StageHeader::kSize + MessageHeader::kSize + 4;
static_assert(kPlainHead == 3 * kBlock);
// How far past the deciphered data its room is fetched: about one chunk, so a
// large message's cold memory arrives while the chunk before is deciphered.
constexpr size_t kPrefetch = 4096;

// A cipher stage that DecodeBody deciphers with AES (as AesTransform takes the
// received flags with the backward direction added).
bool DecipherableStage(const StageHeader& h) {
  return (h.flags & kStageAes) != 0 && (h.flags & kDirectionForward) == 0 && h.inputLength >= 0 &&
         h.payloadLength >= 0 && h.inputLength <= h.payloadLength && CipheredLengthsFit(h);
}

// What the compression stage (flags 0) and DecodeBody accept of a deciphered
// input of n bytes: a stage header whose payload is the rest of the input, and
// a data length that accounts for exactly the bytes after it.
bool PlainHeadFits(const uint8_t* plain, size_t n) {
  if (n < kPlainHead) return false;
  StageHeader h = StageHeader::Read(plain);
  int32_t data = LoadLEInt32(plain + StageHeader::kSize + MessageHeader::kSize);
  return h.flags == 0 && h.inputLength >= 0 && h.inputLength <= h.payloadLength &&
         static_cast<size_t>(h.payloadLength) == n - StageHeader::kSize && data >= 0 &&
         static_cast<size_t>(data) == n - kPlainHead;
}

}  // namespace

void BodyAssembler::Start() {
  mode_ = Mode::kHead;
  size_ = 0;
  gathered_.Reset();
  nextBlock_ = 0;
  partialFill_ = 0;
  message_ = MessageRecord();
}

bool BodyAssembler::Add(const uint8_t* bytes, size_t n) {
  if (size_ + n > maxBody_) return false;
  size_ += n;
  if (mode_ == Mode::kDirect) {
    Decipher(bytes, n);
    return true;
  }
  gathered_.Append(bytes, n);
  if (mode_ == Mode::kHead && gathered_.GetSize() >= kHead) ReadHead();
  return true;
}

void BodyAssembler::ReadHead() {
  mode_ = Mode::kWhole;
  StageHeader stage = StageHeader::Read(gathered_.Data());
  if (cipher_ == nullptr || !DecipherableStage(stage)) return;
  uint8_t plain[kPlainHead];
  cipher_->DecryptEcb(gathered_.At(StageHeader::kSize), kPlainHead, plain);
  size_t input = static_cast<size_t>(stage.inputLength);
  if (!PlainHeadFits(plain, input)) return;
  mode_ = Mode::kDirect;
  payloadLength_ = static_cast<size_t>(stage.payloadLength);
  inputLength_ = input;
  nextBlock_ = kPlainHead / kBlock;
  message_.header = MessageHeader::Read(plain + StageHeader::kSize);
  // Room for the data; it is sized as it is deciphered, so its zero fill lands in cache just
  // before the deciphered bytes overwrite it.
  message_.data.reserve(input - kPlainHead);
  Decipher(gathered_.At(kHead), gathered_.GetSize() - kHead);
  gathered_.Reset();
}

void BodyAssembler::Decipher(const uint8_t* bytes, size_t n) {
  // Bytes past the payload make the body malformed, which Finish says; they are not deciphered.
  size_t taken = kBlock * nextBlock_ + partialFill_;
  n = std::min(n, payloadLength_ - taken);
  if (partialFill_ != 0) {
    size_t piece = std::min(n, kBlock - partialFill_);
    std::memcpy(partial_ + partialFill_, bytes, piece);
    partialFill_ += piece;
    bytes += piece;
    n -= piece;
    if (partialFill_ < kBlock) return;
    partialFill_ = 0;
    DecipherBlocks(partial_, 1);
  }
  size_t whole = n / kBlock;
  DecipherBlocks(bytes, whole);
  partialFill_ = n % kBlock;
  std::memcpy(partial_, bytes + kBlock * whole, partialFill_);
}

void BodyAssembler::DecipherBlocks(const uint8_t* blocks, size_t count) {
  // Blocks that lie whole within the message go straight to their place in the data.
  size_t inMessage = inputLength_ / kBlock;
  size_t direct = nextBlock_ < inMessage ? std::min(count, inMessage - nextBlock_) : 0;
  if (direct != 0) {
    size_t at = kBlock * nextBlock_ - kPlainHead;
    size_t end = at + kBlock * direct;
    message_.data.resize(end);
    size_t ahead = std::min(message_.data.capacity(), end + kPrefetch);
    for (size_t line = end; line < ahead; line += 64) __builtin_prefetch(message_.data.data() + line, 1);
    cipher_->DecryptEcb(blocks, kBlock * direct, message_.data.data() + at);
    nextBlock_ += direct;
  }
  if (direct == count) return;
  // The block the message ends in keeps only the message's bytes; those after it are padding.
  size_t at = kBlock * nextBlock_;
  if (at < inputLength_) {
    uint8_t plain[kBlock];
    cipher_->DecryptEcb(blocks + kBlock * direct, kBlock, plain);
    message_.data.insert(message_.data.end(), plain, plain + (inputLength_ - at));
  }
  nextBlock_ += count - direct;
}

DecodeStatus BodyAssembler::Finish(MessageRecord& message) {
  if (mode_ != Mode::kDirect) return DecodeBody(gathered_, message, *codec_);
  // The payload must be exactly the P bytes its header gives.
  if (size_ != StageHeader::kSize + payloadLength_) return DecodeStatus::kMalformed;
  message = std::move(message_);
  message_ = MessageRecord();
  return DecodeStatus::kOk;
}
