// hookgame-table-server [--port N] [--quiet] [--table-file PATH]... [--round-ms MS]
//                       [--max-connections N] [--max-queued-kb KB] [--key HEX]
//
// The game server for loopback play (options in table_server_options.h).
// Prints "listening PORT" on stdout once clients can connect, then logs one
// line per connection, table event and refusal to stderr. SIGINT or SIGTERM
// ends it with status 0; status 1 when it cannot start, 2 for bad arguments.

#include <signal.h>
#include <sys/epoll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "net/event_loop.h"
#include "tools/table-server/server_log.h"
#include "tools/table-server/table_server.h"
#include "tools/table-server/table_server_options.h"

namespace {

// The signals arrive as a descriptor the loop watches, so the loop stops in
// its own turn rather than inside a handler.
int WatchStopSignals(EventLoop& loop) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  if (sigprocmask(SIG_BLOCK, &signals, nullptr) != 0) return -1;
  const int fd = signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
  if (fd >= 0) loop.Watch(fd, EPOLLIN, [&loop](uint32_t) { loop.Stop(); });
  return fd;
}

}  // namespace

int main(int argc, char** argv) {
  TableServerOptions options;
  std::string error;
  if (!ParseTableServerOptions(argc, argv, options, error)) {
    std::fprintf(stderr,
                 "hookgame-table-server: %s\nusage: hookgame-table-server [--port N] [--quiet] "
                 "[--table-file PATH]... [--round-ms MS] [--max-connections N] [--max-queued-kb KB] "
                 "[--key HEX]\n",
                 error.c_str());
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  ServerLog log(options.quiet);
  log.TakeGameLog();
  EventLoop loop;
  const int signals = WatchStopSignals(loop);
  TableServer server(loop, options, log);
  if (!loop.IsValid() || signals < 0 || !server.Start(error)) {
    std::fprintf(stderr, "hookgame-table-server: %s\n", error.empty() ? "no event loop" : error.c_str());
    return 1;
  }
  std::printf("listening %u\n", server.Port());
  std::fflush(stdout);
  loop.Run();
  server.Shutdown();
  log.Line("stopped");
  loop.Unwatch(signals);
  close(signals);
  return 0;
}
