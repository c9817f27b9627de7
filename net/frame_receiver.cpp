/*
 * Turns a byte stream into decoded messages and answers. Process takes whole frames off the front
 * of the buffer, HandleFrame checks them and passes them on by type, and HandleMessage or
 * HandleResponse gathers the chunks and decodes the body after the last one. Message state is used
 * without a lock, while the state of the awaited answer is shared with the requester under
 * responseLock_. A false result travels up to the caller of Process; a message that is merely lost
 * goes to the sink's OnDropped.
 */
#include "net/frame_receiver.h"

#include <utility>

#include "net/byte_order.h"

namespace {

constexpr int64_t kMinFrameLength = int64_t{FrameHeader::kSize} + 4 + 1;

// Starts (at chunk 1) or continues a body with the frame's chunk bytes. False
// when the message would grow past the cap.
bool AddChunk(BodyAssembler& body, const FrameHeader& h, const uint8_t* frame, size_t size) {
  if (h.chunkNumber == 1) body.Start();
  return body.Add(frame + kFrameOverhead, size - kFrameOverhead);
}

}  // namespace

// Members are initialised in the order they are declared, so codec_, cipher_ and cipherReady_ must
// stay declared ahead of the three assemblers built from them.
FrameReceiver::FrameReceiver(const CodecSettings& codec, int32_t maxChunk, size_t maxMessage)
    : codec_(codec),
      cipherReady_(cipher_.SetKey(codec_.key.data(), codec_.keyBits)),
      maxChunk_(maxChunk),
      messageBody_(codec_, cipherReady_ ? &cipher_ : nullptr, maxMessage),
      responseBody_(codec_, cipherReady_ ? &cipher_ : nullptr, maxMessage),
      answerBody_(codec_, cipherReady_ ? &cipher_ : nullptr, maxMessage) {}

bool FrameReceiver::Process(NetBuffer& in, const Origin& origin, Sink& sink) {
  while (in.GetSize() >= 4) {
    // Checked as soon as it is there: a hostile length must not make us buffer.
    int64_t length = LoadLEInt32(in.Data());
    if (length < kMinFrameLength || length > int64_t{maxChunk_} + int64_t{FrameHeader::kSize} + 4) {
      in.Reset();
      return false;
    }
    size_t size = static_cast<size_t>(length) + 4;
    // The partial frame stays buffered, and the next call starts again at its length word.
    if (in.GetSize() < size) return true;
    bool ok = HandleFrame(in.Data(), size, origin, sink);
    // The frame is read where it lies in `in`, so it can be discarded only after it has been
    // handled.
    in.Discard(size);
    if (!ok) return false;
  }
  return true;
}

bool FrameReceiver::HandleFrame(const uint8_t* frame, size_t size, const Origin& origin, Sink& sink) {
  int32_t n = LoadLEInt32(frame + 4 + FrameHeader::kSize);
  if (n < 0 || static_cast<size_t>(n) != size - kFrameOverhead) return false;
  FrameHeader h = FrameHeader::Read(frame + 4);
  if (h.checksumFlag == 1 && !FrameCrcMatches(frame, size)) return false;
  // Zero stands for no message in progress and no awaited answer, so an id from the wire must be
  // positive.
  if (h.messageId <= 0 || h.chunkNumber <= 0) return false;
  if (h.type == kFrameTypeMessage) return HandleMessage(h, frame, size, origin, sink);
  if (h.type == kFrameTypeResponse) return HandleResponse(h, frame, size, sink);
  return false;
}

bool FrameReceiver::HandleMessage(const FrameHeader& h, const uint8_t* frame, size_t size,
                                  const Origin& origin, Sink& sink) {
  if (messageId_ == 0) {
    if (h.chunkNumber != 1) {  // the start was never seen
      sink.OnDropped("a chunk without its message's start");
      return true;
    }
    messageId_ = h.messageId;
  } else if (h.messageId != messageId_ || h.chunkNumber != messageLastChunk_ + 1) {
    // If chunk 1 of message 8 arrives while message 7 is unfinished, that chunk is dropped too,
    // and chunk 2 of message 8 then fails the check for a missing start.
    messageId_ = 0;  // an interleaved or broken message: both are lost
    messageLastChunk_ = 0;
    sink.OnDropped("an interleaved or broken message");
    return true;
  }
  messageLastChunk_ = h.chunkNumber;
  if (h.chunkNumber == 1) {
    messageSource_ = SourceRecord();
    messageSource_.socket = origin.socket;
    messageSource_.messageId = h.messageId;
    messageSource_.wantsResponse = h.wantsResponse;
    messageSource_.serial = origin.serial;
  }
  if (!AddChunk(messageBody_, h, frame, size)) {
    messageId_ = 0;
    messageLastChunk_ = 0;
    messageBody_.Start();
    return false;
  }
  if (h.lastChunk == 0) return true;
  messageId_ = 0;
  messageLastChunk_ = 0;
  MessageRecord message;
  DecodeStatus status = messageBody_.Finish(message);
  messageBody_.Start();
  if (status == DecodeStatus::kOk) sink.OnMessage(messageSource_, std::move(message));
  if (status == DecodeStatus::kMalformed) sink.OnDropped("a message body that does not decode");
  return status != DecodeStatus::kOversized;
}

bool FrameReceiver::HandleResponse(const FrameHeader& h, const uint8_t* frame, size_t size, Sink& sink) {
  {
    std::lock_guard<std::mutex> guard(responseLock_);
    if (awaitedId_ == 0) return false;
    // This relies on request ids growing, so that a smaller id belongs to an earlier request.
    if (h.messageId < awaitedId_) return true;  // a late answer
    if (h.messageId > awaitedId_) {
      awaitedId_ = 0;
      return false;
    }
    // After chunk 3, chunks 1 to 3 are ignored, 4 is taken, and 5 is a gap that ends the wait.
    if (h.chunkNumber <= responseLastChunk_) return true;  // a repeat
    if (h.chunkNumber > responseLastChunk_ + 1) {
      awaitedId_ = 0;
      return false;
    }
    responseLastChunk_ = h.chunkNumber;
    if (!AddChunk(responseBody_, h, frame, size)) {
      awaitedId_ = 0;
      responseBody_.Start();
      return false;
    }
    if (h.lastChunk == 0) return true;
    // Swapped, not moved: both keep their room for the next answer.
    std::swap(answerBody_, responseBody_);
    responseBody_.Start();
  }
  MessageRecord answer;
  // Decoding runs without the lock, so ExpectResponse may start another wait meanwhile. It empties
  // only responseBody_, which leaves this answer intact, and the id is compared again below.
  DecodeStatus status = answerBody_.Finish(answer);
  if (status != DecodeStatus::kOk) return status != DecodeStatus::kOversized;
  if (answerDecodedHook_) answerDecodedHook_();
  std::lock_guard<std::mutex> guard(responseLock_);
  if (awaitedId_ != h.messageId) return true;  // the request gave up and another one waits
  awaitedId_ = 0;
  responseLastChunk_ = 0;
  // The lock is still held here, so a sink that calls ExpectResponse or AwaitedId from OnAnswer
  // would deadlock.
  sink.OnAnswer(h.messageId, std::move(answer));
  return true;
}

void FrameReceiver::ExpectResponse(int32_t messageId) {
  std::lock_guard<std::mutex> guard(responseLock_);
  responseBody_.Start();
  awaitedId_ = messageId;
  responseLastChunk_ = 0;
}

int32_t FrameReceiver::AwaitedId() {
  std::lock_guard<std::mutex> guard(responseLock_);
  return awaitedId_;
}
