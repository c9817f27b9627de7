#pragma once
// A table server in the test's process, on its own loop thread, with its log
// lines kept for the test to read.

#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/event_loop.h"
#include "tools/table-server/server_log.h"
#include "tools/table-server/table_server.h"
#include "tools/table-server/table_server_options.h"

namespace tabletest {

// Port 0, short rounds, the log kept.
TableServerOptions TestOptions(int32_t roundMs = 1000);

class RunningTableServer {
 public:
  explicit RunningTableServer(const TableServerOptions& options = TestOptions());
  ~RunningTableServer();

  uint16_t port() const { return port_; }

  // Runs `fn` with the server on its loop thread and returns what it returns.
  template <class F>
  auto Query(F fn) -> decltype(fn(std::declval<TableServer&>())) {
    using Result = decltype(fn(std::declval<TableServer&>()));
    std::promise<Result> done;
    loop_.Post([&] {
      if constexpr (std::is_void_v<Result>) {
        fn(server_);
        done.set_value();
      } else {
        done.set_value(fn(server_));
      }
    });
    return done.get_future().get();
  }
  size_t Tables() { return Query([](TableServer& s) { return s.TableCount(); }); }
  size_t Clients() { return Query([](TableServer& s) { return s.ClientCount(); }); }
  // Waits until the server has `clients` clients (closes are told a turn late).
  bool WaitForClients(size_t clients, int timeoutMs = 3000);

  // "conn N" of the client whose end of the connection is `localPort`.
  std::string ConnectionOf(uint16_t localPort) const;
  // The log lines so far that contain `text`.
  std::vector<std::string> LogLines(const std::string& text) const;
  // Waits until at least `count` lines contain `text`.
  bool WaitForLog(const std::string& text, size_t count = 1, int timeoutMs = 3000) const;

 private:
  mutable std::mutex logLock_;
  std::vector<std::string> lines_;
  ServerLog log_;
  EventLoop loop_;
  TableServer server_;
  uint16_t port_ = 0;
  std::thread thread_;
};

}  // namespace tabletest
