/*
 * Answers HTTP requests on a loopback port with canned replies. The acceptor thread starts a
 * thread for each connection, which reads the request head, logs the target, looks up the path and
 * sends the reply. One mutex guards the replies and the log. To stop, the destructor writes to an
 * eventfd that nobody reads, so it stays readable and ends the waits of all these threads.
 */
#include "tests/platform/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

constexpr size_t kMaxRequestBytes = 16 * 1024;
// Applies to each wait for more bytes, not to the request as a whole.
constexpr int kReadTimeoutMs = 3000;

const char* ReasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Status";
  }
}

void SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // One call may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
    // hung up, as after a cancelled fetch, into an error instead of a signal that would end the
    // test process.
    const ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return;
    data.remove_prefix(size_t(n));
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  // The port in the address is zero, so the system picks a free one, and getsockname then reads
  // back which.
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && listen(listener_, 16) == 0 &&
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port_ = ntohs(address.sin_port);
  }
  stopFd_ = eventfd(0, EFD_CLOEXEC);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stopping_ = true;
  const uint64_t one = 1;
  (void)!write(stopFd_, &one, sizeof(one));
  // The acceptor must end first: it is the one that adds to the connection list, which can then be
  // walked without the lock.
  acceptor_.join();
  for (std::thread& t : connections_) t.join();
  close(listener_);
  close(stopFd_);
}

void LoopbackHttpServer::Serve(const std::string& path, Reply reply) {
  std::lock_guard lock(mutex_);
  replies_[path] = std::move(reply);
}

std::string LoopbackHttpServer::Url(std::string_view pathAndQuery) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(pathAndQuery);
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackHttpServer::AcceptLoop() {
  while (!stopping_) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    if (poll(fds, 2, -1) <= 0 || (fds[1].revents & POLLIN)) break;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, connection] {
      Answer(connection);
      close(connection);
    });
  }
}

bool LoopbackHttpServer::Sleep(uint32_t ms) const {
  pollfd stop{stopFd_, POLLIN, 0};
  // Zero means that the time ran out with no stop signal.
  return poll(&stop, 1, int(ms)) == 0;
}

void LoopbackHttpServer::Answer(int connection) {
  std::string request;
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes) {
    pollfd fds[2] = {{connection, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    if (poll(fds, 2, kReadTimeoutMs) <= 0 || (fds[1].revents & POLLIN)) return;
    char buffer[2048];
    const ssize_t n = recv(connection, buffer, sizeof(buffer), 0);
    if (n <= 0) return;
    request.append(buffer, size_t(n));
  }
  // "GET /path?query HTTP/1.1"
  const size_t first = request.find(' ');
  // A missing first space carries over into the second, so one check covers both. In "GET
  // /p.bmp?x=1 HTTP/1.1" the spaces are at 3 and 14, which gives the target /p.bmp?x=1 and the
  // path /p.bmp.
  const size_t second = first == std::string::npos ? first : request.find(' ', first + 1);
  if (second == std::string::npos) return;
  const std::string target = request.substr(first + 1, second - first - 1);
  const std::string path = target.substr(0, target.find('?'));
  Reply reply;
  {
    // The reply is copied so that the lock is free again before any delay.
    std::lock_guard lock(mutex_);
    requests_.push_back(target);
    auto it = replies_.find(path);
    if (it != replies_.end()) {
      reply = it->second;
    } else {
      reply.status = 404;
      reply.body = "<html><body>missing</body></html>";
    }
  }
  if (reply.delayMs != 0 && !Sleep(reply.delayMs)) return;
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonOf(reply.status) + "\r\n";
  head += "Content-Type: " + reply.contentType + "\r\nConnection: close\r\n";
  if (reply.announceLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  for (const std::string& line : reply.headers) head += line + "\r\n";
  head += "\r\n";
  SendAll(connection, head);
  SendAll(connection, reply.body);
  // Ending the sending side tells the client where a body without an announced length stops.
  shutdown(connection, SHUT_WR);
}
