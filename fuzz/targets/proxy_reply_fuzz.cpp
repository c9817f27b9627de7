// Arbitrary bytes as a proxy's replies to the tunnel handshake: a proxy on
// the loopback sends them all, then closes its side and reads what the
// client sends until the client closes.
//
// Input: byte 0 picks the proxy kind (SOCKS4, SOCKS4A, SOCKS5 with and
// without credentials, HTTP with and without credentials, a SOCKS4 and a
// SOCKS5 listen); the rest is what the proxy sends. The handshake must end as
// soon as the bytes are all read, and it may succeed only on a reply that
// grants the tunnel.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "fuzz/driver/fuzz_seeds.h"
#include "net/blocking_proxy_socket.h"
#include "net/resolve_address.h"

namespace {

struct Kind {
  int32_t type;
  const char* host;  // the target as the user names it
  const char* user;  // null: no credentials
  bool listen = false;  // a BIND for a peer at 127.0.0.1 instead of a connect
};

// The name never resolves here, so it goes to the proxy as a name.
constexpr Kind kKinds[] = {
    {kProxySocks4, "127.0.0.1", nullptr},   {kProxySocks4A, "game.example", nullptr},
    {kProxySocks5, "game.example", nullptr}, {kProxySocks5, "127.0.0.1", "user"},
    {kProxyHttp, "game.example", nullptr},  {kProxyHttp, "127.0.0.1", "user"},
    {kProxySocks4, "", nullptr, true},      {kProxySocks5, "", nullptr, true},
};
constexpr int kTargetPort = 4321;
constexpr int kTimeoutSeconds = 10;
// A handshake that has not ended this long after the proxy closed waits for
// bytes that will never come.
constexpr auto kMostWait = std::chrono::seconds(5);

// The loopback proxy's listening socket, made once.
struct Listener {
  Listener() {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 4) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      __builtin_trap();
    }
    port = ntohs(address.sin_port);
    SetNameResolverForTesting([](const std::string&) { return std::optional<uint32_t>(); });
  }
  int fd = -1;
  uint16_t port = 0;
};

bool Readable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, timeoutMs) == 1;
}

// One connection: the reply, the close of the proxy's side, then whatever
// the client sends until it closes.
void ServeOnce(int listenFd, std::string_view reply) {
  if (!Readable(listenFd, kTimeoutSeconds * 1000)) return;
  const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  for (size_t sent = 0; sent < reply.size();) {
    const ssize_t n = send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  shutdown(fd, SHUT_WR);
  char sink[4096];
  while (Readable(fd, kTimeoutSeconds * 1000) && recv(fd, sink, sizeof sink, 0) > 0) {
  }
  close(fd);
}

// A listen through the proxy, driven until the peer is accepted or the
// handshake ends.
class ListeningSocket : public ProxySocket {
 public:
  bool Run(int32_t type, uint16_t proxyPort) {
    SetProxy(type, "127.0.0.1", proxyPort);
    if (!Create() || !ListenThroughProxy(htonl(INADDR_LOOPBACK))) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeoutSeconds);
    while (!accepted_ && !failed_ && std::chrono::steady_clock::now() < deadline) PumpEvents(50);
    return accepted_;
  }

 protected:
  void ProxyOperationFailed(int32_t /*operation*/) override { failed_ = true; }
  void ListenFinished(uint32_t /*address*/, uint16_t /*port*/) override {}
  void OnAccept(int error) override { accepted_ = error == 0; }

 private:
  bool accepted_ = false;
  bool failed_ = false;
};

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

std::string Input(size_t kind, const std::string& reply) { return std::string(1, static_cast<char>(kind)) + reply; }

// Whether the replies grant a tunnel of this kind at all.
bool Grants(const Kind& kind, std::string_view r) {
  if (kind.listen && kind.type == kProxySocks4)  // two replies
    return r.size() >= 16 && r[0] == 0 && r[1] == 90 && r[8] == 0 && r[9] == 90;
  switch (kind.type) {
    case kProxySocks4:
    case kProxySocks4A: return r.size() >= 8 && r[0] == 0 && r[1] == 90;
    case kProxySocks5: return r.size() >= 2 && r[0] == 5;
    case kProxyHttp: return r.rfind("HTTP/", 0) == 0 && r.find("\r\n\r\n") != std::string_view::npos;
  }
  return false;
}

}  // namespace

// The replies a proxy gives when it grants the tunnel, as the handshake
// tests' proxies send them.
std::vector<std::string> FuzzSeeds() {
  const std::string ipv4Reply = Bytes({5, 0, 0, 1, 127, 0, 0, 1, 0x10, 0xE1});
  const std::string nameReply = Bytes({5, 0, 0, 3, 12}) + "game.example" + Bytes({0x10, 0xE1});
  const std::string ok = "HTTP/1.1 200 Connection established\r\nProxy-Agent: test\r\n\r\n";
  return {
      Input(0, Bytes({0, 90, 0, 0, 0, 0, 0, 0})),
      Input(1, Bytes({0, 90, 0x10, 0xE1, 127, 0, 0, 1}) + "tunnel data"),
      Input(2, Bytes({5, 0}) + nameReply),
      Input(3, Bytes({5, 2, 1, 0}) + ipv4Reply),
      Input(3, Bytes({5, 0}) + Bytes({5, 0, 0, 4}) + std::string(16, '\x01') + Bytes({0x10, 0xE1})),
      Input(4, ok),
      Input(5, "HTTP/1.0 407 Proxy Authentication Required\r\n\r\n"),
      Input(6, Bytes({0, 90, 0x12, 0x34, 0, 0, 0, 0, 0, 90, 0, 0, 0, 0, 0, 0}) + "peer data"),
      Input(7, Bytes({5, 0}) + ipv4Reply + nameReply),
  };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Listener listener;
  if (size < 1) return 0;
  const Kind& kind = kKinds[data[0] % std::size(kKinds)];
  const std::string_view reply(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::thread proxy(ServeOnce, listener.fd, reply);
  const auto start = std::chrono::steady_clock::now();
  bool connected = false;
  if (kind.listen) {
    ListeningSocket socket;
    connected = socket.Run(kind.type, listener.port);
  } else {
    BlockingProxySocket socket;
    connected = socket.ConnectBlocking(kind.host, kTargetPort, kind.type, "127.0.0.1", listener.port, kind.user,
                                       kind.user != nullptr ? "secret" : nullptr, kTimeoutSeconds);
  }  // closed: the proxy stops reading
  const auto waited = std::chrono::steady_clock::now() - start;
  proxy.join();
  if (!connected && waited > kMostWait) __builtin_trap();
  if (connected && !Grants(kind, reply)) __builtin_trap();
  return 0;
}
