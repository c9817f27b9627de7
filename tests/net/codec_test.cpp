/*
 * Checks the two stages that wrap a message, compression inside and cipher outside, each with a
 * 20-byte header holding flags, input length N and payload length P. Composing runs compression
 * and then the cipher, and decomposing undoes them in reverse order. Some cases call a single
 * stage to pin its exact bytes or refusals; others use Run, or TransformFile for files. Hand-built
 * stages give headers that do not fit their payload, and the tests tell a malformed stage from one
 * that would inflate past the size cap.
 */
#include "net/message_codec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "net/aes_cipher.h"
#include "net/byte_order.h"
#include "net/codec_flags.h"
#include "net/wire_format.h"
#include "net/zlib_transform.h"
#include "tests/platform/scratch_dir.h"

namespace {

const uint8_t kKey[16] = {0x9d, 0x4a, 0xb7, 0xe3, 0xf0, 0x5c, 0x6a, 0x18,
                          0xd2, 0xe7, 0xb4, 0x9f, 0x06, 0xc3, 0xa8, 0xd7};

CodecSettings Settings(int32_t cipher, int32_t compression) {
  return CodecSettings(kKey, 128, cipher, compression);
}

std::vector<uint8_t> Bytes(const NetBuffer& b) { return {b.Data(), b.Data() + b.GetSize()}; }

// The callers may pass a temporary vector, so the buffer needs a copy of its own that lives on
// after the call.
NetBuffer FromBytes(const std::vector<uint8_t>& v) { return NetBuffer(v.data(), v.size()); }

// Repeats twelve characters, which deflate shrinks well. The index stays below 12, so the
// literal's closing NUL is not used.
std::vector<uint8_t> Compressible(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>("gold nugget "[i % 12]);
  return v;
}

// Builds a stage by hand: [flags][N][0][0][P][payload].
std::vector<uint8_t> Stage(int32_t flags, int32_t n, int32_t p, const std::vector<uint8_t>& payload) {
  // N and P go into the header as given and are not checked against the payload, which lets a case
  // state false lengths.
  std::vector<uint8_t> out(StageHeader::kSize);
  StageHeader{flags, n, p}.Write(out.data());
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

TEST(MessageCodec, CipherStagePayloadLengths) {
  MessageCodec codec(Settings(kStageAes, 0));
  // An input of whole blocks still grows by a block: 15 bytes give a payload of 16, but 16 give
  // 32.
  for (auto [n, p] : {std::pair{0, 16}, {15, 16}, {16, 32}, {17, 32}, {48, 64}}) {
    NetBuffer b(std::vector<uint8_t>(static_cast<size_t>(n), 7).data(), static_cast<size_t>(n));
    ASSERT_TRUE(codec.CipherStage(b, kCodecCompose));
    StageHeader h = StageHeader::Read(b.Data());
    EXPECT_EQ(h.flags, kStageAes);
    EXPECT_EQ(h.inputLength, n);
    EXPECT_EQ(h.payloadLength, p);
    EXPECT_EQ(b.GetSize(), StageHeader::kSize + static_cast<size_t>(p));
  }
}

// The 28 bytes are the 24-byte header and the 4-byte data length. The compression stage adds its
// 20-byte header for 48, and the cipher pads 48 to 64 and adds another 20 for 84.
TEST(MessageCodec, PlainMessageWithoutDataIs28Then48Then84Bytes) {
  MessageRecord m;
  m.header.code = 201001;
  NetBuffer b;
  SerializeMessage(m, b);
  ASSERT_EQ(b.GetSize(), 28u);
  std::vector<uint8_t> plain = Bytes(b);
  MessageCodec codec(Settings(kStageAes, 0));
  ASSERT_TRUE(codec.CompressionStage(b, kCodecCompose));
  EXPECT_EQ(b.GetSize(), 48u);
  ASSERT_TRUE(codec.CipherStage(b, kCodecCompose));
  ASSERT_EQ(b.GetSize(), 84u);
  StageHeader h = StageHeader::Read(b.Data());
  EXPECT_EQ(h.flags, kStageAes);
  EXPECT_EQ(h.inputLength, 48);
  EXPECT_EQ(h.payloadLength, 64);
  // The ciphertext is plain AES-ECB of {0, 28, 0, 0} 28, the message, zero pad.
  AesCipher aes;
  ASSERT_TRUE(aes.SetKey(kKey, 128));
  std::vector<uint8_t> inner(64);
  // Deciphering past the first 20 bytes without the codec shows that the outer header itself is
  // sent in the clear.
  aes.DecryptEcb(b.At(20), 64, inner.data());
  std::vector<uint8_t> expect = Stage(0, 28, 28, plain);
  // The inner stage is 48 bytes long; growing it to 64 with zeros gives the full block of padding
  // that a whole-block input receives.
  expect.resize(64, 0);
  EXPECT_EQ(inner, expect);
}

TEST(MessageCodec, RoundTripsInAllFourStageCombinations) {
  std::mt19937 rng(11);
  for (int32_t cipher : {0, kStageAes}) {
    for (int32_t compression : {0, kStageZlib}) {
      for (size_t n : {28u, 300u, 4096u, 70000u}) {
        std::vector<uint8_t> data = Compressible(n);
        // The 300-byte case is made random so that deflate meets data it cannot shrink; the other
        // sizes compress well.
        if (n == 300) for (auto& v : data) v = static_cast<uint8_t>(rng());
        NetBuffer b = FromBytes(data);
        MessageCodec codec(Settings(cipher, compression));
        ASSERT_TRUE(codec.Run(b, kCodecCompose));
        // The cipher stage is the outer one, so its flags are the first word. Its header is there
        // even when the cipher is off, with flags 0.
        EXPECT_EQ(LoadLEInt32(b.Data()), cipher);
        ASSERT_TRUE(codec.Run(b, kCodecDecompose)) << cipher << " " << compression << " " << n;
        EXPECT_EQ(Bytes(b), data);
      }
    }
  }
}

TEST(MessageCodec, DeflateFlushesAndNeverFinishes) {
  std::vector<uint8_t> data = Compressible(100000);
  std::vector<uint8_t> out;
  ASSERT_TRUE(ZlibCompressBuffer(data.data(), data.size(), out));
  // Two bytes of zlib header and the four bytes of the flush marker are the least that the checks
  // below read.
  ASSERT_GE(out.size(), 6u);
  EXPECT_EQ(out[0], 0x78);
  EXPECT_EQ(out[1], 0x9c);
  // A flush ends with an empty stored block, whose last bytes are 00 00 ff ff. No final block or
  // checksum follows, so a reader that insists on the end of the stream would refuse this output.
  EXPECT_EQ(std::vector<uint8_t>(out.end() - 4, out.end()), (std::vector<uint8_t>{0, 0, 0xff, 0xff}));
  std::vector<uint8_t> back;
  ASSERT_EQ(ZlibUncompressBuffer(out.data(), out.size(), back, kMaxMessageSize), InflateResult::kOk);
  EXPECT_EQ(back, data);
}

TEST(MessageCodec, ReceivedZlibStageInflatesWithOwnCompressionOff) {
  std::vector<uint8_t> data = Compressible(5000);
  // A finished stream, as another peer might send, is accepted as well.
  std::vector<uint8_t> finished(compressBound(5000));
  // compress takes the room through size and gives back the length written, so the vector is cut
  // to it afterwards.
  uLongf size = finished.size();
  ASSERT_EQ(compress(finished.data(), &size, data.data(), data.size()), Z_OK);
  finished.resize(size);
  std::vector<uint8_t> unfinished;
  ASSERT_TRUE(ZlibCompressBuffer(data.data(), data.size(), unfinished));
  for (const auto& stream : {finished, unfinished}) {
    NetBuffer b = FromBytes(Stage(kStageZlib, 5000, static_cast<int32_t>(stream.size()), stream));
    // Both settings are off, so the flags in the received header alone must make the stage
    // inflate.
    MessageCodec codec(Settings(0, 0));
    ASSERT_TRUE(codec.CompressionStage(b, kCodecDecompose));
    EXPECT_EQ(Bytes(b), data);
  }
}

TEST(MessageCodec, ReceivedCipherStageWithFlagsZeroIsPlaintext) {
  std::vector<uint8_t> inner = Stage(0, 3, 3, {1, 2, 3});
  // Both headers carry flags 0: 3 bytes in a 23-byte inner stage, itself the payload of the outer
  // one. The codec has AES switched on and must still follow the header.
  NetBuffer b = FromBytes(Stage(0, static_cast<int32_t>(inner.size()), static_cast<int32_t>(inner.size()), inner));
  MessageCodec codec(Settings(kStageAes, 0));
  ASSERT_TRUE(codec.Run(b, kCodecDecompose));
  EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{1, 2, 3}));
}

// A well-formed enciphered stage over `n` bytes, with its header fields replaced.
std::vector<uint8_t> CipherStage(int32_t n, int32_t headerN, int32_t headerP, size_t payload) {
  AesCipher aes;
  aes.SetKey(kKey, 128);
  std::vector<uint8_t> plain(static_cast<size_t>(n), 1), out(AesCipher::EncryptedLength(plain.size()));
  aes.EncryptEcb(plain.data(), plain.size(), out.data());
  // The real cipher text of 40 bytes is 48 long. A payload of 32 cuts it short, and one of 64 adds
  // zeros past its end.
  out.resize(payload, 0);
  return Stage(kStageAes, headerN, headerP, out);
}

TEST(MessageCodec, DecomposeRefusesBadStages) {
  std::vector<uint8_t> deflated;
  std::vector<uint8_t> data = Compressible(3000);
  ZlibCompressBuffer(data.data(), data.size(), deflated);
  int32_t d = static_cast<int32_t>(deflated.size());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool cipherStage;
  };
  // The last field chooses the stage. For 40 bytes the true header is N = 40, P = 48, and the
  // false ones break a rule each: P = 44 is no multiple of 16, and N = 16 would mean 32 bytes of
  // padding, over the one block allowed. For zlib, d is the true payload length and 3000 the true
  // N.
  const Case cases[] = {
      {"N above P", CipherStage(100, 100, 96, 96), true},
      {"negative N", CipherStage(40, -1, 48, 48), true},
      {"P not whole blocks", CipherStage(40, 40, 44, 44), true},
      {"padding over a block", CipherStage(40, 16, 48, 48), true},
      {"payload shorter than P", CipherStage(40, 40, 48, 32), true},
      {"payload longer than P", CipherStage(40, 40, 48, 64), true},
      {"truncated header", std::vector<uint8_t>(19, 0), true},
      {"truncated header", std::vector<uint8_t>(19, 0), false},
      {"cipher flags unknown", Stage(0x200, 3, 3, {1, 2, 3}), true},
      {"plain stage N above P", Stage(0, 4, 3, {1, 2, 3}), false},
      {"plain stage payload not P", Stage(0, 3, 3, {1, 2, 3, 4}), false},
      {"zlib payload not P", Stage(kStageZlib, 3000, d - 1, deflated), false},
      {"zlib N not the inflated size", Stage(kStageZlib, 2999, d, deflated), false},
      {"zlib garbage", Stage(kStageZlib, 10, 4, {1, 2, 3, 4}), false},
      {"zlib empty output", Stage(kStageZlib, 0, 0, {}), false},
  };
  for (const Case& c : cases) {
    NetBuffer b = FromBytes(c.bytes);
    MessageCodec codec(Settings(kStageAes, 0));
    // The stage is called directly, so a refusal comes from the stage under test and not from the
    // other one.
    bool ok = c.cipherStage ? codec.CipherStage(b, kCodecDecompose) : codec.CompressionStage(b, kCodecDecompose);
    EXPECT_FALSE(ok) << c.name;
    // Malformed and oversized must stay apart, because a receiver drops the first quietly and
    // treats the second as an error of the connection.
    EXPECT_FALSE(codec.Oversized()) << c.name;
  }
}

TEST(MessageCodec, InflatePastTheCapIsReportedAsOversized) {
  // One byte over the cap is the smallest output that has to be refused, and zeros deflate to very
  // little, so the size of the input gives no warning.
  std::vector<uint8_t> zeros(kMaxMessageSize + 1, 0), bomb;
  ASSERT_TRUE(ZlibCompressBuffer(zeros.data(), zeros.size(), bomb));
  for (int32_t claimed : {static_cast<int32_t>(zeros.size()), 1000}) {
    NetBuffer b = FromBytes(Stage(kStageZlib, claimed, static_cast<int32_t>(bomb.size()), bomb));
    MessageCodec codec(Settings(0, 0));
    EXPECT_FALSE(codec.CompressionStage(b, kCodecDecompose));
    // Claiming the real size is refused up front; understating it stops at the cap.
    EXPECT_TRUE(codec.Oversized());
  }
}

TEST(MessageCodec, CompressionFallsBackToPlainWhenDeflateCannotRun) {
  // Flags that name no compression make deflate fail: the stage passes the bytes.
  MessageCodec codec(CodecSettings(kKey, 128, 0, 0x800));
  NetBuffer b("abc", 3);
  ASSERT_TRUE(codec.CompressionStage(b, kCodecCompose));
  // The header says flags 0 and not 0x800, so a reader takes the three bytes as plain.
  EXPECT_EQ(Bytes(b), Stage(0, 3, 3, {'a', 'b', 'c'}));
}

TEST(MessageCodec, KeyIsCopied) {
  std::vector<uint8_t> key(kKey, kKey + 16);
  CodecSettings settings(key.data(), 128, kStageAes, 0);
  // The caller's key is wiped after the settings are made and before the codec is. If the settings
  // held only a pointer, the codec would encipher with zeros, and the second codec, which uses
  // kKey, could not open the result.
  key.assign(16, 0);
  NetBuffer b("abc", 3);
  MessageCodec codec(settings);
  ASSERT_TRUE(codec.Run(b, kCodecCompose));
  MessageCodec other(Settings(kStageAes, 0));
  ASSERT_TRUE(other.Run(b, kCodecDecompose));
  EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{'a', 'b', 'c'}));
}

TEST(MessageCodec, UnknownModesFail) {
  NetBuffer b("abc", 3);
  MessageCodec codec(Settings(0, 0));
  EXPECT_FALSE(codec.Run(b, 0));
  EXPECT_FALSE(codec.Run(b, 3));
}

TEST(MessageCodec, SetParamsReplacesKeyAndFlags) {
  NetBuffer b("abc", 3);
  MessageCodec codec(Settings(0, 0));
  codec.SetParams(Settings(kStageAes, 0));
  ASSERT_TRUE(codec.CipherStage(b, kCodecCompose));
  // Three bytes pad to one block. Without the new flags the payload would have stayed at 3 bytes.
  EXPECT_EQ(b.GetSize(), StageHeader::kSize + 16);
  EXPECT_EQ(StageHeader::Read(b.Data()).flags, kStageAes);
}

// A file goes through the cipher stage block by block: each block's whole
// stage output is written, so decomposing with that size gives the file back.
TEST(MessageCodec, TransformFileRoundTripsBlockByBlock) {
  platform_test::ScratchDir dir;
  std::vector<uint8_t> original = Compressible(250);  // two blocks of 100, one of 50
  dir.Write("plain.bin", original);
  std::string plain = dir.path() + "plain.bin", sealed = dir.path() + "sealed.bin",
              back = dir.path() + "back.bin";
  MessageCodec codec(Settings(kStageAes, 0));
  ASSERT_TRUE(codec.TransformFile(plain, sealed, 100, kCodecCompose));
  std::string sealedBytes = dir.Read("sealed.bin");
  // 100 bytes pad to 112 and 50 to 64, and each block has a 20-byte header: 132 + 132 + 84 = 348.
  ASSERT_EQ(sealedBytes.size(), 2 * (20 + 112) + (20 + 64u));
  EXPECT_EQ(sealedBytes.find("gold"), std::string::npos);
  // Reading back needs the size of a sealed block, 132, and not the 100 used to write it. The last
  // read finds only 84 bytes, which are a whole stage of their own. Reads of 100 would give the
  // first header, which promises 112, only 80 bytes of payload.
  ASSERT_TRUE(codec.TransformFile(sealed, back, 20 + 112, kCodecDecompose));
  std::string backBytes = dir.Read("back.bin");
  EXPECT_EQ(std::vector<uint8_t>(backBytes.begin(), backBytes.end()), original);

  // A block size that cuts the stages apart fails; so do a missing source and a bad mode.
  EXPECT_FALSE(codec.TransformFile(sealed, back, 100, kCodecDecompose));
  EXPECT_FALSE(codec.TransformFile(dir.path() + "missing.bin", back, 100, kCodecCompose));
  EXPECT_FALSE(codec.TransformFile(plain, back, 100, 3));
}

}  // namespace
