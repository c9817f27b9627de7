#include "net/frame_receiver.h"

#include <utility>

#include "net/byte_order.h"
#include "net/incoming_message.h"

namespace {

constexpr int64_t kMinFrameLength = int64_t{FrameHeader::kSize} + 4 + 1;

// Starts or continues a reassembly buffer, which gathers the chunks' bytes:
// the composed body. False when the message would grow past the cap.
bool AppendChunk(NetBuffer& buffer, const FrameHeader& h, const uint8_t* frame, size_t size,
                 size_t maxMessage) {
  if (h.chunkNumber == 1) buffer.Reset();
  size_t piece = size - kFrameOverhead;
  if (buffer.GetSize() + piece > maxMessage) return false;
  buffer.Append(frame + kFrameOverhead, piece);
  return true;
}

}  // namespace

bool FrameReceiver::Process(NetBuffer& in, const Origin& origin, Sink& sink) {
  while (in.GetSize() >= 4) {
    // Checked as soon as it is there: a hostile length must not make us buffer.
    int64_t length = LoadLEInt32(in.Data());
    if (length < kMinFrameLength || length > int64_t{maxChunk_} + int64_t{FrameHeader::kSize} + 4) {
      in.Reset();
      return false;
    }
    size_t size = static_cast<size_t>(length) + 4;
    if (in.GetSize() < size) return true;
    bool ok = HandleFrame(in.Data(), size, origin, sink);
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
  if (!AppendChunk(messageBuffer_, h, frame, size, maxMessage_)) {
    messageId_ = 0;
    messageLastChunk_ = 0;
    messageBuffer_.Reset();
    return false;
  }
  if (h.lastChunk == 0) return true;
  messageId_ = 0;
  messageLastChunk_ = 0;
  MessageRecord message;
  DecodeStatus status = DecodeBody(messageBuffer_, message, codec_);
  messageBuffer_.Reset();
  if (status == DecodeStatus::kOk) sink.OnMessage(messageSource_, std::move(message));
  if (status == DecodeStatus::kMalformed) sink.OnDropped("a message body that does not decode");
  return status != DecodeStatus::kOversized;
}

bool FrameReceiver::HandleResponse(const FrameHeader& h, const uint8_t* frame, size_t size, Sink& sink) {
  {
    std::lock_guard<std::mutex> guard(responseLock_);
    if (awaitedId_ == 0) return false;
    if (h.messageId < awaitedId_) return true;  // a late answer
    if (h.messageId > awaitedId_) {
      awaitedId_ = 0;
      return false;
    }
    if (h.chunkNumber <= responseLastChunk_) return true;  // a repeat
    if (h.chunkNumber > responseLastChunk_ + 1) {
      awaitedId_ = 0;
      return false;
    }
    responseLastChunk_ = h.chunkNumber;
    if (!AppendChunk(responseBuffer_, h, frame, size, maxMessage_)) {
      awaitedId_ = 0;
      responseBuffer_.Reset();
      return false;
    }
    if (h.lastChunk == 0) return true;
    // Swapped, not moved: both buffers keep their room for the next answer.
    std::swap(answerBody_, responseBuffer_);
    responseBuffer_.Reset();
  }
  MessageRecord answer;
  DecodeStatus status = DecodeBody(answerBody_, answer, codec_);
  if (status != DecodeStatus::kOk) return status != DecodeStatus::kOversized;
  if (answerDecodedHook_) answerDecodedHook_();
  std::lock_guard<std::mutex> guard(responseLock_);
  if (awaitedId_ != h.messageId) return true;  // the request gave up and another one waits
  awaitedId_ = 0;
  responseLastChunk_ = 0;
  sink.OnAnswer(h.messageId, std::move(answer));
  return true;
}

void FrameReceiver::ExpectResponse(int32_t messageId) {
  std::lock_guard<std::mutex> guard(responseLock_);
  responseBuffer_.Reset();
  awaitedId_ = messageId;
  responseLastChunk_ = 0;
}

int32_t FrameReceiver::AwaitedId() {
  std::lock_guard<std::mutex> guard(responseLock_);
  return awaitedId_;
}
