#pragma once
// The stand-in's ear at the table server: a connection that watches one
// table and hands each looker-on notice to a callback, on the connection's
// own receiving thread.

#include <cstdint>
#include <functional>

#include "net/net_socket.h"
#include "platform/worker_thread.h"
#include "tools/table-file/lobby_watch.h"

class TableWatch {
 public:
  // `joined` true for a looker-on who came, false for one who left.
  using OnLooker = std::function<void(bool joined, const LobbyLookerNotice& notice)>;

  explicit TableWatch(OnLooker onLooker);
  ~TableWatch();
  TableWatch(const TableWatch&) = delete;
  TableWatch& operator=(const TableWatch&) = delete;

  // Connects with the game's codec and asks to watch the table; true once
  // the server took the watch, after the lookers-on already there were told.
  bool Start(uint16_t port, int32_t roomId, int32_t tableNo);
  // Whether the server is still there.
  bool IsOpen() const { return open_.load(); }

 private:
  const OnLooker onLooker_;
  platform::WorkerThread receiver_;
  NetSocket socket_;
  std::atomic<bool> open_{false};
};
