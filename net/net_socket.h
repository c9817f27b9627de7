#pragma once
// The library's TCP connection: connects (or takes over a socket a proxy
// tunnel connected), sends the greeting, runs one socket thread that polls the
// socket beside its queue's wake descriptor, reassembles frames, completes the
// one request that waits for an answer and posts every other message as
// WM_NETEVENT to its owner. Requests are synchronous on the calling thread.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "net/message_codec.h"
#include "net/peer_context.h"
#include "net/wire_format.h"
#include "platform/events.h"
#include "platform/message.h"
#include "platform/worker_thread.h"

namespace platform {
class ThreadQueue;
}

class NetSocket {
 public:
  // 0 sends the greeting after connecting; 1 sends nothing and waits for the
  // server's first data, which is discarded.
  enum StartMode { kSendGreeting = 0, kWaitFirstData = 1 };

  struct StartOptions {
    // Who receives WM_NETEVENT: one of the two, or neither.
    platform::TargetHandle ownerWindow = 0;
    platform::ThreadId ownerThread = 0;
    int startMode = kSendGreeting;
    std::string greeting = kGreetingText;
    uint32_t firstDataWaitMs = 10000;
  };

  NetSocket(const CodecSettings& codec, bool checksumOn, int32_t maxChunk);
  // Closes: no socket thread outlives the object.
  virtual ~NetSocket();
  NetSocket(const NetSocket&) = delete;
  NetSocket& operator=(const NetSocket&) = delete;

  bool Connect(const std::string& host, uint16_t port, int connectTimeoutS, const StartOptions& options);
  // Takes over a connected socket (from a proxy tunnel); closed on failure.
  bool Attach(int fd, const StartOptions& options, const std::string& host = "", uint16_t port = 0);
  // Ends the connection; may be called when nothing is open. The object can be
  // started again, with a new serial.
  virtual void Close();

  struct RequestOptions {
    uint32_t timeoutMs = 0;  // how long a waiting request waits for its answer
    // 0 takes the connection's own flags.
    int32_t cipherFlags = 0;
    int32_t compressionFlags = 0;
    bool forceChecksum = false;  // checksums even when the connection has them off
    // The peer the request goes to; empty for the connection's own.
    std::string host;
    uint16_t port = 0;
  };

  // Answered and Sent are the two successes (with and without a wait);
  // TimedOut also covers a wait that Close ended.
  enum class RequestStatus { Answered, Sent, TimedOut, Failed };

  // Sends `request`; with source.wantsResponse waits up to the time-out for
  // the answer, which goes to `answer` unless that is null.
  RequestStatus Request(const SourceRecord& source, const MessageRecord& request, MessageRecord* answer,
                        const RequestOptions& options);

  int GetSocket() const { return socket_.load(); }
  int32_t GetSerial() const { return serial_.load(); }
  void SetSerial(int32_t serial) { serial_.exchange(serial); }
  // The library's own state: set when the connection completes, cleared by
  // Close or a failed send. The peer's close does not clear it.
  bool IsConnected() const { return connected_.load(); }
  // Requests use the new settings at once; received messages from the next start on.
  void SetCodec(const CodecSettings& codec);

  // Test seam: runs on the socket thread between decoding an answer and
  // completing the wait. Set before starting.
  void SetAnswerDecodedHook(std::function<void()> hook) { answerDecodedHook_ = std::move(hook); }

 private:
  bool Start(int fd, const StartOptions& options, const std::string& host, uint16_t port,
             int connectTimeoutS, bool alreadyConnected);
  bool WaitThreadReady();
  bool WaitFirstData(uint32_t ms);
  void ThreadMain(platform::ThreadQueue& queue);
  // Drains the socket; false once it is at its end (closed or failed).
  bool OnReadable();
  void PostEvent(const SourceRecord& source, MessageRecord&& message);
  void PostConnectionEvent(int32_t code);
  // Sends every byte or gives up after 1000 ms without progress or at stop.
  bool SendAll(const uint8_t* data, size_t length);
  // Moves the stored answer out when it is the one to `id`.
  static bool TakeAnswer(PeerContext& context, int32_t id, MessageRecord* answer);
  // A frame went out half: the stream cannot be trusted any more.
  void BreakConnection();

  std::shared_ptr<PeerContext> CreateContext(const std::string& host, uint16_t port);
  std::shared_ptr<PeerContext> FindContext(const std::string& host, uint16_t port);
  void MarkContextsClosing();
  void DropContexts();

  std::atomic<int> socket_{-1};
  std::atomic<int32_t> serial_{0};
  std::atomic<bool> connected_{false};
  std::atomic<bool> broken_{false};

  std::mutex codecLock_;
  CodecSettings codec_;
  const bool checksumOn_;
  const int32_t maxChunk_;

  StartOptions options_;
  platform::WorkerThread thread_;
  platform::Event stopEvent_{platform::Event::Mode::ManualReset};
  int stopFd_ = -1;  // readable while stopping, so senders polling the socket wake too
  platform::Event readyEvent_{platform::Event::Mode::ManualReset};
  bool firstRead_ = true;

  std::mutex sendLock_;  // held while one message's frames go out
  NetBuffer sendFrames_;  // under the send lock: the window of frames going out, kept for the next
  std::mutex mapLock_;
  std::map<std::string, std::shared_ptr<PeerContext>> contexts_;
  std::atomic<int32_t> inFlight_{0};

  std::function<void()> answerDecodedHook_;
};
