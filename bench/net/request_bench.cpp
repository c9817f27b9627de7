// Request round trips on loopback, each against a raw blocking TCP ping-pong
// of the same bytes on the wire in the same run, and notification throughput
// to the owner's queue.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "bench/peer_compare.h"
#include "net/byte_order.h"
#include "net/codec_flags.h"
#include "net/frame_receiver.h"
#include "net/frame_writer.h"
#include "net/outgoing_message.h"
#include "net/net_event.h"
#include "net/net_socket.h"
#include "platform/thread_queue.h"

namespace {

const uint8_t kKey[16] = {0x9d, 0x4a, 0xb7, 0xe3, 0xf0, 0x5c, 0x6a, 0x18,
                          0xd2, 0xe7, 0xb4, 0x9f, 0x06, 0xc3, 0xa8, 0xd7};
// A game-sized request: 144 bytes on the wire (84-byte composed body).
constexpr size_t kSmallData = 144 - 84;
// The largest request whose composed body stays within the 1 MiB message cap.
constexpr size_t kLargeData = kMaxMessageSize - 96;

CodecSettings GameCodec() { return CodecSettings(kKey, 128, kStageAes, 0); }

MessageRecord Message(int32_t code, size_t data) {
  MessageRecord m;
  m.header.code = code;
  m.data.assign(data, static_cast<uint8_t>(code));
  return m;
}

// How many bytes a message carrying `data` bytes puts on the wire.
size_t WireBytes(size_t data, bool checksum) {
  MessageRecord m = Message(200110, data);
  OutgoingMessage composed;
  composed.Compose(m, GameCodec());
  MessageFrameWriter writer(composed, kMaxChunkSize, 1, true, checksum);
  NetBuffer frames;
  std::atomic<int32_t> sequence{0};
  writer.Append(sequence, frames, composed.Size() * 2);
  return frames.GetSize();
}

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

bool SendExact(int fd, const uint8_t* p, size_t n) {
  while (n != 0) {
    ssize_t sent = send(fd, p, n, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    p += sent;
    n -= static_cast<size_t>(sent);
  }
  return true;
}

// The reference: a blocking ping-pong that moves the same bytes as a request
// and its answer, with nothing done to them.
class RawPingPong {
 public:
  RawPingPong(size_t requestBytes, size_t answerBytes) : request_(requestBytes), answer_(answerBytes) {
    uint16_t port;
    int listener = Listen(port);
    server_ = std::thread([this, listener] {
      int c = accept(listener, nullptr, nullptr);
      close(listener);
      NoDelay(c);
      std::vector<uint8_t> in(request_.size()), out(answer_.size());
      while (ReadExact(c, in.data(), in.size()) && SendExact(c, out.data(), out.size())) {
      }
      close(c);
    });
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    NoDelay(fd_);
  }
  ~RawPingPong() {
    close(fd_);
    server_.join();
  }

  bool RoundTrip() {
    return SendExact(fd_, request_.data(), request_.size()) && ReadExact(fd_, answer_.data(), answer_.size());
  }

 private:
  std::vector<uint8_t> request_, answer_;
  std::thread server_;
  int fd_ = -1;
};

// Gives framed answers (no checksums) the id `messageId` and the next sequence numbers.
void Readdress(NetBuffer& frames, int32_t messageId, std::atomic<int32_t>& sequence) {
  for (size_t at = 0; at < frames.GetSize();) {
    uint8_t* frame = frames.At(at);
    size_t n = static_cast<size_t>(LoadLEInt32(frame + 4 + FrameHeader::kSize));
    FrameHeader h = FrameHeader::Read(frame + 4);
    h.messageId = messageId;
    h.sequence = ++sequence;
    SealFrame(frame, h, n, false);
    at += kFrameOverhead + n;
  }
}

// A peer that answers every request, built from the library's wire code as a
// lean server would use it: the answer composed, enciphered and framed once;
// each request only gives its frames the request's id and their sequence
// numbers (the answer carries no checksum). It is the library's peer, not the
// library under test: its receive path is the library's own.
struct AnsweringPeer {
  struct Sink : FrameReceiver::Sink {
    std::vector<SourceRecord> requests;
    void OnMessage(const SourceRecord& s, MessageRecord&&) override { requests.push_back(s); }
    void OnAnswer(int32_t, MessageRecord&&) override {}
  };

  // Sends `notifications` copies of the answer first, then answers requests
  // with `answerData` bytes until the client goes.
  void Serve(int listener, size_t notifications, size_t answerData) {
    int c = accept(listener, nullptr, nullptr);
    NoDelay(c);
    uint8_t greeting[23];
    ReadExact(c, greeting, sizeof greeting);
    FrameReceiver receiver(GameCodec(), kMaxChunkSize);
    NetBuffer in, frames;
    Sink sink;
    MessageRecord answer = Message(200500, answerData);
    OutgoingMessage composed;
    composed.Compose(answer, GameCodec());
    std::atomic<int32_t> sequence{0};
    for (size_t i = 1; i <= notifications; ++i) {
      MessageFrameWriter writer(composed, kMaxChunkSize, static_cast<int32_t>(i), false, true);
      writer.Append(sequence, frames, composed.Size() * 2);
    }
    SendExact(c, frames.Data(), frames.GetSize());
    // An answer without checksums, framed once.
    MessageFrameWriter answerWriter(composed, kMaxChunkSize, 1, false, false, kFrameTypeResponse);
    NetBuffer answerFrames;
    answerWriter.Append(sequence, answerFrames, composed.Size() * 2);
    constexpr size_t kRead = 1 << 16;
    for (;;) {
      ssize_t got = recv(c, in.AppendSpace(kRead), kRead, 0);
      in.DropBack(got > 0 ? kRead - static_cast<size_t>(got) : kRead);
      if (got <= 0) break;
      receiver.Process(in, {}, sink);
      for (const SourceRecord& s : sink.requests) {
        Readdress(answerFrames, s.messageId, sequence);
        SendExact(c, answerFrames.Data(), answerFrames.GetSize());
      }
      sink.requests.clear();
    }
    close(c);
  }
};

// A connection of the library to an answering peer.
class LibraryClient {
 public:
  LibraryClient(size_t requestData, size_t answerData) : request_(Message(200110, requestData)) {
    uint16_t port;
    int listener = Listen(port);
    server_ = std::thread([this, listener, answerData] {
      peer_.Serve(listener, 0, answerData);
      close(listener);
    });
    connected_ = socket_.Connect("127.0.0.1", port, 5, {});
    source_.wantsResponse = 1;
    options_.timeoutMs = 5000;
  }
  ~LibraryClient() {
    socket_.Close();
    server_.join();
  }

  bool connected() const { return connected_; }
  bool RoundTrip() {
    return socket_.Request(source_, request_, &answer_, options_) == NetSocket::RequestStatus::Answered;
  }

 private:
  AnsweringPeer peer_;
  std::thread server_;
  NetSocket socket_{GameCodec(), true, kMaxChunkSize};
  bool connected_ = false;
  SourceRecord source_;
  MessageRecord request_, answer_;
  NetSocket::RequestOptions options_;
};

long ContextSwitches() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_nvcsw + u.ru_nivcsw;
}

// Times each call of `f` into `us`; sets `failed` when one fails.
template <class F>
auto Timed(F& f, std::vector<double>& us, bool& failed) {
  return [&f, &us, &failed] {
    auto t0 = std::chrono::steady_clock::now();
    if (!f.RoundTrip()) failed = true;
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  };
}

double Percentile(std::vector<double> us, size_t per100) {
  if (us.empty()) return 0;
  std::sort(us.begin(), us.end());
  return us[us.size() * per100 / 100];
}

// vs_raw: our rate over the raw ping-pong's (1 is as fast as bare TCP).
void CompareRoundTrips(benchmark::State& state, size_t requestData, size_t answerData) {
  LibraryClient client(requestData, answerData);
  RawPingPong raw(WireBytes(requestData, true), WireBytes(answerData, false));
  if (!client.connected()) {
    state.SkipWithError("connect failed");
    return;
  }
  std::vector<double> ownUs, rawUs;
  bool failed = false;
  auto own = Timed(client, ownUs, failed);
  auto peer = Timed(raw, rawUs, failed);
  long switches = ContextSwitches();
  PeerTimes best = ComparePeer(state, own, peer);
  state.counters["switches"] = static_cast<double>(ContextSwitches() - switches) /
                               static_cast<double>(ownUs.size() + rawUs.size());
  if (failed) state.SkipWithError("a round trip failed");
  state.counters.erase("vs_peer");
  state.counters["vs_raw"] = best.peer / best.own;
  state.counters["p50_us"] = Percentile(ownUs, 50);
  state.counters["p99_us"] = Percentile(ownUs, 99);
  state.counters["raw_p99_us"] = Percentile(rawUs, 99);
  double bytes = static_cast<double>(WireBytes(requestData, true) + WireBytes(answerData, false));
  state.counters["GB_per_s"] = bytes / best.own / 1e9;
  state.counters["raw_GB_per_s"] = bytes / best.peer / 1e9;
}

// 144 bytes each way: a game request and its answer.
void BM_RequestRoundTrip(benchmark::State& state) { CompareRoundTrips(state, kSmallData, kSmallData); }

// 1 MiB each way, counted in both directions.
void BM_RequestLarge(benchmark::State& state) { CompareRoundTrips(state, kLargeData, kLargeData); }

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
    std::thread server([&] { peer.Serve(listener, kCount, kSmallData); });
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

BENCHMARK(BM_RequestRoundTrip)->UseRealTime();
BENCHMARK(BM_RequestLarge)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NotificationThroughput)->UseRealTime()->Unit(benchmark::kMillisecond);
