/*
 * Checks how a FrameReceiver joins chunked frames into whole messages and answers, and what it
 * does with chunks that do not fit. Frames cuts a body into numbered chunks, a test passes them to
 * Process through a NetBuffer, and a Recorder collects what is handed on. A misplaced message
 * chunk loses the message while Process still returns true, but an answer that breaks the awaited
 * sequence makes it return false. Answers need ExpectResponse with their id before their bytes are
 * processed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/frame_receiver.h"
#include "tests/net/frame_test_util.h"

namespace {

using nettest::Append;
using nettest::Body;
using nettest::Frame;
using nettest::FrameSpec;

// Keeps just the codes, in order of delivery, so that a test can compare whole vectors; the bodies
// are dropped.
struct Recorder : FrameReceiver::Sink {
  std::vector<int32_t> codes;
  std::vector<std::pair<int32_t, int32_t>> answers;  // id, code
  void OnMessage(const SourceRecord&, MessageRecord&& m) override { codes.push_back(m.header.code); }
  void OnAnswer(int32_t id, MessageRecord&& m) override { answers.emplace_back(id, m.header.code); }
};

// The frames of one message whose composed body is cut into `pieces` chunks.
std::vector<std::vector<uint8_t>> Frames(int32_t type, int32_t id, int32_t code, size_t pieces,
                                         size_t bytesPerPiece = 3000) {
  std::vector<uint8_t> body = Body(code, std::vector<uint8_t>(pieces * bytesPerPiece, 0x5A));
  std::vector<std::vector<uint8_t>> frames;
  // Rounded up so that `pieces` chunks cover the whole body: 10 bytes in 3 pieces give 4, 4 and 2.
  // The body must be large against the piece count, or `from` would run past its end.
  size_t per = (body.size() + pieces - 1) / pieces;
  for (size_t i = 0; i < pieces; ++i) {
    size_t from = i * per, to = std::min(body.size(), from + per);
    frames.push_back(Frame({.type = type, .id = id, .chunk = static_cast<int32_t>(i + 1),
                            .last = i + 1 == pieces ? 1 : 0,
                            .piece = {body.begin() + static_cast<long>(from), body.begin() + static_cast<long>(to)}}));
  }
  return frames;
}

// `frame` points into the vectors that Frames returned, so those must outlive the table. `ok` is
// the result expected from Process for this one frame.
struct Step {
  const std::vector<uint8_t>* frame;
  bool ok;
};

TEST(Reassembly, MessageTable) {
  auto a = Frames(kFrameTypeMessage, 10, 1001, 3);
  auto b = Frames(kFrameTypeMessage, 11, 1002, 2);
  auto c = Frames(kFrameTypeMessage, 3, 1003, 1);
  struct Case {
    const char* name;
    std::vector<const std::vector<uint8_t>*> feed;
    std::vector<int32_t> delivered;
  };
  const Case cases[] = {
      {"in order", {&a[0], &a[1], &a[2]}, {1001}},
      {"chunk 2 with no chunk 1", {&a[1], &a[2], &c[0]}, {1003}},
      {"B starts inside A: both lost", {&a[0], &b[0], &b[1], &a[1], &a[2]}, {}},
      {"a repeated chunk drops the message", {&a[0], &a[1], &a[1], &a[2]}, {}},
      {"a gap drops the message", {&a[0], &a[2]}, {}},
      {"ids need not rise", {&b[0], &b[1], &c[0], &a[0], &a[1], &a[2]}, {1002, 1003, 1001}},
  };
  for (const Case& k : cases) {
    // A fresh receiver for each row, so that a message left half built by one row cannot affect
    // the next.
    FrameReceiver r(nettest::GameCodec(), kMaxChunkSize);
    Recorder rec;
    for (const auto* f : k.feed) {
      NetBuffer in(f->data(), f->size());
      // True even in the rows that lose a message: the stream stays usable, as the row with c[0]
      // after two orphan chunks shows.
      EXPECT_TRUE(r.Process(in, {}, rec)) << k.name;
    }
    EXPECT_EQ(rec.codes, k.delivered) << k.name;
  }
}

TEST(Reassembly, AnswerTable) {
  auto a5 = Frames(kFrameTypeResponse, 5, 200500, 2);
  auto a4 = Frames(kFrameTypeResponse, 4, 200400, 1);
  auto a6 = Frames(kFrameTypeResponse, 6, 200600, 1);
  // A gap needs three chunks, so the two-chunk answer above cannot serve for that row.
  auto a5x3 = Frames(kFrameTypeResponse, 5, 200501, 3);
  struct Case {
    const char* name;
    int32_t awaited;
    std::vector<Step> feed;
    std::vector<std::pair<int32_t, int32_t>> answers;
    int32_t awaitedAfter;
  };
  const Case cases[] = {
      {"none awaited", 0, {{&a5[0], false}}, {}, 0},
      {"a lower id is late", 5, {{&a4[0], true}, {&a5[0], true}, {&a5[1], true}}, {{5, 200500}}, 0},
      {"a higher id is an error", 5, {{&a6[0], false}}, {}, 0},
      {"a repeat is ignored", 5, {{&a5[0], true}, {&a5[0], true}, {&a5[1], true}}, {{5, 200500}}, 0},
      {"a gap is an error", 5, {{&a5x3[0], true}, {&a5x3[2], false}}, {}, 0},
      {"answer then a stray one", 5, {{&a5[0], true}, {&a5[1], true}, {&a5[1], false}}, {{5, 200500}}, 0},
  };
  for (const Case& k : cases) {
    FrameReceiver r(nettest::GameCodec(), kMaxChunkSize);
    r.ExpectResponse(k.awaited);
    Recorder rec;
    for (const Step& s : k.feed) {
      NetBuffer in(s.frame->data(), s.frame->size());
      EXPECT_EQ(r.Process(in, {}, rec), s.ok) << k.name;
    }
    EXPECT_EQ(rec.answers, k.answers) << k.name;
    // 0 means that no answer is awaited. A delivered answer ends the wait, and so does an error.
    EXPECT_EQ(r.AwaitedId(), k.awaitedAfter) << k.name;
  }
}

TEST(Reassembly, AnswerAndNotificationInterleave) {
  auto note = Frames(kFrameTypeMessage, 900, 211000, 2);
  auto answer = Frames(kFrameTypeResponse, 1, 200110, 2);
  std::vector<uint8_t> stream;
  // The answer starts while the notification is half built. Two messages overlapping like this
  // would both be lost, so the receiver has to assemble the two kinds separately, here within one
  // Process call.
  for (const auto* f : {&note[0], &answer[0], &note[1], &answer[1]}) Append(stream, *f);
  FrameReceiver r(nettest::GameCodec(), kMaxChunkSize);
  r.ExpectResponse(1);
  Recorder rec;
  NetBuffer in(stream.data(), stream.size());
  ASSERT_TRUE(r.Process(in, {}, rec));
  EXPECT_EQ(rec.codes, std::vector<int32_t>{211000});
  EXPECT_EQ(rec.answers, (std::vector<std::pair<int32_t, int32_t>>{{1, 200110}}));
}

TEST(Reassembly, AnAnswerNoLongerAwaitedAfterDecodingIsNotDelivered) {
  auto answer = Frames(kFrameTypeResponse, 1, 200110, 1);
  FrameReceiver r(nettest::GameCodec(), kMaxChunkSize);
  r.ExpectResponse(1);
  // The request gave up and the next one started while the answer was decoded.
  r.SetAnswerDecodedHook([&] { r.ExpectResponse(2); });
  Recorder rec;
  NetBuffer in(answer[0].data(), answer[0].size());
  EXPECT_TRUE(r.Process(in, {}, rec));
  EXPECT_TRUE(rec.answers.empty());
  // The late answer must not clear the newer wait, or the answer to request 2 would be refused
  // when it came.
  EXPECT_EQ(r.AwaitedId(), 2);
}

TEST(Reassembly, MessagesAboveTheCapAreRefused) {
  std::vector<uint8_t> piece(4000, 1);
  FrameReceiver r(nettest::GameCodec(), kMaxChunkSize);
  Recorder rec;
  int32_t chunk = 1;
  bool ok = true;
  // 263 chunks of 4000 bytes pass 1 MiB.
  for (; ok && chunk < 400; ++chunk) {
    // `last` stays 0, so the message never completes and only a refusal ends the loop before its
    // bound of 400.
    std::vector<uint8_t> f = Frame({.id = 1, .chunk = chunk, .last = 0, .piece = piece});
    NetBuffer in(f.data(), f.size());
    ok = r.Process(in, {}, rec);
  }
  EXPECT_FALSE(ok);
  // The loop steps once more after the refusal, hence chunk - 1. With a limit of 1048576 bytes,
  // 262 chunks hold 1048000 and chunk 263 is the first to pass it: 1048576 / 4000 + 1 = 263.
  EXPECT_EQ(chunk - 1, static_cast<int32_t>(kMaxMessageSize / 4000 + 1));
}

TEST(Reassembly, EveryFrameSplitAtEveryOffset) {
  auto note = Frames(kFrameTypeMessage, 7, 229500, 2, 150);
  auto answer = Frames(kFrameTypeResponse, 3, 201001, 1, 100);
  std::vector<uint8_t> stream;
  for (const auto* f : {&note[0], &answer[0], &note[1]}) Append(stream, *f);
  for (size_t cut = 1; cut < stream.size(); ++cut) {
    FrameReceiver r(nettest::GameCodec(), kMaxChunkSize);
    r.ExpectResponse(3);
    Recorder rec;
    NetBuffer in;
    in.Append(stream.data(), cut);
    // A partial frame is no error. Its bytes have to stay in `in`, because the next Append
    // supplies only the rest.
    ASSERT_TRUE(r.Process(in, {}, rec)) << cut;
    in.Append(stream.data() + cut, stream.size() - cut);
    ASSERT_TRUE(r.Process(in, {}, rec)) << cut;
    ASSERT_EQ(rec.codes, std::vector<int32_t>{229500}) << cut;
    ASSERT_EQ(rec.answers.size(), 1u) << cut;
    EXPECT_EQ(in.GetSize(), 0u);
  }
}

TEST(Reassembly, ByteAtATime) {
  auto note = Frames(kFrameTypeMessage, 7, 229500, 2);
  std::vector<uint8_t> stream = note[0];
  Append(stream, note[1]);
  FrameReceiver r(nettest::GameCodec(), kMaxChunkSize);
  Recorder rec;
  NetBuffer in;
  for (uint8_t byte : stream) {
    in.Append(&byte, 1);
    ASSERT_TRUE(r.Process(in, {}, rec));
  }
  EXPECT_EQ(rec.codes, std::vector<int32_t>{229500});
}

TEST(Reassembly, ConnectionEventCodesArriveAsMessages) {
  // Codes 1 and 2 are handed on like any message; the owner treats them as events.
  auto closed = Frames(kFrameTypeMessage, 1, NET_EVENT_CLOSED, 1);
  FrameReceiver r(nettest::GameCodec(), kMaxChunkSize);
  Recorder rec;
  NetBuffer in(closed[0].data(), closed[0].size());
  ASSERT_TRUE(r.Process(in, {}, rec));
  EXPECT_EQ(rec.codes, std::vector<int32_t>{NET_EVENT_CLOSED});
}

}  // namespace
