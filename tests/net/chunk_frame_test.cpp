/*
 * Checks how bodies travel as frames: splitting into chunks, writing a frame for each chunk, and
 * receiving frames until a message is whole. The first half goes outwards, from a body through
 * SplitChunks and AppendMessageFrames, and reads the bytes back field by field. The second half
 * feeds hand-made frames to a FrameReceiver, whose deliveries a Recorder keeps. Two outcomes of a
 * bad input are kept apart there: Process returns false for an error of the connection, and
 * returns true with nothing delivered for a message that is merely dropped.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "net/byte_order.h"
#include "net/chunk_stream.h"
#include "net/crc32.h"
#include "net/frame_receiver.h"
#include "net/frame_writer.h"
#include "net/wire_format.h"
#include "net/zlib_transform.h"
#include "tests/net/frame_test_util.h"

namespace {

using nettest::Frame;
using nettest::FrameSpec;

// The length word 0x13 is 19, the 18 characters and the closing NUL. It does not count its own
// four bytes, so the greeting is 23 bytes long.
TEST(Greeting, IsTheLengthWordThenTheTextWithItsNul) {
  NetBuffer b;
  AppendGreeting(b);
  const uint8_t expect[] = {0x13, 0, 0, 0, 'H', 'e', 'l', 'l', 'o', '!', ' ', 'T', 'o', 'v', 'r', 'e',
                            'l', 'l', 'i', 'n', 'e', '.', 0};
  EXPECT_EQ(std::vector<uint8_t>(b.Data(), b.Data() + b.GetSize()),
            std::vector<uint8_t>(expect, expect + sizeof expect));
}

struct FrameShape {
  size_t bodySize;
  std::vector<int32_t> chunkSizes;
};

TEST(ChunkStream, BodiesBecomeFramesOfAtMost4000Bytes) {
  // The sizes sit on both sides of the 4000-byte limit. An empty body gives no chunks and so no
  // frames, and 8000 bytes give two full chunks with no empty one after them.
  const FrameShape shapes[] = {
      {0, {}}, {1, {1}}, {4000, {4000}}, {4001, {4000, 1}}, {8000, {4000, 4000}},
  };
  for (const FrameShape& s : shapes) {
    std::vector<uint8_t> body(s.bodySize);
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 7);
    NetBuffer in(body.data(), body.size()), chunks;
    EXPECT_EQ(SplitChunks(in, chunks, kMaxChunkSize), static_cast<int>(s.chunkSizes.size()));
    // Splitting uses up its input, which is why the comparison at the end goes back to body and
    // not to this buffer.
    EXPECT_EQ(in.GetSize(), 0u);
    // The counter is raised before use: starting from 0, the first frame carries sequence 1.
    std::atomic<int32_t> sequence{0};
    NetBuffer frames;
    ASSERT_TRUE(AppendMessageFrames(chunks, 9, true, sequence, true, frames));
    size_t at = 0;
    for (size_t i = 0; i < s.chunkSizes.size(); ++i) {
      int32_t n = s.chunkSizes[i];
      const uint8_t* f = frames.At(at);
      // The length word leaves out its own four bytes: a chunk of n bytes makes a frame of 60 + n
      // and a word of 56 + n. A body of 4001 gives frames of 4060 and 61 bytes.
      EXPECT_EQ(LoadLEInt32(f), 56 + n);
      FrameHeader h = FrameHeader::Read(f + 4);
      EXPECT_EQ(h.type, kFrameTypeMessage);
      EXPECT_EQ(h.sequence, static_cast<int32_t>(i + 1));
      EXPECT_EQ(h.messageId, 9);
      EXPECT_EQ(h.chunkNumber, static_cast<int32_t>(i + 1));
      EXPECT_EQ(h.lastChunk, i + 1 == s.chunkSizes.size() ? 1 : 0);
      EXPECT_EQ(h.wantsResponse, 1);
      EXPECT_EQ(h.checksumFlag, 1);
      // The chunk's own length word is the last of the 60 bytes and repeats n, so the two lengths
      // in a frame must agree.
      EXPECT_EQ(LoadLEInt32(f + 56), n);
      at += 60 + static_cast<size_t>(n);
    }
    EXPECT_EQ(at, frames.GetSize());
    NetBuffer joined;
    // Writing the frames has left the chunk stream as it was, so it can still be joined here.
    EXPECT_EQ(JoinChunks(chunks.Data(), chunks.GetSize(), joined, kMaxChunkSize),
              static_cast<int>(s.chunkSizes.size()));
    EXPECT_EQ(std::vector<uint8_t>(joined.Data(), joined.Data() + joined.GetSize()), body);
  }
}

TEST(ChunkStream, JoinRefusesBadPieces) {
  // Builds one piece whose length word says n while `bytes` bytes follow it, so the two can be
  // made to disagree.
  auto stream = [](int32_t n, size_t bytes) {
    std::vector<uint8_t> v(4 + bytes, 1);
    StoreLEInt32(v.data(), n);
    return v;
  };
  NetBuffer out;
  EXPECT_EQ(JoinChunks(stream(4001, 4001).data(), 4005, out, 4000), 0);
  // Read as unsigned, -1 would be a huge length; it has to be refused as a sign error and not used
  // as a size.
  EXPECT_EQ(JoinChunks(stream(-1, 4).data(), 8, out, 4000), 0);
  EXPECT_EQ(JoinChunks(stream(10, 9).data(), 13, out, 4000), 0);
  EXPECT_EQ(JoinChunks(stream(3, 3).data(), 7, out, 4000), 1);
  // A chunk size above 4000 is refused with -1, which differs from the 0 that an empty body
  // returns.
  EXPECT_EQ(SplitChunks(out, out, 4001), -1);
}

TEST(Frame, CrcCoversTheWholeFrameWithFlagAndCrcZero) {
  std::vector<uint8_t> f = Frame({.piece = {1, 2, 3, 4, 5}});
  std::vector<uint8_t> zeroed = f;
  // Offsets 12 to 19 hold the checksum flag and the checksum itself. Both are still zero when the
  // sum is taken, so a check must blank them before it sums.
  std::fill(zeroed.begin() + 12, zeroed.begin() + 20, 0);
  EXPECT_EQ(LoadLEInt32(f.data() + 12), 1);
  EXPECT_EQ(LoadLE32(f.data() + 16), ComputeCrc32(zeroed.data(), zeroed.size()));
  EXPECT_TRUE(FrameCrcMatches(f.data(), f.size()));
}

// Records what a receiver delivers.
struct Recorder : FrameReceiver::Sink {
  std::vector<MessageRecord> messages;
  std::vector<SourceRecord> sources;
  std::vector<std::pair<int32_t, MessageRecord>> answers;
  // The message is moved into the list and the source is copied, so entry i of one list belongs to
  // entry i of the other.
  void OnMessage(const SourceRecord& s, MessageRecord&& m) override {
    sources.push_back(s);
    messages.push_back(std::move(m));
  }
  void OnAnswer(int32_t id, MessageRecord&& m) override { answers.emplace_back(id, std::move(m)); }
};

// Feeds `bytes` to a fresh receiver; returns Process's result.
bool Feed(const std::vector<uint8_t>& bytes, Recorder& rec, NetBuffer* rest = nullptr) {
  // A receiver of its own for each call means that no half-received message carries over from one
  // call to the next.
  FrameReceiver r(nettest::GameCodec(), kMaxChunkSize);
  NetBuffer in(bytes.data(), bytes.size());
  // The 5 and 77 come back as the socket and serial of each delivered SourceRecord.
  bool ok = r.Process(in, {5, 77}, rec);
  if (rest != nullptr) *rest = std::move(in);
  return ok;
}

TEST(FrameReceiver, LengthWordWindow) {
  struct Case {
    int64_t length;
    bool accepted;
  };
  // The window runs from 56 + 1 to 56 + 4000: a frame must carry at least one byte of chunk and at
  // most a full one.
  const Case cases[] = {{-1, false},  {0, false},    {23, false},   {24, false},
                        {25, false},  {56, false},   {57, true},    {4056, true},
                        {4057, false}, {0x7FFFFFFF, false}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(4);
    StoreLEInt32(bytes.data(), static_cast<int32_t>(c.length));
    if (c.accepted) {
      // A whole, well-formed frame of that length: chunk 2 with nothing in
      // progress, dropped silently.
      bytes = Frame({.chunk = 2, .piece = std::vector<uint8_t>(static_cast<size_t>(c.length - 56), 0)});
    }
    Recorder rec;
    NetBuffer rest;
    EXPECT_EQ(Feed(bytes, rec, &rest), c.accepted) << c.length;
    // A bad length is known from its word alone: nothing waits for the body.
    EXPECT_EQ(rest.GetSize(), 0u) << c.length;
  }
}

TEST(FrameReceiver, ChecksumTypeIdAndNumber) {
  std::vector<uint8_t> body = nettest::Body(300500, {1, 2, 3});
  std::vector<uint8_t> corrupt = Frame({.piece = body});
  // The piece starts at offset 60, so this flips a bit of the body and leaves the header fields
  // good; only the checksum can give it away.
  corrupt[70] ^= 1;
  std::vector<uint8_t> badChunkLength = Frame({.piece = body});
  StoreLEInt32(badChunkLength.data() + 56, static_cast<int32_t>(body.size() - 1));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
    size_t delivered;
  };
  const Case cases[] = {
      {"good crc", Frame({.piece = body}), true, 1},
      {"no crc, unchecked", Frame({.piece = body, .crc = false}), true, 1},
      {"corrupted crc", corrupt, false, 0},
      {"chunk length not L - 56", badChunkLength, false, 0},
      {"type 0", Frame({.type = 0, .piece = body}), false, 0},
      {"type 3", Frame({.type = 3, .piece = body}), false, 0},
      {"id 0", Frame({.id = 0, .piece = body}), false, 0},
      {"id -1", Frame({.id = -1, .piece = body}), false, 0},
      {"chunk 0", Frame({.chunk = 0, .piece = body}), false, 0},
      {"chunk -5", Frame({.chunk = -5, .piece = body}), false, 0},
  };
  for (const Case& c : cases) {
    Recorder rec;
    EXPECT_EQ(Feed(c.bytes, rec), c.ok) << c.name;
    ASSERT_EQ(rec.messages.size(), c.delivered) << c.name;
  }
}

TEST(FrameReceiver, DeliversTheMessageWithItsSource) {
  std::vector<uint8_t> data(5000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  std::vector<uint8_t> body = nettest::Body(211000, data);
  // The body is cut at the chunk limit into two frames with the same id, and both are handed over
  // in one buffer. One delivery is expected, after the frame marked last.
  std::vector<uint8_t> bytes = Frame({.id = 42, .chunk = 1, .last = 0,
                                      .piece = {body.begin(), body.begin() + 4000}});
  nettest::Append(bytes, Frame({.id = 42, .chunk = 2, .last = 1, .piece = {body.begin() + 4000, body.end()}}));
  Recorder rec;
  ASSERT_TRUE(Feed(bytes, rec));
  ASSERT_EQ(rec.messages.size(), 1u);
  EXPECT_EQ(rec.messages[0].header.code, 211000);
  EXPECT_EQ(rec.messages[0].data, data);
  const SourceRecord& s = rec.sources[0];
  EXPECT_EQ(s.socket, 5);
  EXPECT_EQ(s.messageId, 42);
  EXPECT_EQ(s.serial, 77);
  EXPECT_EQ(s.unused1, 0);
  EXPECT_EQ(s.unused2, 0);
}

TEST(FrameReceiver, AMessageThatInflatesPastTheCapIsAConnectionError) {
  std::vector<uint8_t> zeros(kMaxMessageSize + 1, 0), bomb;
  ASSERT_TRUE(ZlibCompressBuffer(zeros.data(), zeros.size(), bomb));
  // The length n is given apart from the payload, so a stage can claim any input size.
  auto stage = [](int32_t flags, const std::vector<uint8_t>& payload, int32_t n) {
    std::vector<uint8_t> out(StageHeader::kSize);
    StageHeader{flags, n, static_cast<int32_t>(payload.size())}.Write(out.data());
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
  };
  std::vector<uint8_t> inner = stage(kStageZlib, bomb, 1000);  // understates N
  // The outer stage has flags 0, so its payload is taken as it stands and the test needs no
  // cipher.
  std::vector<uint8_t> body = stage(0, inner, static_cast<int32_t>(inner.size()));
  // A body over 4000 bytes would be refused for its frame length, and the test would pass for the
  // wrong reason.
  ASSERT_LE(body.size(), 4000u);
  Recorder rec;
  EXPECT_FALSE(Feed(Frame({.piece = body}), rec));
  EXPECT_TRUE(rec.messages.empty());
}

TEST(FrameReceiver, UndecodableMessagesAreDroppedQuietly) {
  std::vector<uint8_t> body = nettest::Body(1, {});
  // D that does not match the bytes after it.
  MessageRecord m;
  m.header.code = 5;
  NetBuffer plain;
  SerializeMessage(m, plain);
  // The message has no data, so the true value at offset 24 is 0. It is changed before the stages
  // are composed, which keeps them well formed and leaves the data length as the one false field.
  StoreLEInt32(plain.At(24), 1);
  MessageCodec(nettest::GameCodec()).Run(plain, kCodecCompose);
  std::vector<uint8_t> lying(plain.Data(), plain.Data() + plain.GetSize());
  Recorder rec;
  EXPECT_TRUE(Feed(Frame({.piece = lying}), rec));
  EXPECT_TRUE(Feed(Frame({.piece = {1, 2, 3, 4, 5, 6}}), rec));  // a chunk stream that is not one
  EXPECT_TRUE(rec.messages.empty());
}

}  // namespace
