#pragma once
// The link between a game client and the lobby program that started it: the
// window messages and copy-data records the two exchange, carried over a
// local stream socket. The lobby listens under a name made from its window
// handle, which the client finds on its command line; only a peer of the same
// user is accepted.
//
// Each frame names the window it is for, the message code and its two
// parameters, and, for copy data, the record's kind and bytes. A posted frame
// is only written; a sent one waits, up to its time-out, for the peer's
// handler to give a result.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

struct LobbyFrame {
  // Larger copy data is a broken peer: the channel closes.
  static constexpr size_t kMaxData = 1 << 20;

  uint32_t target = 0;
  uint32_t code = 0;
  uint32_t wparam = 0;
  uint32_t lparam = 0;
  uint32_t copyKind = 0;
  std::vector<uint8_t> data;
};

// The socket name (abstract namespace) of the lobby with that window handle.
std::string LobbyChannelName(uint32_t lobbyWindow);

class LobbyChannel {
 public:
  // Runs on the channel's own reader thread for every frame that arrives; its
  // result answers a sent frame. It may post, but must not send or close.
  using Handler = std::function<uint32_t(LobbyFrame& frame)>;
  // Runs once on the reader thread when the link ends other than by Close,
  // with why: the peer went, or it sent a broken frame.
  using ClosedHandler = std::function<void(const std::string& reason)>;

  // Null when no lobby listens under that handle or it belongs to another user.
  // The channel reads nothing until Start.
  static std::unique_ptr<LobbyChannel> Connect(uint32_t lobbyWindow, Handler handler,
                                               ClosedHandler onClosed = nullptr);
  // Takes a connected socket descriptor.
  LobbyChannel(int fd, Handler handler, ClosedHandler onClosed = nullptr);
  // Starts the reader thread. Called by the owner once it holds the channel,
  // so no handler runs before the owner can reach the channel; a sent frame
  // is answered only after it.
  void Start();
  // Closes the link and waits for the reader thread.
  ~LobbyChannel();
  LobbyChannel(const LobbyChannel&) = delete;
  LobbyChannel& operator=(const LobbyChannel&) = delete;

  // False when the link is closed. A peer that has not taken the whole frame
  // within 5 s is taken for hung: the link then closes.
  bool Post(const LobbyFrame& frame);
  // The peer handler's result; nothing when the link is closed or the
  // time-out passes first (a later answer is then dropped).
  std::optional<uint32_t> Send(const LobbyFrame& frame, uint32_t timeoutMs);
  // False once the peer has gone, a broken frame arrived or Close was called.
  bool IsOpen() const { return open_.load(); }
  void Close();

 private:
  bool Write(uint32_t flags, uint32_t sequence, const LobbyFrame& frame);
  void ReadLoop();
  void MarkClosed();

  const int fd_;
  Handler handler_;
  ClosedHandler onClosed_;
  std::atomic<bool> open_{true};
  std::atomic<bool> closing_{false};  // Close was called
  std::mutex writeLock_;
  std::mutex replyLock_;
  std::condition_variable replied_;
  uint32_t nextSequence_ = 0;  // guarded by replyLock_, as is the map
  std::map<uint32_t, std::optional<uint32_t>> pending_;
  std::thread reader_;
};

// The lobby's side: listens until destroyed.
class LobbyChannelListener {
 public:
  // Null when the name is taken or the socket cannot be made.
  static std::unique_ptr<LobbyChannelListener> Listen(uint32_t lobbyWindow);
  ~LobbyChannelListener();
  LobbyChannelListener(const LobbyChannelListener&) = delete;
  LobbyChannelListener& operator=(const LobbyChannelListener&) = delete;

  // The next client of the same user; null when none came within the time-out.
  std::unique_ptr<LobbyChannel> Accept(LobbyChannel::Handler handler, uint32_t timeoutMs,
                                       LobbyChannel::ClosedHandler onClosed = nullptr);

 private:
  explicit LobbyChannelListener(int fd) : fd_(fd) {}
  const int fd_;
};

}  // namespace platform
