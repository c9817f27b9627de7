#pragma once
// A small HTTP server on 127.0.0.1 for tests: it answers GETs with the replies
// a test registers by path (404 for others), one thread per connection, and
// closes every connection after its reply.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class LoopbackHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "text/html; charset=utf-8";
    std::vector<std::string> headers;  // extra header lines, without CRLF
    bool announceLength = true;        // a Content-Length header
    uint32_t delayMs = 0;              // before the reply is sent
  };

  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // `path` without its query, starting with "/".
  void Serve(const std::string& path, Reply reply);
  std::string Url(std::string_view pathAndQuery) const;
  uint16_t Port() const { return port_; }
  // The targets asked for so far (path and query), in order.
  std::vector<std::string> Requests() const;

 private:
  void AcceptLoop();
  void Answer(int connection);
  // False when the server stops during the wait.
  bool Sleep(uint32_t ms) const;

  int listener_ = -1;
  int stopFd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::vector<std::string> requests_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};
