/*
 * Moves a message between its chunk stream and its records. Decoding joins the chunks into one
 * body, runs the codec backwards over it in place and then splits the result into header, length
 * word and data. Composing goes the other way through an OutgoingMessage.
 */
#include "net/incoming_message.h"

#include "net/byte_order.h"
#include "net/chunk_stream.h"
#include "net/codec_flags.h"
#include "net/outgoing_message.h"

DecodeStatus DecodeIncomingMessage(const uint8_t* buffer, size_t length, SourceRecord& source,
                                   MessageRecord& message, const CodecSettings& codec,
                                   int32_t maxChunk) {
  if (length < SourceRecord::kSize) return DecodeStatus::kMalformed;
  NetBuffer body;
  if (JoinChunks(buffer + SourceRecord::kSize, length - SourceRecord::kSize, body, maxChunk) == 0)
    return DecodeStatus::kMalformed;
  DecodeStatus status = DecodeBody(body, message, codec);
  // Read last, so a body that fails to decode leaves `source` as the caller had it.
  if (status == DecodeStatus::kOk) source = SourceRecord::Read(buffer);
  return status;
}

DecodeStatus DecodeBody(NetBuffer& body, MessageRecord& message, const CodecSettings& codec) {
  MessageCodec codecRun(codec);
  if (!codecRun.Run(body, kCodecDecompose))
    return codecRun.Oversized() ? DecodeStatus::kOversized : DecodeStatus::kMalformed;
  // The data length must account for exactly the bytes that follow it.
  constexpr size_t kHead = MessageHeader::kSize + 4;
  if (body.GetSize() < kHead) return DecodeStatus::kMalformed;
  int32_t d = LoadLEInt32(body.At(MessageHeader::kSize));
  // The sign is tested first because a negative length would become a huge size_t in the cast. A
  // body of kHead + 10 bytes passes only with d = 10.
  if (d < 0 || static_cast<size_t>(d) != body.GetSize() - kHead) return DecodeStatus::kMalformed;
  message.header = MessageHeader::Read(body.Data());
  message.data.assign(body.At(kHead), body.At(kHead) + d);
  return DecodeStatus::kOk;
}

bool ComposeMessage(const MessageRecord& message, const CodecSettings& codec, int32_t maxChunk,
                    NetBuffer& chunks) {
  if (maxChunk < 1 || maxChunk > kMaxChunkSize) return false;
  OutgoingMessage body;
  if (!body.Compose(message, codec)) return false;
  // Emptied only after composing succeeded, so a failed call leaves the earlier contents of
  // `chunks` alone.
  chunks.Reset();
  AppendChunkStream(body.Size(), maxChunk, chunks,
                    [&body](size_t at, size_t n, uint8_t* to) { body.Write(at, n, to); });
  return true;
}
