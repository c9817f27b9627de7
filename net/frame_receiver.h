#pragma once
// Cuts received bytes into frames and reassembles them: type-1 frames into
// messages (one at a time), type-2 frames into the answer the connection
// awaits. Everything a peer sends is checked before it is used.

#include <cstdint>
#include <functional>
#include <mutex>

#include "net/aes_cipher.h"
#include "net/body_assembler.h"
#include "net/message_codec.h"
#include "net/net_buffer.h"
#include "net/wire_format.h"

class FrameReceiver {
 public:
  class Sink {
   public:
    virtual ~Sink() = default;
    // A decoded notification.
    virtual void OnMessage(const SourceRecord& source, MessageRecord&& message) = 0;
    // The awaited answer; called under the response lock and only while
    // `messageId` is still the awaited id, so a late answer never completes a
    // newer request.
    virtual void OnAnswer(int32_t messageId, MessageRecord&& answer) = 0;
    // A message was lost while the stream itself stayed sound (a broken
    // reassembly, a body that does not decode); nothing else is told.
    virtual void OnDropped(const char* /*why*/) {}
  };

  // Who the frames come from, written into each message's SourceRecord.
  struct Origin {
    int32_t socket = -1;
    int32_t serial = 0;
  };

  // `maxMessage`: the most chunk bytes one message may gather; a server
  // that takes only small requests sets it far below the library's cap.
  FrameReceiver(const CodecSettings& codec, int32_t maxChunk, size_t maxMessage = kMaxMessageSize);

  // Handles and discards every whole frame in `in`. Returns false at the first
  // bad frame (which is discarded; later frames stay buffered). A length word
  // outside the format loses the stream, so everything buffered is dropped.
  bool Process(NetBuffer& in, const Origin& origin, Sink& sink);

  // Awaits the answer to `messageId` (0: none), emptying the answer reassembly.
  void ExpectResponse(int32_t messageId);
  int32_t AwaitedId();

  // Test seam: runs between decoding an answer and completing the wait.
  void SetAnswerDecodedHook(std::function<void()> hook) { answerDecodedHook_ = std::move(hook); }

 private:
  bool HandleFrame(const uint8_t* frame, size_t size, const Origin& origin, Sink& sink);
  bool HandleMessage(const FrameHeader& h, const uint8_t* frame, size_t size, const Origin& origin,
                     Sink& sink);
  bool HandleResponse(const FrameHeader& h, const uint8_t* frame, size_t size, Sink& sink);

  const CodecSettings codec_;
  AesCipher cipher_;  // the codec's key, expanded once
  const bool cipherReady_;
  const int32_t maxChunk_;

  // Message reassembly: the socket thread alone touches it.
  int32_t messageId_ = 0;
  int32_t messageLastChunk_ = 0;
  SourceRecord messageSource_;  // taken from the message's first frame
  BodyAssembler messageBody_;

  // Answer reassembly, shared with the requester.
  std::mutex responseLock_;
  int32_t awaitedId_ = 0;
  int32_t responseLastChunk_ = 0;
  BodyAssembler responseBody_;
  BodyAssembler answerBody_;  // the socket thread's: the completed answer, decoded outside the lock

  std::function<void()> answerDecodedHook_;
};
