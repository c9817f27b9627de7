#pragma once
// Loopback peers for the proxy tests: an echo server standing in for the game
// server, a scripted fake proxy for replies no real proxy gives, and a real
// proxy program started for one test from its own scratch folder.

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace proxytest {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& s);
// A port on 127.0.0.1 that nothing listens on at the moment of the call.
uint16_t FreeLoopbackPort();
// A listening socket on 127.0.0.1 (any port); -1 on failure.
int ListenLoopback(uint16_t* port);

// Echoes every connection on 127.0.0.1 until destroyed.
class EchoServer {
 public:
  EchoServer();
  ~EchoServer();
  uint16_t port() const { return port_; }

 private:
  void Run();
  int listenFd_ = -1;
  int stopFd_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
};

// Serves one connection from a script: read bytes, send bytes, then hold the
// connection open, close it or echo what follows.
class ScriptedProxy {
 public:
  struct Step {
    enum Kind { kRead, kReadHttpHead, kSend, kTrickle, kClose, kEcho } kind;
    size_t count = 0;  // kRead
    Bytes bytes;       // kSend, kTrickle (one byte per write, a few ms apart)
  };
  static Step Read(size_t n) { return {Step::kRead, n, {}}; }
  static Step ReadHttpHead() { return {Step::kReadHttpHead, 0, {}}; }
  static Step Send(Bytes b) { return {Step::kSend, 0, std::move(b)}; }
  static Step Trickle(Bytes b) { return {Step::kTrickle, 0, std::move(b)}; }
  static Step Close() { return {Step::kClose, 0, {}}; }
  static Step Echo() { return {Step::kEcho, 0, {}}; }

  explicit ScriptedProxy(std::vector<Step> script);
  ~ScriptedProxy();
  uint16_t port() const { return port_; }
  // What the client has sent so far.
  Bytes Received() const;
  bool Accepted() const { return accepted_; }

 private:
  void Run();
  bool RunStep(int fd, const Step& step);
  std::vector<Step> script_;
  int listenFd_ = -1;
  int stopFd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> accepted_{false};
  mutable std::mutex mutex_;
  Bytes received_;
  std::thread thread_;
};

// The full path of an installed program, searched on PATH and in the system
// folders; empty when it is not installed.
std::string FindProgram(const std::string& name);

// A proxy program running in the foreground until destroyed.
class ProxyProcess {
 public:
  // Starts `argv` (argv[0] a full path) with its output in `logFile` and
  // waits until 127.0.0.1:`port` accepts connections.
  ProxyProcess(const std::vector<std::string>& argv, uint16_t port,
               const std::filesystem::path& logFile);
  ~ProxyProcess();
  bool ready() const { return ready_; }
  uint16_t port() const { return port_; }

 private:
  pid_t pid_ = -1;
  uint16_t port_ = 0;
  bool ready_ = false;
};

// Sends the greeting and a composed request frame of the wire protocol over
// `fd` (a tunnel to an echo peer) and checks that the same bytes come back.
void ExpectTunnelEchoesWireRequest(int fd);
// Reads exactly `n` bytes from a non-blocking `fd` within a few seconds.
Bytes ReadExactly(int fd, size_t n);
void WriteAll(int fd, const Bytes& bytes);

}  // namespace proxytest

class BlockingProxySocket;
namespace nettest {
class LoopbackPeer;
}

namespace proxytest {

// Hands the connected tunnel to a NetSocket, as the game connection does, and
// runs one awaited request through it to `peer`, the game server's stand-in.
void ExpectRequestRoundTripAfterHandOver(BlockingProxySocket& tunnel, nettest::LoopbackPeer& peer);

}  // namespace proxytest
