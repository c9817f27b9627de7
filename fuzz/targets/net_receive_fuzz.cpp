// Arbitrary bytes into the receive path: frame cutting, reassembly of messages
// and answers, chunk joining, both codec stages and message decoding; a body
// read in pieces must decode exactly as it does whole (the check traps).
//
// Input: byte 0 picks the awaited answer id (0..7) and byte 1 how the rest is
// cut into reads; the rest is the received stream.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/driver/fuzz_seeds.h"

#include "net/aes_cipher.h"
#include "net/body_assembler.h"
#include "net/codec_flags.h"
#include "net/chunk_stream.h"
#include "net/frame_receiver.h"
#include "net/frame_writer.h"
#include "net/incoming_message.h"
#include "net/message_codec.h"

namespace {

const uint8_t kKey[16] = {0x9d, 0x4a, 0xb7, 0xe3, 0xf0, 0x5c, 0x6a, 0x18,
                          0xd2, 0xe7, 0xb4, 0x9f, 0x06, 0xc3, 0xa8, 0xd7};

struct Sink : FrameReceiver::Sink {
  size_t bytes = 0;
  void OnMessage(const SourceRecord&, MessageRecord&& m) override { bytes += m.data.size(); }
  void OnAnswer(int32_t, MessageRecord&& m) override { bytes += m.data.size(); }
};


std::string Text(const NetBuffer& b) { return std::string(reinterpret_cast<const char*>(b.Data()), b.GetSize()); }

bool SameHeader(const MessageHeader& a, const MessageHeader& b) {
  return a.reserved == b.reserved && a.code == b.code && std::memcmp(a.tail, b.tail, sizeof a.tail) == 0;
}

}  // namespace

// Messages as the sending side frames them: composed, cut into chunks, framed;
// and composed bodies without compression, as the game sends them.
std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  std::atomic<int32_t> sequence{0};
  for (size_t length : {size_t{5}, size_t{300}, size_t{9000}}) {
    std::string text(length, 'a');
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>(i * 13);
    NetBuffer body(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    CodecSettings codec(kKey, 128, kStageAes, kStageZlib);
    MessageCodec(codec).Run(body, kCodecCompose);
    NetBuffer chunks, frames;
    SplitChunks(body, chunks, kMaxChunkSize);
    AppendMessageFrames(chunks, static_cast<int32_t>(length % 8), length > 100, sequence, true, frames);
    seeds.push_back(std::string(2, static_cast<char>(length % 8)) + Text(frames));
    MessageRecord message;
    message.header.code = static_cast<int32_t>(length);
    message.data.assign(text.begin(), text.end());
    NetBuffer plain;
    SerializeMessage(message, plain);
    MessageCodec(CodecSettings(kKey, 128, kStageAes, 0)).Run(plain, kCodecCompose);
    seeds.push_back(std::string(2, static_cast<char>(length % 61)) + Text(plain));
  }
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  int32_t awaited = data[0] & 7;
  size_t step = 1 + data[1];
  data += 2;
  size -= 2;
  // The stream as the socket thread sees it, in reads of `step` bytes.
  for (int32_t compression : {0, kStageZlib}) {
    CodecSettings codec(kKey, 128, kStageAes, compression);
    FrameReceiver receiver(codec, 4000);
    receiver.ExpectResponse(awaited);
    Sink sink;
    NetBuffer in;
    for (size_t at = 0; at < size; at += step) {
      in.Append(data + at, size - at < step ? size - at : step);
      if (!receiver.Process(in, {3, 1}, sink)) receiver.ExpectResponse(awaited);
    }
  }
  // The same bytes as a completed reassembly buffer and as a composed body.
  CodecSettings codec(kKey, 128, kStageAes, kStageZlib);
  SourceRecord source;
  MessageRecord message;
  DecodeIncomingMessage(data, size, source, message, codec, 4000);
  NetBuffer body(data, size);
  MessageCodec(codec).Run(body, kCodecDecompose);
  // Read in pieces of `step` bytes, a body decodes exactly as it does whole.
  AesCipher cipher;
  cipher.SetKey(kKey, 128);
  BodyAssembler assembler(codec, &cipher, kMaxMessageSize);
  assembler.Start();
  for (size_t at = 0; at < size; at += step) assembler.Add(data + at, size - at < step ? size - at : step);
  MessageRecord pieces, whole;
  NetBuffer joined(data, size);
  DecodeStatus read = assembler.Finish(pieces);
  if (read != DecodeBody(joined, whole, codec)) __builtin_trap();
  if (read == DecodeStatus::kOk && (!SameHeader(pieces.header, whole.header) || pieces.data != whole.data))
    __builtin_trap();
  return 0;
}
