#pragma once
// A message composed for sending, its body written on demand in any range, so
// that frames are filled straight from the record. Without compression nothing
// is copied first: the cipher stage reads the message's data where it lies,
// so the record must outlive this object.

#include <cstddef>
#include <cstdint>

#include "net/cipher_stage_writer.h"
#include "net/message_codec.h"
#include "net/net_buffer.h"
#include "net/wire_format.h"

class OutgoingMessage {
 public:
  OutgoingMessage() = default;
  OutgoingMessage(const OutgoingMessage&) = delete;
  OutgoingMessage& operator=(const OutgoingMessage&) = delete;

  // Runs both stages as MessageCodec composes; false when one fails.
  bool Compose(const MessageRecord& message, const CodecSettings& codec);
  // The composed body's length.
  size_t Size() const { return stage_.Size(); }
  // Writes body bytes [offset, offset + n), all within Size(), to `out`.
  void Write(size_t offset, size_t n, uint8_t* out) const { stage_.Write(offset, n, out); }

 private:
  // The compression stage's header (flags 0), the message header and the
  // data length: three whole cipher blocks in front of the data.
  static constexpr size_t kHeadSize = StageHeader::kSize + MessageHeader::kSize + 4;
  static_assert(kHeadSize % 16 == 0);
  uint8_t head_[kHeadSize] = {};
  NetBuffer compressed_;  // the compression stage's output, when it runs
  CipherStageWriter stage_;
};
