/*
 * Plays the server end of a TCP connection on the loopback interface, for one client at a time.
 * Received bytes go through a frame receiver that lives as long as the peer, and the whole
 * requests it yields wait in the sink until they are taken. Outgoing messages are composed, framed
 * and sent as plain bytes, so a test can alter the frames in between. A client must be accepted
 * before anything is read or sent.
 */
#include "tests/net/loopback_peer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "net/byte_order.h"
#include "net/incoming_message.h"

namespace nettest {

LoopbackPeer::LoopbackPeer(const CodecSettings& codec) : codec_(codec), receiver_(codec, kMaxChunkSize) {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still 0 here, so the kernel picks a free one and getsockname reads it back.
  bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(listenFd_, 4);
  socklen_t size = sizeof a;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &size);
  port_ = ntohs(a.sin_port);
}

LoopbackPeer::~LoopbackPeer() {
  CloseClient();
  StopListening();
}

void LoopbackPeer::StopListening() {
  if (listenFd_ >= 0) close(listenFd_);
  listenFd_ = -1;
}

void LoopbackPeer::ShrinkReceiveBuffer() {
  int size = 4096;
  // Accepted sockets inherit this size from the listening one, so it has to be set before the
  // client connects.
  setsockopt(listenFd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

bool LoopbackPeer::Accept(int timeoutMs) {
  pollfd p{listenFd_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  clientFd_ = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
  return clientFd_ >= 0;
}

std::vector<uint8_t> LoopbackPeer::ReadRaw(size_t n, int timeoutMs) {
  std::vector<uint8_t> out;
  while (out.size() < n) {
    pollfd p{clientFd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) break;
    uint8_t block[4096];
    // The limit leaves bytes beyond n in the socket, where NextRequest can still find them.
    ssize_t got = recv(clientFd_, block, std::min(sizeof block, n - out.size()), 0);
    if (got <= 0) break;
    out.insert(out.end(), block, block + got);
  }
  return out;
}

bool LoopbackPeer::NextRequest(SourceRecord& source, MessageRecord& request, int timeoutMs) {
  // One recv can complete several requests; the extra ones stay queued and later calls return them
  // without touching the socket.
  while (sink_.requests.empty()) {
    pollfd p{clientFd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    uint8_t block[4096];
    ssize_t got = recv(clientFd_, block, sizeof block, 0);
    if (got <= 0) return false;
    received_.Append(block, static_cast<size_t>(got));
    if (!receiver_.Process(received_, {clientFd_, 0}, sink_)) return false;
  }
  source = sink_.requests.front().first;
  request = std::move(sink_.requests.front().second);
  sink_.requests.pop_front();
  return true;
}

std::vector<uint8_t> LoopbackPeer::Frames(int32_t type, int32_t id, int32_t code,
                                          const std::vector<uint8_t>& data) {
  MessageRecord m;
  m.header.code = code;
  m.data = data;
  NetBuffer chunks;
  ComposeMessage(m, codec_, kMaxChunkSize, chunks);
  FrameHeader h;
  h.type = type;
  h.messageId = id;
  NetBuffer out;
  // The composed buffer is a run of chunks, each led by a 4-byte little-endian length that becomes
  // no part of the frame's piece.
  for (size_t at = 0; at + 4 <= chunks.GetSize();) {
    size_t n = static_cast<size_t>(LoadLEInt32(chunks.At(at)));
    at += 4;
    h.sequence = ++sequence_;
    h.chunkNumber += 1;
    // `at` is already past the length word, so the difference is what follows this chunk; another
    // chunk needs more than 4 bytes.
    h.lastChunk = chunks.GetSize() - at - n <= 4 ? 1 : 0;
    AppendFrame(h, chunks.At(at), n, true, out);
    at += n;
  }
  return {out.Data(), out.Data() + out.GetSize()};
}

void LoopbackPeer::SendAnswer(int32_t id, int32_t code, const std::vector<uint8_t>& data) {
  SendRaw(Frames(kFrameTypeResponse, id, code, data));
}

void LoopbackPeer::SendNotification(int32_t id, int32_t code, const std::vector<uint8_t>& data) {
  SendRaw(Frames(kFrameTypeMessage, id, code, data));
}

void LoopbackPeer::SendRaw(const std::vector<uint8_t>& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a vanished client
    // an error return instead of a SIGPIPE that would end the test program.
    ssize_t n = send(clientFd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

void LoopbackPeer::CloseClient() {
  if (clientFd_ >= 0) close(clientFd_);
  clientFd_ = -1;
}

}  // namespace nettest
