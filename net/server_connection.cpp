/*
 * Runs one client connection on the server's event loop. Readiness events drive reads into an
 * input buffer, where the greeting is taken off first and what follows goes to the frame receiver,
 * whose sink passes messages to the server's handler. Outgoing frames gather in an output buffer
 * that is written at once or, when the socket is full, on write readiness. Either direction can
 * end in Close, also from inside a handler call, so IsOpen is tested again after such steps.
 */
#include "net/server_connection.h"

#include <sys/epoll.h>

#include <cstring>

#include "net/byte_order.h"
#include "net/frame_writer.h"
#include "net/message_server.h"
#include "net/socket_error.h"
#include "net/socket_io.h"

namespace {

constexpr size_t kReadSize = 4096;
// Reads per readiness: a client that never stops sending must not starve the
// others. Polling is level-triggered, so the rest is read in the next turn.
constexpr int kReadsPerTurn = 16;

}  // namespace

struct ServerConnection::Sink : FrameReceiver::Sink {
  explicit Sink(ServerConnection& c) : client(c) {}
  void OnMessage(const SourceRecord& source, MessageRecord&& message) override {
    // One read can hold several frames, and the handler may close the client during the first;
    // messages that still arrive here are then discarded.
    if (client.IsOpen()) client.server_.handler_.OnMessage(client, source, std::move(message));
  }
  // No answer is ever awaited from a client, so the receiver refuses answer frames.
  void OnAnswer(int32_t, MessageRecord&&) override {}
  void OnDropped(const char* why) override {
    if (client.IsOpen()) client.server_.handler_.OnDropped(client, why);
  }
  ServerConnection& client;
};

ServerConnection::ServerConnection(MessageServer& server, int fd, uint64_t id, std::string peer)
    : server_(server),
      fd_(fd),
      id_(id),
      peer_(std::move(peer)),
      receiver_(server.codec_, server.maxChunk_, server.limits_.maxMessageBytes) {}

ServerConnection::~ServerConnection() { CloseSocket(fd_); }

bool ServerConnection::Start(uint32_t greetingTimeoutMs) {
  if (!server_.loop_.Watch(fd_, EPOLLIN, [this](uint32_t events) { OnEvents(events); })) return false;
  greetingTimer_ = server_.loop_.AddTimer(greetingTimeoutMs, [this] {
    greetingTimer_ = 0;
    if (!greeted_) Close("no greeting in time");
  });
  return true;
}

void ServerConnection::OnEvents(uint32_t events) {
  // Hang-ups and errors take the read path too, where the receive call reports the end or the
  // error.
  if ((events & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0) OnReadable();
  if (IsOpen() && (events & EPOLLOUT) != 0) Flush();
}

void ServerConnection::OnReadable() {
  uint8_t block[kReadSize];
  for (int reads = 0; reads < kReadsPerTurn && IsOpen(); ++reads) {
    const ssize_t n = RecvBytes(fd_, block, sizeof block);
    if (n < 0) {
      if (GetLastSocketError() != kSocketErrorWouldBlock) Close("read error");
      return;
    }
    if (n == 0) {
      Close("closed by the client");
      return;
    }
    in_.Append(block, static_cast<size_t>(n));
    if (!greeted_) {
      // An incomplete greeting also gives true, so greeted_ decides whether to go on. Bytes that
      // follow the greeting in the same read are framed at once.
      if (!TakeGreeting()) {
        Close("bad greeting");
        return;
      }
      if (!greeted_) continue;
    }
    Sink sink(*this);
    // Frames are cut after every read, so nothing piles up unframed.
    if (!receiver_.Process(in_, {fd_, 0}, sink)) {
      Close("bad frame");
      return;
    }
  }
}

bool ServerConnection::TakeGreeting() {
  if (in_.GetSize() < 4) return true;
  const std::string& text = server_.limits_.greeting;
  const size_t expected = text.size() + 1;
  // The length counts the terminating zero: the default text of 18 characters must announce 19 and
  // takes 23 bytes in all. A wrong length is refused after four bytes, without waiting for the
  // text.
  if (LoadLEInt32(in_.Data()) != static_cast<int32_t>(expected)) return false;
  if (in_.GetSize() < 4 + expected) return true;
  if (std::memcmp(in_.At(4), text.c_str(), expected) != 0) return false;
  in_.Discard(4 + expected);
  greeted_ = true;
  server_.loop_.CancelTimer(greetingTimer_);
  greetingTimer_ = 0;
  return true;
}

bool ServerConnection::Answer(int32_t requestId, const NetBuffer& chunks) {
  return Queue(kFrameTypeResponse, requestId, chunks);
}

bool ServerConnection::Notify(const NetBuffer& chunks) {
  return Queue(kFrameTypeMessage, ++messageIds_, chunks);
}

bool ServerConnection::Answer(int32_t requestId, const MessageRecord& answer) {
  NetBuffer chunks;
  return server_.Compose(answer, chunks) && Answer(requestId, chunks);
}

bool ServerConnection::Notify(const MessageRecord& message) {
  NetBuffer chunks;
  return server_.Compose(message, chunks) && Notify(chunks);
}

bool ServerConnection::Queue(int32_t frameType, int32_t messageId, const NetBuffer& chunks) {
  if (!IsOpen()) return false;
  if (!AppendMessageFrames(chunks, messageId, false, frameSequence_, server_.checksum_, out_, frameType))
    return false;
  // Measured after the append and before the flush, so a message larger than the cap closes the
  // connection even when nothing else was waiting.
  const size_t queued = out_.GetSize();
  if (queued > server_.limits_.maxQueuedBytes) {
    Close("not reading: " + std::to_string(queued) + " bytes queued");
    return false;
  }
  server_.NoteQueued(queued);
  if (!writeWatched_) Flush();
  return IsOpen();
}

void ServerConnection::Flush() {
  while (!out_.Empty()) {
    const ssize_t n = SendBytes(fd_, out_.Data(), out_.GetSize());
    if (n < 0) {
      if (GetLastSocketError() != kSocketErrorWouldBlock) {
        Close("write error");
        return;
      }
      if (!writeWatched_) writeWatched_ = server_.loop_.Rewatch(fd_, EPOLLIN | EPOLLOUT);
      return;
    }
    out_.Discard(static_cast<size_t>(n));
  }
  // A socket with room is writable on every turn of level-triggered polling, so the write interest
  // must go once nothing is left to send.
  if (writeWatched_) {
    server_.loop_.Rewatch(fd_, EPOLLIN);
    writeWatched_ = false;
  }
}

void ServerConnection::Close(const std::string& reason) {
  if (!IsOpen()) return;
  // Unwatching comes before closing, because the system may reuse the number for a new socket as
  // soon as it is free.
  server_.loop_.Unwatch(fd_);
  server_.loop_.CancelTimer(greetingTimer_);
  greetingTimer_ = 0;
  CloseSocket(fd_);
  fd_ = -1;
  out_.Reset();
  server_.Forget(*this, reason);
}
