/*
 * Prepares a message for the cipher stage: compression needs the whole body serialised into an
 * owned buffer first, otherwise only the headers are built here.
 */
#include "net/outgoing_message.h"

#include "net/byte_order.h"
#include "net/codec_flags.h"

bool OutgoingMessage::Compose(const MessageRecord& message, const CodecSettings& codec) {
  if (codec.compressionFlags != 0) {
    compressed_.Reset();
    SerializeMessage(message, compressed_);
    MessageCodec(codec).CompressionStage(compressed_, kCodecCompose);
    return stage_.Start(codec, nullptr, 0, compressed_.Data(), compressed_.GetSize());
  }
  // Compression off: the stage passes the serialised message unchanged.
  int32_t serialized = static_cast<int32_t>(MessageHeader::kSize + 4 + message.data.size());
  // Nothing shrinks, so both sizes are equal: 100 data bytes give MessageHeader::kSize + 104.
  StageHeader{0, serialized, serialized}.Write(head_);
  message.header.Write(head_ + StageHeader::kSize);
  StoreLEInt32(head_ + StageHeader::kSize + MessageHeader::kSize, message.DataLength());
  return stage_.Start(codec, head_, kHeadSize, message.data.data(), message.data.size());
}
