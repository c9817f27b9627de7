// The codec with the game's settings, and the frame parser on a stream of
// game-message-sized frames.

#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

#include "net/codec_flags.h"
#include "net/frame_receiver.h"
#include "net/frame_writer.h"
#include "net/incoming_message.h"
#include "net/message_codec.h"
#include "net/wire_format.h"

namespace {

// Times the codec on buffers from 28 bytes to 1 MiB, and the frame parser on a prebuilt stream of
// messages. One key and one set of settings serve both directions, so what is composed here can
// also be decomposed and received here. Run changes the buffer it is given, so the codec loops
// start each pass from a new one, whose making is part of the measured time.
const uint8_t kKey[16] = {0x9d, 0x4a, 0xb7, 0xe3, 0xf0, 0x5c, 0x6a, 0x18,
                          0xd2, 0xe7, 0xb4, 0x9f, 0x06, 0xc3, 0xa8, 0xd7};

CodecSettings GameCodec() { return CodecSettings(kKey, 128, kStageAes, 0); }

NetBuffer Plain(size_t n) {
  std::vector<uint8_t> v(n);
  // The odd factor gives 256 different byte values before the pattern repeats: 7, 138, 13 and so
  // on.
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 131 + 7);
  return NetBuffer(v.data(), v.size());
}

void BM_CodecCompose(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  MessageCodec codec(GameCodec());
  for (auto _ : state) {
    NetBuffer b = Plain(n);
    benchmark::DoNotOptimize(codec.Run(b, kCodecCompose));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}

void BM_CodecDecompose(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  MessageCodec codec(GameCodec());
  NetBuffer composed = Plain(n);
  codec.Run(composed, kCodecCompose);
  for (auto _ : state) {
    NetBuffer b(composed.Data(), composed.GetSize());
    benchmark::DoNotOptimize(codec.Run(b, kCodecDecompose));
  }
  // The rate counts the n plain bytes, not the size of the composed buffer.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}

struct CountingSink : FrameReceiver::Sink {
  int64_t messages = 0;
  void OnMessage(const SourceRecord&, MessageRecord&&) override { ++messages; }
  void OnAnswer(int32_t, MessageRecord&&) override {}
};

// 144-byte frames: one game message each (84-byte composed body).
void BM_FrameParser(benchmark::State& state) {
  const int kFrames = 1000;
  MessageRecord m;
  m.header.code = 229500;
  NetBuffer stream;
  std::atomic<int32_t> sequence{0};
  // One counter runs through the whole stream, so sequence numbers go on from message to message,
  // while chunks starts empty for each.
  for (int i = 1; i <= kFrames; ++i) {
    NetBuffer chunks;
    ComposeMessage(m, GameCodec(), kMaxChunkSize, chunks);
    AppendMessageFrames(chunks, i, false, sequence, true, stream);
  }
  CountingSink sink;
  for (auto _ : state) {
    // The stream's ids and sequence numbers start over with each pass, so the receiver must hold
    // nothing from the one before.
    FrameReceiver receiver(GameCodec(), kMaxChunkSize);
    NetBuffer in(stream.Data(), stream.GetSize());
    receiver.Process(in, {}, sink);
  }
  // The sink counts over all passes, so 3 passes must have delivered 3000 messages.
  if (sink.messages != static_cast<int64_t>(state.iterations()) * kFrames) state.SkipWithError("frames lost");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.GetSize()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrames);
}

}  // namespace

BENCHMARK(BM_CodecCompose)->Arg(28)->Arg(300)->Arg(4096)->Arg(65536)->Arg(1 << 20);
BENCHMARK(BM_CodecDecompose)->Arg(28)->Arg(300)->Arg(4096)->Arg(65536)->Arg(1 << 20);
BENCHMARK(BM_FrameParser);
