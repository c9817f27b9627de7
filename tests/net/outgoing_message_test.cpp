/*
 * Checks two ways of sending a message piecemeal against the code that composes it whole.
 * OutgoingMessage takes a record and codec settings in Compose, then serves any byte range of the
 * body through Write. MessageFrameWriter pulls from such a composed body and emits frames until
 * Done. In both cases the reference bytes are built first by the whole-message path, so a mismatch
 * points at the piecewise path.
 */
#include "net/outgoing_message.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "net/codec_flags.h"
#include "net/frame_writer.h"
#include "net/incoming_message.h"
#include "tests/net/frame_test_util.h"

namespace {

// Byte i is i * 7 + 3 cut to eight bits, so it starts 3, 10, 17 and wraps at i = 37 (262 becomes
// 6). Neighbouring bytes differ, which makes a shifted or repeated piece show up in a comparison.
MessageRecord Message(size_t n) {
  MessageRecord m;
  m.header.code = 229500;
  m.header.tail[3] = 9;
  m.data.resize(n);
  for (size_t i = 0; i < n; ++i) m.data[i] = static_cast<uint8_t>(i * 7 + 3);
  return m;
}

// The body written in pieces of every awkward length (cut inside the stage
// header, inside and across cipher blocks and the padded last one) must be the
// body the codec composes whole, and must decode to the message.
TEST(OutgoingMessage, AnyRangeIsTheComposedBody) {
  for (int32_t cipher : {0, kStageAes}) {
    for (int32_t compression : {0, kStageZlib}) {
      CodecSettings codec(nettest::kKey, 128, cipher, compression);
      for (size_t n : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{4000}, size_t{9001}}) {
        SCOPED_TRACE(testing::Message() << "cipher " << cipher << " zlib " << compression << " data " << n);
        MessageRecord m = Message(n);
        NetBuffer composed;
        SerializeMessage(m, composed);
        ASSERT_TRUE(MessageCodec(codec).Run(composed, kCodecCompose));
        std::vector<uint8_t> whole(composed.Data(), composed.Data() + composed.GetSize());
        OutgoingMessage body;
        ASSERT_TRUE(body.Compose(m, codec));
        ASSERT_EQ(body.Size(), whole.size());
        for (size_t piece : {size_t{1}, size_t{7}, size_t{13}, size_t{4000}}) {
          std::vector<uint8_t> written(whole.size());
          // Pieces start at multiples of the piece length and the last is cut to what is left: 17
          // bytes in pieces of 7 are written as 7, 7 and 3.
          for (size_t at = 0; at < written.size(); at += piece)
            body.Write(at, std::min(piece, written.size() - at), written.data() + at);
          ASSERT_EQ(written, whole) << "pieces of " << piece;
        }
        NetBuffer decoded(whole.data(), whole.size());
        MessageRecord back;
        ASSERT_EQ(DecodeBody(decoded, back, codec), DecodeStatus::kOk);
        EXPECT_EQ(back.header.code, m.header.code);
        EXPECT_EQ(back.header.tail[3], 9);
        EXPECT_EQ(back.data, m.data);
      }
    }
  }
}

TEST(OutgoingMessage, RefusesWhatTheCodecRefuses) {
  OutgoingMessage body;
  EXPECT_FALSE(body.Compose(Message(5), CodecSettings(nettest::kKey, 128, 0x40, 0)));  // no such cipher
  EXPECT_FALSE(body.Compose(Message(5), CodecSettings(nettest::kKey, 60, kStageAes, 0)));  // bad key
}

// Frames written a window at a time are the frames of the chunk stream, byte
// for byte, whatever the window.
TEST(MessageFrameWriter, WindowsGiveTheChunkStreamsFrames) {
  for (size_t n : {size_t{0}, size_t{3920}, size_t{3921}, size_t{12000}}) {
    MessageRecord m = Message(n);
    NetBuffer chunks, expected;
    ASSERT_TRUE(ComposeMessage(m, nettest::GameCodec(), kMaxChunkSize, chunks));
    // Both paths start counting at 40, because the frames match only if they draw the same
    // sequence numbers. The final comparison of the counters shows that both used up equally many.
    std::atomic<int32_t> sequence{40};
    ASSERT_TRUE(AppendMessageFrames(chunks, 7, true, sequence, true, expected));
    for (size_t window : {size_t{1}, size_t{4100}, size_t{1} << 20}) {
      SCOPED_TRACE(testing::Message() << "data " << n << " window " << window);
      OutgoingMessage body;
      ASSERT_TRUE(body.Compose(m, nettest::GameCodec()));
      MessageFrameWriter writer(body, kMaxChunkSize, 7, true, true);
      std::atomic<int32_t> from{40};
      std::vector<uint8_t> frames;
      while (!writer.Done()) {
        NetBuffer out;
        writer.Append(from, out, window);
        // Even a window of one byte has to produce output, or this loop would never reach Done.
        ASSERT_GT(out.GetSize(), 0u);
        frames.insert(frames.end(), out.Data(), out.Data() + out.GetSize());
      }
      EXPECT_EQ(frames, std::vector<uint8_t>(expected.Data(), expected.Data() + expected.GetSize()));
      EXPECT_EQ(from.load(), sequence.load());
    }
  }
}

}  // namespace
