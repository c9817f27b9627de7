#include "tests/net/proxy_test_peers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>

#include "net/blocking_proxy_socket.h"
#include "net/chunk_stream.h"
#include "net/frame_writer.h"
#include "net/net_socket.h"
#include "net/wire_format.h"
#include "tests/net/frame_test_util.h"
#include "tests/net/loopback_peer.h"

namespace proxytest {

namespace {

// Port 0 asks the kernel to pick a free port when the address is bound.
sockaddr_in Loopback(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Waits until `fd` or the stop descriptor is readable; false on stop.
bool WaitReadable(int fd, int stopFd, int timeoutMs = -1) {
  // Stop wins when both descriptors are ready. A timeout or a poll error also gives false; the
  // default of -1 waits without limit.
  pollfd p[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
  int n = poll(p, 2, timeoutMs);
  return n > 0 && p[1].revents == 0;
}

// Nothing reads the eventfd back, so its counter stays above zero and every later wait on it
// returns at once.
void Signal(int stopFd) {
  uint64_t one = 1;
  ssize_t r = write(stopFd, &one, sizeof one);
  (void)r;
}

}  // namespace

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The port is written only on success, so a caller's initial value survives a failure.
int ListenLoopback(uint16_t* port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = Loopback(0);
  socklen_t len = sizeof a;
  // The order matters: getsockname can report the kernel's choice only after bind has replaced
  // port 0.
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  *port = ntohs(a.sin_port);
  return fd;
}

// The probe socket is closed before returning so that the proxy can bind the port itself. The
// result is 0 if no socket could be opened.
uint16_t FreeLoopbackPort() {
  uint16_t port = 0;
  int fd = ListenLoopback(&port);
  if (fd >= 0) close(fd);
  return port;
}

// Listening starts before the thread does, so a client may connect as soon as the constructor
// returns and wait in the backlog.
EchoServer::EchoServer() {
  listenFd_ = ListenLoopback(&port_);
  stopFd_ = eventfd(0, EFD_CLOEXEC);
  thread_ = std::thread([this] { Run(); });
}

// The thread must be joined before the descriptors are closed, because it polls both until it sees
// the stop signal.
EchoServer::~EchoServer() {
  Signal(stopFd_);
  thread_.join();
  close(listenFd_);
  close(stopFd_);
}

// Slots 0 and 1 stay the listener and the stop descriptor; clients occupy index 2 onwards. One
// thread serves them all.
void EchoServer::Run() {
  std::vector<pollfd> fds{{listenFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
  for (;;) {
    if (poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[1].revents != 0) break;
    if (fds[0].revents & POLLIN) {
      int c = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c >= 0) fds.push_back({c, POLLIN, 0});
    }
    // The index moves on only when an entry is kept. Erasing index 2 of four entries shifts index
    // 3 down to 2, which is then looked at next. A client accepted in this round has revents 0 and
    // waits for the next poll.
    for (size_t i = 2; i < fds.size();) {
      if (fds[i].revents == 0) {
        ++i;
        continue;
      }
      uint8_t buf[4096];
      ssize_t n = recv(fds[i].fd, buf, sizeof buf, 0);
      if (n > 0 && send(fds[i].fd, buf, static_cast<size_t>(n), MSG_NOSIGNAL) == n) {
        ++i;
        continue;
      }
      close(fds[i].fd);
      fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (size_t i = 2; i < fds.size(); ++i) close(fds[i].fd);
}

ScriptedProxy::ScriptedProxy(std::vector<Step> script) : script_(std::move(script)) {
  listenFd_ = ListenLoopback(&port_);
  stopFd_ = eventfd(0, EFD_CLOEXEC);
  thread_ = std::thread([this] { Run(); });
}

// Stops in the same order as the echo server; a step blocked in a wait is woken by the signal.
ScriptedProxy::~ScriptedProxy() {
  Signal(stopFd_);
  thread_.join();
  close(listenFd_);
  close(stopFd_);
}

Bytes ScriptedProxy::Received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

// Accepts a single connection and runs the steps in order until one returns false, which closes
// it.
void ScriptedProxy::Run() {
  if (!WaitReadable(listenFd_, stopFd_)) return;
  int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  accepted_ = true;
  bool open = true;
  for (const Step& step : script_) {
    if (!(open = RunStep(fd, step))) break;
  }
  // Hold the connection until the test ends.
  if (open) WaitReadable(stopFd_, stopFd_);
  close(fd);
}

// True lets the script go on; false ends it and closes the connection.
bool ScriptedProxy::RunStep(int fd, const Step& step) {
  // Reading single bytes leaves anything past the current step in the socket for the next one.
  auto readByte = [&](uint8_t* b) {
    return WaitReadable(fd, stopFd_) && recv(fd, b, 1, 0) == 1;
  };
  // The test thread may call Received() while the script is still running, hence the lock.
  auto keep = [&](uint8_t b) {
    std::lock_guard<std::mutex> lock(mutex_);
    received_.push_back(b);
  };
  switch (step.kind) {
    case Step::kRead:
      for (size_t i = 0; i < step.count; ++i) {
        uint8_t b;
        if (!readByte(&b)) return false;
        keep(b);
      }
      return true;
    case Step::kReadHttpHead: {
      std::string head;
      // The size test comes first because size() - 4 would wrap around for a shorter head.
      while (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0) {
        uint8_t b;
        if (!readByte(&b)) return false;
        keep(b);
        head.push_back(static_cast<char>(b));
      }
      return true;
    }
    case Step::kSend:
      return send(fd, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL) ==
             static_cast<ssize_t>(step.bytes.size());
    case Step::kTrickle:
      for (uint8_t b : step.bytes) {
        if (send(fd, &b, 1, MSG_NOSIGNAL) != 1) return false;
        // The pause gives the client a chance to see the reply in pieces rather than in one read.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      return true;
    case Step::kClose:
      return false;
    case Step::kEcho:
      for (;;) {
        uint8_t buf[4096];
        // Stop counts as success here; the final hold in Run then returns at once, since the
        // signal is still set.
        if (!WaitReadable(fd, stopFd_)) return true;
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0 || send(fd, buf, static_cast<size_t>(n), MSG_NOSIGNAL) != n) return false;
      }
  }
  return false;
}

// PATH entries come first and so win over the system folders. Empty entries are skipped: in
// "/a::/b" the second has start 3 and end 3. After the last entry start becomes size() + 1, which
// ends the loop.
std::string FindProgram(const std::string& name) {
  std::string dirs = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";
  if (const char* path = getenv("PATH")) dirs = std::string(path) + ":" + dirs;
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return {};
}

ProxyProcess::ProxyProcess(const std::vector<std::string>& argv, uint16_t port,
                           const std::filesystem::path& logFile)
    : port_(port) {
  // The pointers borrow the strings in argv, and execv needs the closing null. The list is built
  // before the fork so the child needn't allocate.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0) {
      dup2(log, 1);
      dup2(log, 2);
    }
    // The child leads its own process group, which lets the destructor signal it and its children
    // together.
    setpgid(0, 0);
    execv(args[0], args.data());
    // Reached only if execv fails. _exit keeps the child from running the test program's exit
    // handlers or flushing its copied buffers.
    _exit(127);
  }
  if (pid_ < 0) return;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Each probe is a real connection that the proxy sees and loses again. If ten seconds pass,
  // ready_ stays false but pid_ is kept, so the destructor still ends the process.
  while (std::chrono::steady_clock::now() < deadline) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = Loopback(port);
    bool up = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    if (up) {
      ready_ = true;
      return;
    }
    // The child exited early and is now reaped; clearing pid_ stops the destructor from signalling
    // an id that may be reused.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

ProxyProcess::~ProxyProcess() {
  if (pid_ <= 0) return;
  kill(-pid_, SIGTERM);  // its own process group: the proxy and its children
  // Allows about two seconds, 100 rounds of 20 ms, for a clean exit before SIGKILL.
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(-pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

void WriteAll(int fd, const Bytes& bytes) {
  size_t sent = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (sent < bytes.size() && std::chrono::steady_clock::now() < deadline) {
    ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      // Waiting in slices of 100 ms lets the loop check its deadline again.
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 100);
    } else {
      break;
    }
  }
  ASSERT_EQ(sent, bytes.size());
}

// On a timeout, error or closed connection the result is shorter than n, so callers must check its
// size.
Bytes ReadExactly(int fd, size_t n) {
  Bytes out(n);
  size_t got = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (got < n && std::chrono::steady_clock::now() < deadline) {
    ssize_t r = recv(fd, out.data() + got, n - got, 0);
    if (r > 0) {
      got += static_cast<size_t>(r);
    } else if (r < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, 100);
    } else {
      break;
    }
  }
  out.resize(got);
  return out;
}

void ExpectTunnelEchoesWireRequest(int fd) {
  ASSERT_GE(fd, 0);
  NetBuffer wire;
  AppendGreeting(wire);
  NetBuffer body;
  std::vector<uint8_t> composed = nettest::Body(200110, ToBytes("version check through a proxy"));
  body.Append(composed.data(), composed.size());
  NetBuffer chunks;
  ASSERT_EQ(SplitChunks(body, chunks, kMaxChunkSize), 1);
  std::atomic<int32_t> sequence{0};
  NetBuffer frames;
  ASSERT_TRUE(AppendMessageFrames(chunks, 1, true, sequence, true, frames));
  wire.Append(frames.Data(), frames.GetSize());
  Bytes sent(wire.Data(), wire.Data() + wire.GetSize());
  WriteAll(fd, sent);
  Bytes back = ReadExactly(fd, sent.size());
  ASSERT_EQ(back, sent);
  // The greeting comes before the frames, so this offset equals its length and the checksum covers
  // only the frames.
  size_t frameStart = sent.size() - frames.GetSize();
  EXPECT_TRUE(FrameCrcMatches(back.data() + frameStart, frames.GetSize()));
}

// Detach passes the tunnel's descriptor to the connection, so the tunnel must already be
// connected.
void ExpectRequestRoundTripAfterHandOver(BlockingProxySocket& tunnel, nettest::LoopbackPeer& peer) {
  NetSocket connection(nettest::GameCodec(), true, kMaxChunkSize);
  ASSERT_TRUE(connection.Attach(tunnel.Detach(), NetSocket::StartOptions{}));
  ASSERT_TRUE(peer.Accept());
  // The greeting is 4 leading bytes plus 19 of text, 23 in all, and must be taken off the stream
  // before frames are read.
  std::vector<uint8_t> greeting = peer.ReadRaw(23);
  ASSERT_EQ(greeting.size(), 23u);
  EXPECT_EQ(std::string(greeting.begin() + 4, greeting.end()), std::string(kGreetingText, 19));

  const std::vector<uint8_t> data = ToBytes("version check through the tunnel");
  // Request blocks until the answer arrives, so the peer needs its own thread. It captures locals
  // by reference and is joined before they go away.
  std::thread server([&] {
    SourceRecord source;
    MessageRecord request;
    if (!peer.NextRequest(source, request)) return;
    EXPECT_EQ(request.header.code, 200110);
    // The answer carries the request's own message id and returns its data unchanged.
    peer.SendAnswer(source.messageId, 200111, request.data);
  });
  SourceRecord source;
  source.wantsResponse = 1;
  MessageRecord request;
  request.header.code = 200110;
  request.data = data;
  MessageRecord answer;
  EXPECT_EQ(connection.Request(source, request, &answer, {.timeoutMs = 5000}), NetSocket::RequestStatus::Answered);
  server.join();
  EXPECT_EQ(answer.header.code, 200111);
  EXPECT_EQ(answer.data, data);
}

}  // namespace proxytest
