// Request round trips through the table server with 1, 30 and 300 clients
// on loopback, next to a raw TCP echo server on the same event loop (the
// limit: no frames, no codec, no rules). Each client keeps one request in
// flight. The server's runs report their rate as a ratio to the echo run of
// the same client count ("vs_echo"), measured in the same process.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "client/game_connection.h"
#include "client/game_requests.h"
#include "net/byte_order.h"
#include "net/codec_flags.h"
#include "net/event_loop.h"
#include "net/frame_writer.h"
#include "net/incoming_message.h"
#include "net/message_codec.h"
#include "tools/table-server/server_log.h"
#include "tools/table-server/table_server.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRoundTripsPerClient = 20;

// The echo rate of each client count, for the server's ratio.
std::map<int64_t, double>& EchoRates() {
  static std::map<int64_t, double> rates;
  return rates;
}

int Connect(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

// A version check as the client sends it: one frame, awaiting its answer.
std::vector<uint8_t> VersionRequest() {
  MessageRecord request;
  request.header.code = REQ_CHECK_VERSION;
  NetBuffer chunks;
  ComposeMessage(request, CodecSettings(kDefaultCodecKey.data(), 128, kStageAes, 0), kMaxChunkSize, chunks);
  std::atomic<int32_t> sequence{0};
  NetBuffer frames;
  AppendMessageFrames(chunks, 1, true, sequence, true, frames);
  return {frames.Data(), frames.Data() + frames.GetSize()};
}

// Clients on one thread, each with one request in flight; an answer is one
// whole frame ([int32 L][L bytes]) from either peer.
class Driver {
 public:
  Driver(uint16_t port, int clients, bool greet) : epoll_(epoll_create1(EPOLL_CLOEXEC)) {
    NetBuffer greeting;
    AppendGreeting(greeting);
    for (int i = 0; i < clients; ++i) {
      Client c;
      c.fd = Connect(port);
      if (c.fd < 0) return;
      if (greet) send(c.fd, greeting.Data(), greeting.GetSize(), MSG_NOSIGNAL);
      clients_.push_back(std::move(c));
    }
    for (size_t i = 0; i < clients_.size(); ++i) {
      epoll_event e{};
      e.events = EPOLLIN;
      e.data.u64 = i;
      epoll_ctl(epoll_, EPOLL_CTL_ADD, clients_[i].fd, &e);
    }
    ok_ = static_cast<int>(clients_.size()) == clients;
  }
  ~Driver() {
    for (Client& c : clients_) close(c.fd);
    close(epoll_);
  }
  bool ok() const { return ok_; }

  // Every client makes `count` round trips; their times go to `us`.
  bool Run(const std::vector<uint8_t>& request, int count, std::vector<double>& us) {
    size_t finished = 0;
    for (Client& c : clients_) {
      c.left = count;
      Send(c, request);
    }
    epoll_event events[256];
    while (finished < clients_.size()) {
      const int n = epoll_wait(epoll_, events, 256, 5000);
      if (n <= 0) return false;
      for (int i = 0; i < n; ++i) {
        Client& c = clients_[events[i].data.u64];
        uint8_t block[4096];
        const ssize_t got = recv(c.fd, block, sizeof block, 0);
        if (got <= 0) return false;
        c.in.insert(c.in.end(), block, block + got);
        while (c.in.size() >= 4 && c.in.size() >= 4 + static_cast<size_t>(LoadLEInt32(c.in.data()))) {
          c.in.erase(c.in.begin(), c.in.begin() + 4 + LoadLEInt32(c.in.data()));
          us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - c.sent).count());
          if (--c.left > 0) {
            Send(c, request);
          } else {
            ++finished;
          }
        }
      }
    }
    return true;
  }

 private:
  struct Client {
    int fd = -1;
    int left = 0;
    Clock::time_point sent;
    std::vector<uint8_t> in;
  };
  static void Send(Client& c, const std::vector<uint8_t>& bytes) {
    c.sent = Clock::now();
    send(c.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }

  int epoll_;
  bool ok_ = false;
  std::vector<Client> clients_;
};

// The limit: every byte read goes straight back, on the server's own loop.
class EchoServer {
 public:
  EchoServer() {
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listen_, SOMAXCONN);
    socklen_t size = sizeof a;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &size);
    port_ = ntohs(a.sin_port);
    loop_.Watch(listen_, EPOLLIN, [this](uint32_t) { Accept(); });
    thread_ = std::thread([this] { loop_.Run(); });
  }
  ~EchoServer() {
    loop_.Stop();
    thread_.join();
    for (int fd : clients_) close(fd);
    close(listen_);
  }
  uint16_t port() const { return port_; }

 private:
  void Accept() {
    for (;;) {
      const int fd = accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return;
      const int on = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      clients_.push_back(fd);
      loop_.Watch(fd, EPOLLIN, [fd](uint32_t) {
        uint8_t block[4096];
        const ssize_t got = recv(fd, block, sizeof block, 0);
        if (got > 0) send(fd, block, static_cast<size_t>(got), MSG_NOSIGNAL);
      });
    }
  }

  EventLoop loop_;
  int listen_ = -1;
  uint16_t port_ = 0;
  std::vector<int> clients_;
  std::thread thread_;
};

class RunningServer {
 public:
  RunningServer() : log_(true), server_(loop_, Options(), log_) {
    std::string error;
    server_.Start(error);
    thread_ = std::thread([this] { loop_.Run(); });
  }
  ~RunningServer() {
    loop_.Post([this] { server_.Shutdown(); });
    loop_.Stop();
    thread_.join();
  }
  uint16_t port() const { return server_.Port(); }

 private:
  static TableServerOptions Options() {
    TableServerOptions options = DefaultTableServerOptions();
    options.port = 0;
    return options;
  }
  ServerLog log_;
  EventLoop loop_;
  TableServer server_;
  std::thread thread_;
};

void Report(benchmark::State& state, std::vector<double>& us, double seconds) {
  const double roundTrips = static_cast<double>(us.size());
  state.SetItemsProcessed(static_cast<int64_t>(us.size()));
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["p50_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
  state.counters["rate"] = roundTrips / seconds;
}

template <class Peer>
double RunPeer(benchmark::State& state, bool greet, const std::vector<uint8_t>& request) {
  Peer peer;
  const int clients = static_cast<int>(state.range(0));
  Driver driver(peer.port(), clients, greet);
  if (!driver.ok()) {
    state.SkipWithError("connect failed");
    return 0;
  }
  std::vector<double> us;
  us.reserve(1 << 20);
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!driver.Run(request, kRoundTripsPerClient, us)) {
      state.SkipWithError("a round trip failed");
      break;
    }
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  Report(state, us, seconds);
  return seconds > 0 ? static_cast<double>(us.size()) / seconds : 0;
}

void BM_EchoRoundTrips(benchmark::State& state) {
  EchoRates()[state.range(0)] = RunPeer<EchoServer>(state, false, VersionRequest());
}

void BM_TableServerRoundTrips(benchmark::State& state) {
  const double rate = RunPeer<RunningServer>(state, true, VersionRequest());
  const double echo = EchoRates()[state.range(0)];
  if (echo > 0) state.counters["vs_echo"] = rate / echo;
}

}  // namespace

// The echo runs first, so that each server run finds its peer's rate.
BENCHMARK(BM_EchoRoundTrips)->Arg(1)->Arg(30)->Arg(300)->UseRealTime();
BENCHMARK(BM_TableServerRoundTrips)->Arg(1)->Arg(30)->Arg(300)->UseRealTime();
