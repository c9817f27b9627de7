#pragma once
// The server side of the wire format: listens on a TCP port, accepts many
// clients on one event loop and hands their requests to a handler, which
// answers or notifies through the client's connection. The same frames,
// codec stages and checks as the client's socket; none of its threads.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "net/event_loop.h"
#include "net/message_codec.h"
#include "net/server_connection.h"
#include "net/server_limits.h"
#include "net/wire_format.h"

class MessageServer {
 public:
  class Handler {
   public:
    virtual ~Handler() = default;
    virtual void OnOpened(ServerConnection& client) = 0;
    // A whole request; `source.wantsResponse` says whether it awaits an answer.
    virtual void OnMessage(ServerConnection& client, const SourceRecord& source, MessageRecord&& message) = 0;
    // A message lost with the stream intact; the connection stays.
    virtual void OnDropped(ServerConnection& client, const char* why) = 0;
    // The connection is gone. Told in the loop's turn after the close, never
    // from inside a send or a handler call; `client` must not be kept past it.
    virtual void OnClosed(ServerConnection& client, const std::string& reason) = 0;
    // A connection refused before it became a client (over the cap, say).
    virtual void OnRefused(const std::string& peer, const std::string& reason) = 0;
  };

  MessageServer(EventLoop& loop, const CodecSettings& codec, bool checksum, int32_t maxChunk,
                const ServerLimits& limits, Handler& handler);
  // Closes every connection; the handler is not told any more.
  ~MessageServer();
  MessageServer(const MessageServer&) = delete;
  MessageServer& operator=(const MessageServer&) = delete;

  // Binds `host` (an IPv4 address) and `port`; port 0 takes a free one.
  bool Listen(const std::string& host, uint16_t port);
  uint16_t Port() const { return port_; }

  // The chunk stream of a message with this server's codec; false when a stage failed.
  bool Compose(const MessageRecord& message, NetBuffer& chunks) const;
  // Closes every client, then stops listening.
  void CloseAll(const std::string& reason);

  size_t ConnectionCount() const { return connections_.size(); }
  // Output bytes waiting over all clients now, and the most any one client
  // ever had waiting.
  size_t QueuedBytes() const;
  size_t PeakQueuedBytes() const { return peakQueued_; }

  EventLoop& Loop() { return loop_; }
  const ServerLimits& Limits() const { return limits_; }

 private:
  friend class ServerConnection;

  void OnAcceptable();
  void PauseAccepting();
  void NoteQueued(size_t bytes);
  // The connection closed itself: tell the handler, free it after this turn.
  void Forget(ServerConnection& client, const std::string& reason);

  EventLoop& loop_;
  const CodecSettings codec_;
  const bool checksum_;
  const int32_t maxChunk_;
  const ServerLimits limits_;
  Handler& handler_;
  int listenFd_ = -1;
  uint16_t port_ = 0;
  EventLoop::TimerId acceptTimer_ = 0;
  uint64_t nextId_ = 1;
  size_t peakQueued_ = 0;
  std::unordered_map<uint64_t, std::unique_ptr<ServerConnection>> connections_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
