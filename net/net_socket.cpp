#include "net/net_socket.h"

#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "net/chunk_stream.h"
#include "net/frame_writer.h"
#include "net/incoming_message.h"
#include "net/net_event.h"
#include "net/outgoing_message.h"
#include "net/resolve_address.h"
#include "net/scope_guards.h"
#include "net/socket_error.h"
#include "net/socket_io.h"
#include "platform/blocking_wait.h"
#include "platform/clock.h"
#include "platform/messaging.h"
#include "platform/thread_queue.h"

namespace {

constexpr size_t kReadSize = 64 * 1024;
// A large message goes out in sends of whole frames of at most this many
// bytes: a send just past a loopback segment (64 KiB) costs a second, tiny one.
constexpr size_t kSendWindow = 64 * 1024;
// Reads per wake-up: a peer that never stops sending must not keep the thread
// from its queue (and so from a close). Polling is level-triggered, so the
// rest is read on the next turn.
constexpr int kReadsPerTurn = 64;
constexpr int kSendWaitMs = 1000;
constexpr int kReadyTries = 51;
constexpr uint32_t kReadyStepMs = 100;
constexpr int kInFlightWaitSteps = 300;
constexpr int kInFlightWaitStepMs = 10;
// How long a request looks for its answer before it sleeps.
constexpr std::chrono::microseconds kAnswerSpin{100};

// Process-wide, so events of an earlier connection never match a later one.
std::atomic<int32_t> nextConnectionSerial{0};

std::string ContextKey(const std::string& host, uint16_t port) {
  return host + ":" + std::to_string(port);
}

}  // namespace

NetSocket::NetSocket(const CodecSettings& codec, bool checksumOn, int32_t maxChunk)
    : codec_(codec),
      checksumOn_(checksumOn),
      maxChunk_(maxChunk >= 1 && maxChunk <= kMaxChunkSize ? maxChunk : kMaxChunkSize),
      stopFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

NetSocket::~NetSocket() {
  Close();
  if (stopFd_ >= 0) close(stopFd_);
}

void NetSocket::SetCodec(const CodecSettings& codec) {
  std::lock_guard<std::mutex> guard(codecLock_);
  codec_ = codec;
}

bool NetSocket::Connect(const std::string& host, uint16_t port, int connectTimeoutS,
                        const StartOptions& options) {
  Close();
  int fd = CreateSocketHandle();
  if (fd < 0) return false;
  return Start(fd, options, host, port, connectTimeoutS, false);
}

bool NetSocket::Attach(int fd, const StartOptions& options, const std::string& host, uint16_t port) {
  Close();
  if (fd < 0 || !PrepareConnectedSocket(fd)) {
    CloseSocket(fd);
    return false;
  }
  return Start(fd, options, host, port, 0, true);
}

bool NetSocket::Start(int fd, const StartOptions& options, const std::string& host, uint16_t port,
                      int connectTimeoutS, bool alreadyConnected) {
  socket_ = fd;
  // Posting the same records to two receivers would free them twice.
  if (options.ownerWindow != 0 && options.ownerThread != 0) {
    Close();
    return false;
  }
  options_ = options;
  stopEvent_.Reset();
  readyEvent_.Reset();
  uint64_t drained;
  while (read(stopFd_, &drained, sizeof drained) > 0) {
  }
  broken_ = false;
  firstRead_ = true;
  SetSerial(++nextConnectionSerial);

  bool ok = true;
  if (!alreadyConnected) {
    sockaddr_in address;
    ok = ResolveAddress(host, port, address) && ConnectSocket(fd, address, connectTimeoutS * 1000);
  }
  if (ok) {
    connected_ = true;
    CreateContext(host, port);
    if (options.startMode == kSendGreeting) {
      // Before the socket thread exists, so it precedes every frame.
      NetBuffer greeting;
      AppendGreeting(greeting, options.greeting);
      ok = SendAll(greeting.Data(), greeting.GetSize());
    }
  }
  ok = ok && thread_.Start([this](platform::ThreadQueue& queue) { ThreadMain(queue); });
  ok = ok && WaitThreadReady();
  if (ok && options.startMode == kWaitFirstData) ok = WaitFirstData(options.firstDataWaitMs);
  if (!ok) Close();
  return ok;
}

bool NetSocket::WaitThreadReady() {
  for (int attempt = 0; attempt < kReadyTries; ++attempt) {
    if (platform::PostThreadMessage(thread_.id(), WM_SOCKET_PING)) {
      platform::BlockingWait(readyEvent_, kReadyStepMs);
      return true;
    }
    if (platform::BlockingWait(stopEvent_, kReadyStepMs)) return false;
  }
  return false;
}

bool NetSocket::WaitFirstData(uint32_t ms) {
  std::shared_ptr<PeerContext> context = FindContext("", 0);
  if (!context || !platform::BlockingWait(context->answerEvent, ms)) return false;
  context->answerEvent.Reset();
  return true;
}

void NetSocket::ThreadMain(platform::ThreadQueue& queue) {
  queue.SetThreadHandler([this](platform::Message& m) -> intptr_t {
    if (m.code == WM_SOCKET_PING) readyEvent_.Set();
    return 0;
  });
  bool watching = true;
  for (;;) {
    // After the socket's end it is no longer polled: a closed socket stays readable.
    pollfd fds[2] = {{queue.WakeFd(), POLLIN, 0}, {watching ? socket_.load() : -1, POLLIN, 0}};
    if (poll(fds, 2, queue.NextWaitMs()) < 0 && errno != EINTR) break;
    if (!queue.RunOnce()) break;
    if (watching && fds[1].revents != 0) watching = OnReadable();
  }
}

bool NetSocket::OnReadable() {
  std::shared_ptr<PeerContext> context = FindContext("", 0);
  if (!context) return false;

  struct Sink : FrameReceiver::Sink {
    NetSocket* self;
    PeerContext* context;
    void OnMessage(const SourceRecord& source, MessageRecord&& message) override {
      self->PostEvent(source, std::move(message));
    }
    // Runs under the receiver's response lock: the waiting request is woken
    // only once Process has returned.
    void OnAnswer(int32_t messageId, MessageRecord&& answer) override {
      std::lock_guard<std::mutex> guard(context->answerLock);
      context->answer = std::move(answer);
      context->answerId.store(messageId, std::memory_order_release);
      answered = true;
    }
    bool answered = false;
  } sink;
  sink.self = this;
  sink.context = context.get();
  FrameReceiver::Origin origin{socket_.load(), GetSerial()};

  // Frames are cut after every read, so a flood never piles up unframed.
  NetBuffer& in = context->receiveBuffer;
  // In start mode 1 the whole first read only proves the server is there. The
  // start is released once that read is over, so nothing sent after the start
  // is taken for it.
  struct FirstData {
    platform::Event* event = nullptr;
    ~FirstData() {
      if (event != nullptr) event->Set();
    }
  } firstData;
  for (int reads = 0; reads < kReadsPerTurn; ++reads) {
    ssize_t n = RecvBytes(socket_.load(), in.AppendSpace(kReadSize), kReadSize);
    in.DropBack(n > 0 ? kReadSize - static_cast<size_t>(n) : kReadSize);
    if (n < 0) {
      if (GetLastSocketError() == kSocketErrorWouldBlock) return true;
      if (!broken_) PostConnectionEvent(NET_EVENT_ERROR);
      return false;
    }
    if (n == 0) {
      // Everything the peer sent before closing has been handed on by now.
      if (!broken_) PostConnectionEvent(NET_EVENT_CLOSED);
      return false;
    }
    if (firstRead_) {
      firstRead_ = false;
      if (options_.startMode == kWaitFirstData) firstData.event = &context->answerEvent;
    }
    if (firstData.event != nullptr) {
      in.DropBack(static_cast<size_t>(n));
      continue;
    }
    bool ok = context->receiver.Process(in, origin, sink);
    if (sink.answered) {
      sink.answered = false;
      context->answerEvent.Set();
    }
    if (!ok) {
      PostConnectionEvent(NET_EVENT_ERROR);
      return true;
    }
    // A short read drained the socket: the next poll says when there is more,
    // without one more call that would only say "not yet".
    if (static_cast<size_t>(n) < kReadSize) return true;
  }
  return true;
}

void NetSocket::PostEvent(const SourceRecord& source, MessageRecord&& message) {
  auto event = std::make_unique<NetEvent>(source, std::move(message));
  if (options_.ownerThread != 0) {
    platform::PostThreadMessage(options_.ownerThread, WM_NETEVENT, 0, 0, std::move(event));
  } else if (options_.ownerWindow != 0) {
    platform::PostMessage(options_.ownerWindow, WM_NETEVENT, 0, 0, std::move(event));
  }
}

void NetSocket::PostConnectionEvent(int32_t code) {
  SourceRecord source;
  source.socket = socket_.load();
  source.serial = GetSerial();
  PostEvent(source, MakeEventRecord(code));
}

bool NetSocket::SendAll(const uint8_t* data, size_t length) {
  int fd = socket_.load();
  while (length != 0) {
    ssize_t n = SendBytes(fd, data, length);
    if (n < 0) {
      if (GetLastSocketError() != kSocketErrorWouldBlock) return false;
      pollfd fds[2] = {{fd, POLLOUT, 0}, {stopFd_, POLLIN, 0}};
      if (poll(fds, 2, kSendWaitMs) <= 0 || fds[1].revents != 0 || fds[0].revents == 0) return false;
      continue;
    }
    data += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

void NetSocket::BreakConnection() {
  if (broken_.exchange(true)) return;
  connected_ = false;
  shutdown(socket_.load(), SHUT_RDWR);
  PostConnectionEvent(NET_EVENT_ERROR);
}

NetSocket::RequestStatus NetSocket::Request(const SourceRecord& source, const MessageRecord& request,
                                            MessageRecord* answer, const RequestOptions& options) {
  NetCountGuard counted(inFlight_);
  std::shared_ptr<PeerContext> context = FindContext(options.host, options.port);
  if (!context || context->busy.load() > 0) return RequestStatus::Failed;

  CodecSettings codec;
  {
    std::lock_guard<std::mutex> guard(codecLock_);
    codec = codec_;
  }
  if (options.cipherFlags != 0) codec.cipherFlags = options.cipherFlags;
  if (options.compressionFlags != 0) codec.compressionFlags = options.compressionFlags;
  OutgoingMessage body;
  if (!body.Compose(request, codec)) return RequestStatus::Failed;

  int fd = socket_.load();
  if (fd < 0 || !IsConnected() || context->busy.load() > 0) return RequestStatus::Failed;
  bool waits = source.wantsResponse != 0;
  int32_t id = ++context->messageIds;
  // Awaited before the event is cleared: an answer to an earlier request that
  // completes in between is then refused, or its event cleared.
  if (waits) context->receiver.ExpectResponse(id);
  context->answerEvent.Reset();
  {
    // The frames are made as they go out, a window at a time; one message's
    // frames are never interleaved with another's.
    MessageFrameWriter writer(body, maxChunk_, id, waits, options.forceChecksum || checksumOn_);
    std::lock_guard<std::mutex> sending(sendLock_);
    // The writer stops once it has added this much, so its last frame ends within the window.
    size_t fill = kSendWindow - (kFrameOverhead + static_cast<size_t>(maxChunk_)) + 1;
    if (body.Size() > fill) sendFrames_.EnsureCapacity(kSendWindow);
    while (!writer.Done()) {
      sendFrames_.Reset();
      writer.Append(context->frameSequence, sendFrames_, fill);
      if (!SendAll(sendFrames_.Data(), sendFrames_.GetSize())) {
        BreakConnection();
        return RequestStatus::Failed;
      }
    }
  }
  if (!waits) return RequestStatus::Sent;

  // A near peer answers within a few tens of microseconds: looking for the
  // answer that long, giving the core away between looks, saves the sleep and
  // the wake-up. A thread with a waiter (the UI thread) waits through it.
  if (!platform::HasBlockingWaiter()) {
    auto until = std::chrono::steady_clock::now() + kAnswerSpin;
    do {
      if (TakeAnswer(*context, id, answer)) return RequestStatus::Answered;
      sched_yield();
    } while (std::chrono::steady_clock::now() < until);
  }
  uint32_t start = platform::GetTickCount();
  for (;;) {
    uint32_t spent = static_cast<uint32_t>(platform::TickDiff(platform::GetTickCount(), start));
    uint32_t left = spent < options.timeoutMs ? options.timeoutMs - spent : 0;
    // On the UI thread this keeps the program's windows painting (but no input).
    if (platform::BlockingWait(stopEvent_, context->answerEvent, left) != platform::WaitResult::Second)
      return RequestStatus::TimedOut;
    if (TakeAnswer(*context, id, answer)) return RequestStatus::Answered;
    context->answerEvent.Reset();  // another request's answer: keep waiting for ours
  }
}

bool NetSocket::TakeAnswer(PeerContext& context, int32_t id, MessageRecord* answer) {
  if (context.answerId.load(std::memory_order_acquire) != id) return false;
  std::lock_guard<std::mutex> guard(context.answerLock);
  if (context.answerId.load(std::memory_order_relaxed) != id) return false;
  if (answer != nullptr) *answer = std::move(context.answer);
  context.answer = MessageRecord();
  context.answerId.store(0, std::memory_order_relaxed);
  return true;
}

void NetSocket::Close() {
  stopEvent_.Set();
  uint64_t one = 1;
  if (stopFd_ >= 0) {
    [[maybe_unused]] ssize_t written = write(stopFd_, &one, sizeof one);
  }
  // Joins: the thread wakes on its queue at once, whatever it was doing.
  if (thread_.IsRunning()) thread_.Stop();
  MarkContextsClosing();
  // Waiting requests woke on the stop event; give any still leaving up to 3 s
  // before the descriptor goes, so none of them sends on a reused number.
  for (int step = 0; step < kInFlightWaitSteps && inFlight_.load() > 0; ++step)
    platform::BlockingWait(kInFlightWaitStepMs);
  int fd = socket_.exchange(-1);
  CloseSocket(fd);
  SetSerial(0);
  connected_ = false;
  DropContexts();
}

std::shared_ptr<PeerContext> NetSocket::CreateContext(const std::string& host, uint16_t port) {
  CodecSettings codec;
  {
    std::lock_guard<std::mutex> guard(codecLock_);
    codec = codec_;
  }
  auto context = std::make_shared<PeerContext>(codec, maxChunk_);
  if (answerDecodedHook_) context->receiver.SetAnswerDecodedHook(answerDecodedHook_);
  std::lock_guard<std::mutex> guard(mapLock_);
  contexts_[ContextKey(host, port)] = context;
  return context;
}

std::shared_ptr<PeerContext> NetSocket::FindContext(const std::string& host, uint16_t port) {
  std::lock_guard<std::mutex> guard(mapLock_);
  auto it = contexts_.find(ContextKey(host, port));
  if (it != contexts_.end()) return it->second;
  return contexts_.empty() ? nullptr : contexts_.begin()->second;
}

void NetSocket::MarkContextsClosing() {
  std::lock_guard<std::mutex> guard(mapLock_);
  for (auto& [key, context] : contexts_) ++context->busy;
}

void NetSocket::DropContexts() {
  // A request that is somehow still inside keeps its context alive by its own reference.
  std::lock_guard<std::mutex> guard(mapLock_);
  contexts_.clear();
}
