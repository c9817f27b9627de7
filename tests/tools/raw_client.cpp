/*
 * Drives a loopback TCP socket by hand, so that a test can put arbitrary bytes on the wire and
 * watch how the server reacts. Building a request's frames and sending them are separate steps,
 * which lets a caller alter or withhold bytes in between. The constructor connects but sends no
 * greeting; that is left to the caller.
 */
#include "tests/tools/raw_client.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

#include "net/frame_writer.h"
#include "net/incoming_message.h"
#include "tests/net/frame_test_util.h"

namespace tabletest {

RawClient::RawClient(uint16_t port, int receiveBuffer) : receiver_(nettest::GameCodec(), kMaxChunkSize) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Has to come before connect, because TCP settles its window scale during the handshake.
  if (receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd_);
    // -1 stands for no connection: Send then does nothing and the destructor has no socket to
    // close.
    fd_ = -1;
  }
}

RawClient::~RawClient() {
  if (fd_ >= 0) close(fd_);
}

uint16_t RawClient::LocalPort() const {
  sockaddr_in a{};
  socklen_t size = sizeof a;
  getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size);
  return ntohs(a.sin_port);
}

void RawClient::SendGreeting() {
  NetBuffer greeting;
  AppendGreeting(greeting);
  Send({greeting.Data(), greeting.Data() + greeting.GetSize()});
}

void RawClient::Send(const std::vector<uint8_t>& bytes) {
  size_t at = 0;
  while (fd_ >= 0 && at < bytes.size()) {
    // send may take only part of the bytes, so the loop goes on from `at`. MSG_NOSIGNAL turns a
    // write to a closed connection into an error; the default SIGPIPE would end the whole test
    // process.
    const ssize_t n = send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

std::vector<uint8_t> RawClient::RequestFrames(int32_t code, const std::vector<uint8_t>& data,
                                              bool wantsResponse) {
  MessageRecord m;
  m.header.code = code;
  m.data = data;
  NetBuffer chunks;
  ComposeMessage(m, nettest::GameCodec(), kMaxChunkSize, chunks);
  static std::atomic<int32_t> sequence{0};
  NetBuffer frames;
  AppendMessageFrames(chunks, ++lastId_, wantsResponse, sequence, true, frames);
  // Announced before the frames are returned for sending, so the receiver knows the id when the
  // answer arrives.
  if (wantsResponse) receiver_.ExpectResponse(lastId_);
  return {frames.Data(), frames.Data() + frames.GetSize()};
}

std::optional<MessageRecord> RawClient::ReadAnswer(int timeoutMs) {
  Sink sink;
  while (!sink.answer) {
    // The timeout applies to each wait for more bytes, not to the call as a whole.
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
    uint8_t block[4096];
    const ssize_t got = recv(fd_, block, sizeof block, 0);
    if (got <= 0) return std::nullopt;
    received_.Append(block, static_cast<size_t>(got));
    if (!receiver_.Process(received_, {fd_, 0}, sink)) return std::nullopt;
  }
  return sink.answer;
}

bool RawClient::WaitClosedByServer(int timeoutMs) {
  for (;;) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    uint8_t block[4096];
    const ssize_t got = recv(fd_, block, sizeof block, 0);
    if (got == 0) return true;
    // A reset also counts as closed: TCP sends one when the server closes while bytes from this
    // side are still unread.
    if (got < 0) return errno == ECONNRESET;
  }
}

}  // namespace tabletest
