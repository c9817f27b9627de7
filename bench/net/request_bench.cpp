// Request round trips on loopback against a raw blocking TCP ping-pong of the
// same message size, and notification throughput to the owner's queue.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "net/codec_flags.h"
#include "net/frame_receiver.h"
#include "net/frame_writer.h"
#include "net/incoming_message.h"
#include "net/net_event.h"
#include "net/net_socket.h"
#include "platform/thread_queue.h"

namespace {

const uint8_t kKey[16] = {0x9d, 0x4a, 0xb7, 0xe3, 0xf0, 0x5c, 0x6a, 0x18,
                          0xd2, 0xe7, 0xb4, 0x9f, 0x06, 0xc3, 0xa8, 0xd7};
constexpr size_t kMessageBytes = 144;

CodecSettings GameCodec() { return CodecSettings(kKey, 128, kStageAes, 0); }

int Listen(uint16_t& port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(fd, 1);
  socklen_t size = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
  port = ntohs(a.sin_port);
  return fd;
}

void NoDelay(int fd) {
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

bool ReadExact(int fd, uint8_t* p, size_t n) {
  while (n != 0) {
    ssize_t got = recv(fd, p, n, 0);
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

void Percentiles(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["p50_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
}

// The reference: a blocking ping-pong of 144-byte messages.
void BM_RawPingPong(benchmark::State& state) {
  uint16_t port;
  int listener = Listen(port);
  std::thread server([&] {
    int c = accept(listener, nullptr, nullptr);
    NoDelay(c);
    uint8_t buf[kMessageBytes];
    while (ReadExact(c, buf, sizeof buf)) send(c, buf, sizeof buf, MSG_NOSIGNAL);
    close(c);
  });
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  NoDelay(fd);
  uint8_t buf[kMessageBytes] = {};
  std::vector<double> us;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    send(fd, buf, sizeof buf, MSG_NOSIGNAL);
    ReadExact(fd, buf, sizeof buf);
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  close(fd);
  server.join();
  close(listener);
  Percentiles(state, us);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// A peer that answers every request, built from the library's wire code.
struct AnsweringPeer {
  struct Sink : FrameReceiver::Sink {
    std::vector<SourceRecord> requests;
    void OnMessage(const SourceRecord& s, MessageRecord&&) override { requests.push_back(s); }
    void OnAnswer(int32_t, MessageRecord&&) override {}
  };

  void Serve(int listener, size_t notifications) {
    int c = accept(listener, nullptr, nullptr);
    NoDelay(c);
    uint8_t greeting[23];
    ReadExact(c, greeting, sizeof greeting);
    FrameReceiver receiver(GameCodec(), kMaxChunkSize);
    NetBuffer in;
    Sink sink;
    MessageRecord answer;
    answer.header.code = 200500;
    answer.data.assign(kMessageBytes - 84, 1);
    if (notifications != 0) {
      NetBuffer chunks, frames;
      ComposeMessage(answer, GameCodec(), kMaxChunkSize, chunks);
      std::atomic<int32_t> sequence{0};
      for (size_t i = 1; i <= notifications; ++i)
        AppendMessageFrames(chunks, static_cast<int32_t>(i), false, sequence, true, frames);
      for (size_t at = 0; at < frames.GetSize();) {
        ssize_t n = send(c, frames.At(at), frames.GetSize() - at, MSG_NOSIGNAL);
        if (n <= 0) break;
        at += static_cast<size_t>(n);
      }
    }
    uint8_t block[4096];
    for (;;) {
      ssize_t got = recv(c, block, sizeof block, 0);
      if (got <= 0) break;
      in.Append(block, static_cast<size_t>(got));
      receiver.Process(in, {}, sink);
      for (const SourceRecord& s : sink.requests) {
        NetBuffer chunks;
        ComposeMessage(answer, GameCodec(), kMaxChunkSize, chunks);
        NetBuffer frames;
        std::atomic<int32_t> sequence{0};
        AppendMessageFrames(chunks, s.messageId, false, sequence, true, frames);
        frames.At(4)[0] = kFrameTypeResponse;  // the same frames, as an answer (CRC off below)
        frames.At(12)[0] = 0;
        send(c, frames.Data(), frames.GetSize(), MSG_NOSIGNAL);
      }
      sink.requests.clear();
    }
    close(c);
  }
};

void BM_RequestRoundTrip(benchmark::State& state) {
  uint16_t port;
  int listener = Listen(port);
  AnsweringPeer peer;
  std::thread server([&] { peer.Serve(listener, 0); });
  NetSocket socket(GameCodec(), true, kMaxChunkSize);
  if (!socket.Connect("127.0.0.1", port, 5, {})) state.SkipWithError("connect failed");
  SourceRecord source;
  source.wantsResponse = 1;
  MessageRecord request, answer;
  request.header.code = 200110;
  request.data.assign(kMessageBytes - 84, 2);  // 144 bytes on the wire
  NetSocket::RequestOptions options;
  options.timeoutMs = 5000;
  std::vector<double> us;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (socket.Request(source, request, &answer, options) != NetSocket::RequestStatus::Answered) {
      state.SkipWithError("request failed");
      break;
    }
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  socket.Close();
  server.join();
  close(listener);
  Percentiles(state, us);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// Notifications from the socket thread into the owner's queue.
void BM_NotificationThroughput(benchmark::State& state) {
  const size_t kCount = 20000;
  platform::ThreadQueue queue;
  size_t received = 0;
  queue.SetThreadHandler([&](platform::Message& m) -> intptr_t {
    if (m.code == WM_NETEVENT) ++received;
    return 0;
  });
  for (auto _ : state) {
    uint16_t port;
    int listener = Listen(port);
    AnsweringPeer peer;
    std::thread server([&] { peer.Serve(listener, kCount); });
    NetSocket socket(GameCodec(), true, kMaxChunkSize);
    NetSocket::StartOptions options;
    options.ownerThread = queue.id();
    received = 0;
    if (!socket.Connect("127.0.0.1", port, 5, options)) state.SkipWithError("connect failed");
    while (received < kCount) {
      pollfd p{queue.WakeFd(), POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0) break;
      queue.RunOnce();
    }
    socket.Close();
    server.join();
    close(listener);
    if (received != kCount) state.SkipWithError(("received " + std::to_string(received)).c_str());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}

}  // namespace

BENCHMARK(BM_RawPingPong)->UseRealTime();
BENCHMARK(BM_RequestRoundTrip)->UseRealTime();
BENCHMARK(BM_NotificationThroughput)->UseRealTime()->Unit(benchmark::kMillisecond);
