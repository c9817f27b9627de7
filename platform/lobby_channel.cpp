/*
 * Carries frames between two ends run by the same user, over a Unix stream socket named after the
 * user id and a window number. Connect and Accept each give a LobbyChannel, which takes in nothing
 * until Start runs ReadLoop on a reader thread. That loop passes requests to the handler and
 * answers to the Send waiting for them, matched by sequence number. Once a read or write fails the
 * channel is closed for good, and MarkClosed wakes the waiting senders.
 */
#include "platform/lobby_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/text.h"

namespace platform {
namespace {

constexpr uint32_t kWantsReply = 1;
constexpr uint32_t kIsReply = 2;
constexpr size_t kHeaderBytes = 32;
// A peer that takes nothing for this long is hung; posting never blocks longer.
constexpr int kWriteTimeoutMs = 5000;

// Lowest byte first on any machine: 0x01020304 goes out as 04 03 02 01.
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
  // The top byte is cast first, since from 0x80 on it would shift into the sign bit of an int.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

sockaddr_un AddressOf(uint32_t lobbyWindow, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = LobbyChannelName(lobbyWindow);
  // Abstract namespace: a leading zero byte, no file to clean up.
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  // In the abstract namespace every byte within the length belongs to the name, so the unused
  // zeros of sun_path must not be counted.
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return address;
}

// An abstract name has no file permissions, so this check is what turns other users away. A failed
// query counts as another user.
bool SameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof(peer);
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

// A stream may deliver a frame in pieces, so this reads on until all of it is there. False means
// an error or the peer's end of stream.
bool ReadAll(int fd, uint8_t* out, size_t length) {
  while (length > 0) {
    const ssize_t got = recv(fd, out, length, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    length -= static_cast<size_t>(got);
  }
  return true;
}

// Gives up when the whole frame has not gone out by the deadline.
bool WriteAll(int fd, const uint8_t* in, size_t length) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
  while (length > 0) {
    // MSG_NOSIGNAL turns a vanished peer into an error instead of a SIGPIPE. MSG_DONTWAIT makes a
    // full buffer return at once, so that the deadline can be checked.
    const ssize_t put = send(fd, in, length, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (put > 0) {
      in += put;
      length -= static_cast<size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd wait{fd, POLLOUT, 0};
    // The time left shrinks on each round, so a peer that takes a few bytes at a time cannot
    // stretch the limit. An interrupted poll returns -1 and simply goes round again.
    if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) == 0) return false;
  }
  return true;
}

}  // namespace

std::string LobbyChannelName(uint32_t lobbyWindow) {
  return Format("hookgame-lobby-%u-%u", static_cast<unsigned>(getuid()), lobbyWindow);
}

std::unique_ptr<LobbyChannel> LobbyChannel::Connect(uint32_t lobbyWindow, Handler handler,
                                                    ClosedHandler onClosed) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  socklen_t length = 0;
  const sockaddr_un address = AddressOf(lobbyWindow, length);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || !SameUser(fd)) {
    // No channel owns the descriptor yet, so it is closed here.
    close(fd);
    return nullptr;
  }
  return std::make_unique<LobbyChannel>(fd, std::move(handler), std::move(onClosed));
}

LobbyChannel::LobbyChannel(int fd, Handler handler, ClosedHandler onClosed)
    : fd_(fd), handler_(std::move(handler)), onClosed_(std::move(onClosed)) {}

// Apart from the constructor, so the owner can finish its set-up before the handler is first
// called. Calling it again while the reader is joinable does nothing.
void LobbyChannel::Start() {
  if (!reader_.joinable()) reader_ = std::thread([this] { ReadLoop(); });
}

// The order matters: Close wakes the reader, the join waits until it has left the socket, and only
// then may the descriptor number be freed for reuse. This must not run on the reader thread, which
// cannot join itself.
LobbyChannel::~LobbyChannel() {
  Close();
  if (reader_.joinable()) reader_.join();
  close(fd_);
}

void LobbyChannel::Close() {
  // Set before the shutdown, so that the reader it wakes sees it and does not report the closing
  // to onClosed_.
  closing_ = true;
  // Wakes the reader's recv; the descriptor stays valid until the destructor.
  shutdown(fd_, SHUT_RDWR);
  MarkClosed();
}

void LobbyChannel::MarkClosed() {
  // Changing open_ under the lock keeps a Send that has just tested it from missing the wake-up.
  std::lock_guard lock(replyLock_);
  open_ = false;
  replied_.notify_all();
}

bool LobbyChannel::Write(uint32_t flags, uint32_t sequence, const LobbyFrame& frame) {
  if (frame.data.size() > LobbyFrame::kMaxData || !open_) return false;
  std::vector<uint8_t> bytes(kHeaderBytes + frame.data.size());
  const uint32_t header[] = {static_cast<uint32_t>(frame.data.size()), flags, sequence,
                             frame.target, frame.code, frame.wparam, frame.lparam, frame.copyKind};
  // Eight fields of 4 bytes fill the 32-byte header; their order must match the offsets in
  // ReadLoop.
  for (size_t i = 0; i < 8; ++i) Put32(&bytes[4 * i], header[i]);
  std::copy(frame.data.begin(), frame.data.end(), bytes.begin() + kHeaderBytes);
  // Held for the whole frame, so frames from different threads do not mix in the stream.
  std::lock_guard lock(writeLock_);
  if (WriteAll(fd_, bytes.data(), bytes.size())) return true;
  // Part of a frame may have gone out, so the stream cannot go on.
  shutdown(fd_, SHUT_RDWR);
  // This takes replyLock_ while writeLock_ is held, so nothing may take them the other way round.
  // Send lets go of replyLock_ before it writes.
  MarkClosed();
  return false;
}

bool LobbyChannel::Post(const LobbyFrame& frame) { return Write(0, 0, frame); }

// Not for use inside the handler: that runs on the reader thread, which alone takes in answers, so
// the wait would last its full time-out.
std::optional<uint32_t> LobbyChannel::Send(const LobbyFrame& frame, uint32_t timeoutMs) {
  uint32_t sequence;
  {
    std::lock_guard lock(replyLock_);
    if (!open_) return std::nullopt;
    sequence = ++nextSequence_;
    // The entry is made before the frame goes out, because the answer may arrive before Write
    // returns and ReadLoop drops one without an entry.
    pending_[sequence];
  }
  // Written without the reply lock, so that the reader can take an answer
  // while a large frame is still going out.
  const bool written = Write(kWantsReply, sequence, frame);
  std::unique_lock lock(replyLock_);
  if (written) {
    replied_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                      [&] { return pending_[sequence].has_value() || !open_; });
  }
  const std::optional<uint32_t> result = pending_[sequence];
  pending_.erase(sequence);
  return result;
}

void LobbyChannel::ReadLoop() {
  std::string reason = "the peer closed the link";
  for (;;) {
    uint8_t header[kHeaderBytes];
    if (!ReadAll(fd_, header, sizeof(header))) break;
    const uint32_t length = Get32(header);
    // Checked before the buffer is sized. The loop ends because the start of the next frame can no
    // longer be found.
    if (length > LobbyFrame::kMaxData) {
      reason = Format("a frame announced %u bytes of copy data", length);
      break;
    }
    const uint32_t flags = Get32(header + 4);
    const uint32_t sequence = Get32(header + 8);
    LobbyFrame frame;
    frame.target = Get32(header + 12);
    frame.code = Get32(header + 16);
    frame.wparam = Get32(header + 20);
    frame.lparam = Get32(header + 24);
    frame.copyKind = Get32(header + 28);
    frame.data.resize(length);
    if (!ReadAll(fd_, frame.data.data(), length)) break;

    if (flags & kIsReply) {
      std::lock_guard lock(replyLock_);
      // Only a sender still waiting has an entry; a late answer is dropped.
      if (auto waiting = pending_.find(sequence); waiting != pending_.end()) {
        waiting->second = frame.lparam;
        replied_.notify_all();
      }
      continue;
    }
    // Runs with no lock held, so the handler may post frames itself. The next frame is not read
    // until it returns.
    const uint32_t result = handler_ ? handler_(frame) : 0;
    if (flags & kWantsReply) {
      LobbyFrame reply;
      reply.lparam = result;
      Write(kIsReply, sequence, reply);
    }
  }
  MarkClosed();
  if (onClosed_ && !closing_) onClosed_(reason);
}

std::unique_ptr<LobbyChannelListener> LobbyChannelListener::Listen(uint32_t lobbyWindow) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  socklen_t length = 0;
  const sockaddr_un address = AddressOf(lobbyWindow, length);
  // Binding fails while another socket holds the name, so a second listener for the same window
  // gets null.
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<LobbyChannelListener>(new LobbyChannelListener(fd));
}

LobbyChannelListener::~LobbyChannelListener() { close(fd_); }

std::unique_ptr<LobbyChannel> LobbyChannelListener::Accept(LobbyChannel::Handler handler,
                                                          uint32_t timeoutMs,
                                                          LobbyChannel::ClosedHandler onClosed) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The deadline is fixed once, so clients turned away do not extend it. Zero still polls, so a
    // time-out of 0 can take a client already waiting.
    if (left.count() < 0) return nullptr;
    pollfd wait{fd_, POLLIN, 0};
    const int ready = poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return nullptr;
    const int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    if (!SameUser(client)) {
      close(client);
      continue;
    }
    // The handlers are moved only on this path, so they are still whole after earlier clients were
    // turned away.
    return std::make_unique<LobbyChannel>(client, std::move(handler), std::move(onClosed));
  }
}

}  // namespace platform
