#pragma once
// One client of a message server: reads the greeting, then cuts and checks
// frames and hands each whole request on; answers (type-2 frames with the
// request's id) and notifications (type-1 frames with the connection's own
// ids) are queued and written as the socket takes them. Lives on the
// server's loop thread.

#include <atomic>
#include <cstdint>
#include <string>

#include "net/event_loop.h"
#include "net/frame_receiver.h"
#include "net/net_buffer.h"
#include "net/wire_format.h"

class MessageServer;

class ServerConnection {
 public:
  ServerConnection(MessageServer& server, int fd, uint64_t id, std::string peer);
  ~ServerConnection();
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  uint64_t Id() const { return id_; }
  const std::string& Peer() const { return peer_; }
  bool IsOpen() const { return fd_ >= 0; }
  size_t QueuedBytes() const { return out_.GetSize(); }

  // A message already composed into its chunk stream (MessageServer::Compose),
  // so that one notification to many clients is composed once. False when
  // the connection is closed or was closed for it (its output over the cap).
  bool Answer(int32_t requestId, const NetBuffer& chunks);
  bool Notify(const NetBuffer& chunks);
  bool Answer(int32_t requestId, const MessageRecord& answer);
  bool Notify(const MessageRecord& message);

  // Ends the connection at once; the server tells its handler with `reason`
  // in the loop's next turn, and the object lives until then.
  void Close(const std::string& reason);

 private:
  friend class MessageServer;
  struct Sink;

  bool Start(uint32_t greetingTimeoutMs);
  void OnEvents(uint32_t events);
  void OnReadable();
  // False when the greeting was wrong; true when it is done or incomplete.
  bool TakeGreeting();
  bool Queue(int32_t frameType, int32_t messageId, const NetBuffer& chunks);
  void Flush();

  MessageServer& server_;
  int fd_;
  const uint64_t id_;
  const std::string peer_;
  bool greeted_ = false;
  EventLoop::TimerId greetingTimer_ = 0;
  NetBuffer in_;
  FrameReceiver receiver_;
  NetBuffer out_;
  bool writeWatched_ = false;
  int32_t messageIds_ = 0;
  std::atomic<int32_t> frameSequence_{0};
};
