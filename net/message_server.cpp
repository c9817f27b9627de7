/*
 * Accepts TCP clients on an event loop and owns their connections until after they close. A
 * readable listening socket leads to OnAcceptable, which files each client under a fresh id, tells
 * the handler and then starts it. A closed connection comes back through Forget, which takes it
 * out of the map at once but leaves the handler's OnClosed call and the freeing to a posted task.
 * That task may outlive the server, so it checks a shared flag before touching it.
 */
#include "net/message_server.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "net/incoming_message.h"
#include "net/resolve_address.h"

namespace {

// Bounds one turn, so a rush of new clients cannot keep the loop from its other sockets; the rest
// wait in the backlog.
constexpr int kAcceptsPerTurn = 64;
// Out of descriptors: the listening socket stays readable, so accepting
// pauses instead of spinning.
constexpr uint32_t kAcceptPauseMs = 100;

std::string PeerName(const sockaddr_in& a) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(a.sin_port));
}

}  // namespace

// A chunk size outside 1..kMaxChunkSize becomes kMaxChunkSize, so ComposeMessage never fails on
// its range check here.
MessageServer::MessageServer(EventLoop& loop, const CodecSettings& codec, bool checksum,
                             int32_t maxChunk, const ServerLimits& limits, Handler& handler)
    : loop_(loop),
      codec_(codec),
      checksum_(checksum),
      maxChunk_(maxChunk >= 1 && maxChunk <= kMaxChunkSize ? maxChunk : kMaxChunkSize),
      limits_(limits),
      handler_(handler) {}

MessageServer::~MessageServer() {
  CloseAll("server stopped");
  // The closes above post tasks that may run after this object is gone. Dropping the flag makes
  // them skip the handler and only release their connection.
  alive_.reset();
}

bool MessageServer::Listen(const std::string& host, uint16_t port) {
  sockaddr_in address{};
  if (listenFd_ >= 0 || !ResolveAddress(host, port, address)) return false;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const int on = 1;
  // Lets a restarted server bind the port while old connections still sit in TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  socklen_t size = sizeof address;
  // getsockname overwrites `address` with what was really bound, so a request for port 0 still
  // yields the true port below.
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd, SOMAXCONN) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
      !loop_.Watch(fd, EPOLLIN, [this](uint32_t) { OnAcceptable(); })) {
    close(fd);
    return false;
  }
  // Stored only once everything succeeded; after a failure listenFd_ is still -1 and Listen can be
  // tried again.
  listenFd_ = fd;
  port_ = ntohs(address.sin_port);
  return true;
}

bool MessageServer::Compose(const MessageRecord& message, NetBuffer& chunks) const {
  return ComposeMessage(message, codec_, maxChunk_, chunks);
}

void MessageServer::OnAcceptable() {
  for (int i = 0; i < kAcceptsPerTurn; ++i) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    const int fd = accept4(listenFd_, reinterpret_cast<sockaddr*>(&address), &size,
                           SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      // An interrupted call, or a client that gave up while queued, says nothing about the next
      // one in the backlog.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        handler_.OnRefused("", "out of descriptors");
        PauseAccepting();
      }
      // Also the normal way out: EAGAIN once the backlog is empty.
      return;
    }
    const std::string peer = PeerName(address);
    if (connections_.size() >= limits_.maxConnections) {
      close(fd);
      handler_.OnRefused(peer, "too many connections");
      continue;
    }
    const int on = 1;
    // Turns off Nagle's algorithm, so small frames are not held back to be merged.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto owned = std::make_unique<ServerConnection>(*this, fd, nextId_++, peer);
    ServerConnection& client = *owned;
    // Filed before the handler hears of it, so a Close from inside OnOpened finds its entry. The
    // reference stays usable for the IsOpen test because Forget puts off the freeing.
    connections_.emplace(client.Id(), std::move(owned));
    handler_.OnOpened(client);
    if (client.IsOpen() && !client.Start(limits_.greetingTimeoutMs)) client.Close("cannot watch the socket");
  }
}

void MessageServer::PauseAccepting() {
  // Asking for no events keeps the socket registered while the waiting backlog no longer wakes the
  // loop.
  if (listenFd_ < 0 || !loop_.Rewatch(listenFd_, 0)) return;
  loop_.CancelTimer(acceptTimer_);
  acceptTimer_ = loop_.AddTimer(kAcceptPauseMs, [this] {
    acceptTimer_ = 0;
    if (listenFd_ >= 0) loop_.Rewatch(listenFd_, EPOLLIN);
  });
}

void MessageServer::NoteQueued(size_t bytes) { peakQueued_ = std::max(peakQueued_, bytes); }

size_t MessageServer::QueuedBytes() const {
  size_t total = 0;
  for (const auto& [id, client] : connections_) total += client->QueuedBytes();
  return total;
}

void MessageServer::Forget(ServerConnection& client, const std::string& reason) {
  auto it = connections_.find(client.Id());
  // A second call for the same client ends here, so OnClosed is posted once.
  if (it == connections_.end()) return;
  // The task's copy of this pointer keeps the connection alive until OnClosed has returned.
  std::shared_ptr<ServerConnection> dead = std::move(it->second);
  connections_.erase(it);
  // Told, and freed, once the loop's turn is over: the handler may be in the
  // middle of a call for this very client, or walking a list that holds it.
  std::weak_ptr<bool> alive = alive_;
  loop_.Post([this, alive, dead, reason] {
    if (alive.lock()) handler_.OnClosed(*dead, reason);
  });
}

// Takes begin() afresh each time, as Forget erases the entry and would invalidate a held iterator.
// The loop ends only because each Close removes its client from the map.
void MessageServer::CloseAll(const std::string& reason) {
  while (!connections_.empty()) connections_.begin()->second->Close(reason);
  loop_.CancelTimer(acceptTimer_);
  acceptTimer_ = 0;
  if (listenFd_ >= 0) {
    loop_.Unwatch(listenFd_);
    close(listenFd_);
    listenFd_ = -1;
  }
}
