/*
 * Checks that a body deciphered piece by piece gives the same result as DecodeBody on the whole of
 * it. Bodies are built by hand in two steps: PlainBytes lays out the inner headers and data, and
 * Body pads, enciphers and puts the cipher stage header in front. Each length field can be
 * overridden on its own, so a case can break a single rule and leave the rest true. An assembler
 * is driven in a fixed order, Start, then Add for each piece, then Finish, and a new Start makes
 * it ready for another body.
 */
#include "net/body_assembler.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "net/aes_cipher.h"
#include "net/byte_order.h"
#include "net/codec_flags.h"
#include "tests/net/frame_test_util.h"

namespace {

using nettest::kKey;

// A deciphered stage input: [compression stage header][message header][D][data].
// Unset lengths are the true ones.
struct Plain {
  int32_t compressionFlags = 0;
  std::optional<int32_t> compressionInput;
  std::optional<int32_t> compressionPayload;
  std::optional<int32_t> dataLength;
  size_t data = 0;
};

// The 48 bytes before the data are 20 of stage header, 24 of message header and 4 for the data
// length, which therefore sits at offset 44. With 100 bytes of data the result is 148 bytes long.
std::vector<uint8_t> PlainBytes(const Plain& p) {
  std::vector<uint8_t> out(48 + p.data);
  // The payload is what follows the 20-byte stage header, 128 for 100 bytes of data. The input
  // length defaults to the payload length, so overriding only the payload changes both.
  int32_t payload = p.compressionPayload.value_or(static_cast<int32_t>(out.size() - 20));
  StageHeader{p.compressionFlags, p.compressionInput.value_or(payload), payload}.Write(out.data());
  MessageHeader h;
  h.code = 200500;
  h.reserved = 77;
  h.tail[15] = 9;
  h.Write(out.data() + 20);
  StoreLEInt32(out.data() + 44, p.dataLength.value_or(static_cast<int32_t>(p.data)));
  for (size_t i = 0; i < p.data; ++i) out[48 + i] = static_cast<uint8_t>(i * 7 + 3);
  return out;
}

// The cipher stage over `plain`: its header (N and P default to what the
// library writes) and P bytes: the plain bytes zero padded, enciphered.
std::vector<uint8_t> Body(const std::vector<uint8_t>& plain, int32_t flags = kStageAes,
                          std::optional<int32_t> n = {}, std::optional<int32_t> p = {}) {
  int32_t input = n.value_or(static_cast<int32_t>(plain.size()));
  // By default a 148-byte plain text gets P = 160, the next whole block.
  int32_t payload = p.value_or(static_cast<int32_t>(AesCipher::EncryptedLength(plain.size())));
  std::vector<uint8_t> padded(plain);
  // The cipher works on whole blocks even where a case asks for a P that is not: for P = 152 it
  // enciphers 160 bytes, and the resize below cuts the body back to 20 + 152.
  padded.resize((static_cast<size_t>(payload) + 15) / 16 * 16);
  std::vector<uint8_t> out(20 + padded.size());
  StageHeader{flags, input, payload}.Write(out.data());
  AesCipher aes;
  aes.SetKey(kKey, 128);
  aes.EncryptBlocks(padded.data(), padded.size() / 16, out.data() + 20);
  out.resize(20 + static_cast<size_t>(payload));
  return out;
}

struct Decoded {
  DecodeStatus status;
  std::vector<uint8_t> header;
  std::vector<uint8_t> data;
};

Decoded Whole(const std::vector<uint8_t>& body, const CodecSettings& codec) {
  NetBuffer b(body.data(), body.size());
  MessageRecord m;
  // Values in a braced list are evaluated from left to right, so m.data is copied after DecodeBody
  // has filled m. Moving the fields of Decoded around would break this.
  Decoded d{DecodeBody(b, m, codec), std::vector<uint8_t>(24), m.data};
  // Writing the header back to its 24 wire bytes lets two headers be compared field by field as
  // plain bytes.
  m.header.Write(d.header.data());
  return d;
}

Decoded InPieces(const std::vector<uint8_t>& body, size_t piece, const CodecSettings& codec) {
  AesCipher aes;
  aes.SetKey(codec.key.data(), codec.keyBits);
  // The assembler gets a pointer to the cipher, so aes has its key set first and is declared
  // before the assembler, which makes it outlive it.
  BodyAssembler assembler(codec, &aes, kMaxMessageSize);
  assembler.Start();
  // The last piece is cut to what is left, so a piece may be larger than the body. A piece of 0
  // would never end the loop.
  for (size_t at = 0; at < body.size(); at += piece)
    EXPECT_TRUE(assembler.Add(body.data() + at, std::min(piece, body.size() - at)));
  MessageRecord m;
  Decoded d{assembler.Finish(m), std::vector<uint8_t>(24), m.data};
  m.header.Write(d.header.data());
  return d;
}

// Read chunk by chunk, every body gives what DecodeBody gives it whole: the
// same status and, when it decodes, the same header and data.
TEST(BodyAssembler, DecodesAsTheWholeBodyDoesInAnyPieces) {
  const CodecSettings codec = nettest::GameCodec();
  std::vector<uint8_t> plain100 = PlainBytes({.data = 100});
  const std::vector<uint8_t> body100 = Body(plain100);
  std::vector<uint8_t> cutShort(body100.begin(), body100.end() - 1);
  std::vector<uint8_t> oneMore = body100;
  oneMore.push_back(0);
  struct Case {
    const char* name;
    std::vector<uint8_t> body;
    DecodeStatus expected;
  };
  // For 100 bytes of data the true values are N = 148, P = 160, inner payload 128 and data length
  // 100. The cases move one of them by a little, such as N to 147. Padding, P - N, may be anything
  // from none to one block: with N = 64, P may be 64 or 80 but not 96. An inner input length below
  // its payload is accepted, and one above it is refused.
  const Case cases[] = {
      {"no data", Body(PlainBytes({})), DecodeStatus::kOk},
      {"data ends a block", Body(PlainBytes({.data = 16})), DecodeStatus::kOk},
      {"data ends mid block", Body(PlainBytes({.data = 17})), DecodeStatus::kOk},
      {"large", Body(PlainBytes({.data = 70001})), DecodeStatus::kOk},
      {"no padding (N = P)", Body(PlainBytes({.data = 16}), kStageAes, 64, 64), DecodeStatus::kOk},
      {"a whole block of padding", Body(PlainBytes({.data = 16}), kStageAes, 64, 80), DecodeStatus::kOk},
      {"backward direction bit", Body(plain100, kStageAes | kDirectionBackward), DecodeStatus::kOk},
      {"compressed by the library", nettest::Body(5, std::vector<uint8_t>(900, 4), CodecSettings(kKey, 128, kStageAes, kStageZlib)),
       DecodeStatus::kOk},
      {"cipher off", nettest::Body(5, std::vector<uint8_t>(900, 4), CodecSettings(kKey, 128, 0, 0)), DecodeStatus::kOk},
      {"cut short by a byte", cutShort, DecodeStatus::kMalformed},
      {"one byte too many", oneMore, DecodeStatus::kMalformed},
      {"padding past a block", Body(PlainBytes({.data = 16}), kStageAes, 64, 96), DecodeStatus::kMalformed},
      {"N above P", Body(PlainBytes({.data = 16}), kStageAes, 65, 64), DecodeStatus::kMalformed},
      {"P not whole blocks", Body(plain100, kStageAes, 148, 152), DecodeStatus::kMalformed},
      {"N one short", Body(plain100, kStageAes, 147), DecodeStatus::kMalformed},
      {"forward direction bit", Body(plain100, kStageAes | kDirectionForward), DecodeStatus::kMalformed},
      {"not AES", Body(plain100, kStageZlib), DecodeStatus::kMalformed},
      {"data length one more", Body(PlainBytes({.dataLength = 101, .data = 100})), DecodeStatus::kMalformed},
      {"data length negative", Body(PlainBytes({.dataLength = -100, .data = 100})), DecodeStatus::kMalformed},
      {"inner stage longer input", Body(PlainBytes({.compressionInput = 200, .data = 100})), DecodeStatus::kMalformed},
      {"inner stage shorter input", Body(PlainBytes({.compressionInput = 3, .data = 100})), DecodeStatus::kOk},
      {"inner stage payload off", Body(PlainBytes({.compressionPayload = 127, .data = 100})), DecodeStatus::kMalformed},
      {"inner stage says zlib", Body(PlainBytes({.compressionFlags = kStageZlib, .data = 100})), DecodeStatus::kMalformed},
      {"shorter than a head", {body100.begin(), body100.begin() + 60}, DecodeStatus::kMalformed},
  };
  for (const Case& k : cases) {
    Decoded whole = Whole(k.body, codec);
    // The whole-body result is pinned to a fixed status first; otherwise both readers could be
    // wrong in the same way and still agree.
    ASSERT_EQ(whole.status, k.expected) << k.name;
    // Pieces of 1 split every field, 16 runs out of step with the blocks because they start at
    // offset 20, and the last size gives the body in one call.
    for (size_t piece : {size_t{1}, size_t{7}, size_t{16}, size_t{61}, size_t{4000}, k.body.size()}) {
      Decoded read = InPieces(k.body, piece, codec);
      EXPECT_EQ(read.status, whole.status) << k.name << ", pieces of " << piece;
      // Header and data are compared for refused bodies as well, so both paths must also leave the
      // same contents in the record when they fail.
      EXPECT_EQ(read.header, whole.header) << k.name << ", pieces of " << piece;
      EXPECT_EQ(read.data, whole.data) << k.name << ", pieces of " << piece;
    }
  }
}

TEST(BodyAssembler, RefusesBytesPastTheCapAndStartsAfresh) {
  const CodecSettings codec = nettest::GameCodec();
  AesCipher aes;
  aes.SetKey(kKey, 128);
  const std::vector<uint8_t> plain = PlainBytes({.data = 300});
  const std::vector<uint8_t> body = Body(plain);
  // The cap is exactly this body: 348 plain bytes pad to 352, and the stage header makes 372.
  BodyAssembler assembler(codec, &aes, body.size());
  assembler.Start();
  ASSERT_TRUE(assembler.Add(body.data(), 200));
  // 200 bytes are already held, so 372 more would make 572 and pass the cap.
  EXPECT_FALSE(assembler.Add(body.data(), body.size()));
  // A new start forgets the refused body; this one fits exactly.
  assembler.Start();
  ASSERT_TRUE(assembler.Add(body.data(), body.size()));
  MessageRecord m;
  ASSERT_EQ(assembler.Finish(m), DecodeStatus::kOk);
  EXPECT_EQ(m.data, std::vector<uint8_t>(plain.begin() + 48, plain.end()));
}

}  // namespace
