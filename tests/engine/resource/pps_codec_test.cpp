/*
 * Tests reading and writing of PPS pictures by round trips, a hand-written file, targeted damage
 * and seeded random damage. A file is a 32-byte header, an optional palette or palette name, the
 * frames with a 20-byte header each, and an optional hot spot. The header's sizes and the frames'
 * sizes must agree with each other and with the bytes present, otherwise the decoder returns 0 and
 * leaves no buffers behind. On success it returns the number of decoded pixel bytes.
 */
#include "engine/resource/pps_codec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "engine/base/program_path.h"
#include "engine/base/whole_file.h"
#include "platform/path.h"
#include "pps_test_images.h"
#include "tests/platform/scratch_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t At32(const Bytes& b, size_t at) {
  // The top byte is widened before its shift, since 0x80 or more shifted by 24 would reach the
  // sign bit of an int.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}
void Poke32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t Decode(const Bytes& file, EngineImage& out, std::string* name = nullptr) {
  return DecodePps(file.data(), file.size(), out, name);
}

// Offset of frame 0's header.
size_t FirstFrame(const EngineImage& image) {
  // A global palette is stored as a 32-byte name after the 32-byte header. An own palette stores
  // only its used entries: 200 of them put the frame at 32 + 600 = 632.
  if (image.flags & kImageGlobalPalette) return 64;
  if (image.flags & kImageOwnPalette) return 32 + image.paletteEntries * 3u;
  return 32;
}

TEST(PpsCodec, RoundTripsEveryFlagSetAndCodingType) {
  const uint32_t flagSets[] = {
      0,
      kImageAlpha,
      kImageOwnPalette,
      kImageOwnPalette | kImageAlpha | kImageColourKey,
      kImageGlobalPalette | kImageColourKey,
      kImageGlobalPalette | kImageAlpha,
      kImageAlpha | kImageDurations | kImageHotSpot,
      kImageOwnPalette | kImageDurations | kImageHotSpot,
  };
  const char name[32] = "pal";
  for (uint32_t flags : flagSets) {
    // These are the coding types the encoder accepts; 2 is refused, as the tests of bad input
    // check.
    for (int coding : {1, 3, 4, 5, 6}) {
      SCOPED_TRACE(testing::Message() << "flags " << flags << " coding " << coding);
      TestImage in;
      uint16_t frames = (flags & kImageDurations) ? 3 : 1;
      // Odd sizes, so nothing depends on rows being a multiple of 4 or 8.
      FillTestImage(in.image, flags, 37, 11, frames);
      Bytes file = EncodePps(in.image, name, coding);
      ASSERT_FALSE(file.empty());
      // Header offset 24 holds the whole file's size and offset 20 the decoded bytes of all
      // frames.
      EXPECT_EQ(At32(file, 24), file.size());
      EXPECT_EQ(At32(file, 20), in->pixelBytes);

      TestImage out;
      std::string paletteName;
      ASSERT_EQ(Decode(file, out.image, &paletteName), in->pixelBytes);
      EXPECT_EQ(out->width, 37);
      EXPECT_EQ(out->height, 11);
      EXPECT_EQ(out->frameCount, frames);
      EXPECT_EQ(out->flags, flags);
      EXPECT_EQ(0, std::memcmp(out->pixels, in->pixels, in->pixelBytes));
      if (flags & kImageOwnPalette) {
        EXPECT_EQ(out->paletteEntries, 200);
        // All 256 entries are compared, although only 200 are stored: the rest must match the
        // input too.
        EXPECT_EQ(0, std::memcmp(out->palette, in->palette, 256 * 3));
      }
      if (flags & kImageGlobalPalette) {
        EXPECT_EQ(paletteName, "pal");
        EXPECT_EQ(out->palette, nullptr);  // resolved by the resource manager
      }
      // Without the key flag a global-palette picture reads back key 256, which no index can
      // equal; the other flag sets return the stored key.
      bool keyless = (flags & kImageGlobalPalette) && !(flags & kImageColourKey);
      EXPECT_EQ(out->colourKey, keyless ? 256u : in->colourKey);
      if (flags & kImageDurations) {
        EXPECT_EQ(out->durations[0], 100u);
        EXPECT_EQ(out->durations[2], 120u);
      }
      if (flags & kImageHotSpot) {
        EXPECT_EQ(out->hotSpotX, -3);
        EXPECT_EQ(out->hotSpotY, 9);
      }
      uint32_t frameFlags = At32(file, FirstFrame(in.image));
      // The low four bits of a frame's flags describe its layout: 1 for indices, 4 for an alpha
      // plane. Palette plus alpha gives 5. The compression flags lie above them and are masked
      // off.
      uint32_t layout = (in->IsIndexed() ? 1u : 0u) | ((flags & kImageAlpha) ? 4u : 0u);
      EXPECT_EQ(frameFlags & 0x0F, layout);
      if (frames == 1) {
        EXPECT_EQ(At32(file, FirstFrame(in.image) + 4), 0u);  // no duration
      }
    }
  }
}

TEST(PpsCodec, TrueColourWithoutAlphaReadsBackOpaque) {
  // Coding 1 is left out, as it stores all four bytes of a pixel, alpha included; the hand-written
  // file below shows this.
  for (int coding : {3, 4, 5, 6}) {
    TestImage in;
    FillTestImage(in.image, 0, 8, 8, 1);
    // An alpha of 17 in the input would show up in the output if the encoder stored it or the
    // decoder left the byte unset.
    for (uint32_t i = 3; i < in->pixelBytes; i += 4) in->pixels[i] = 17;  // not stored
    Bytes file = EncodePps(in.image, nullptr, coding);
    TestImage out;
    ASSERT_NE(Decode(file, out.image), 0u);
    for (uint32_t i = 0; i < in->pixelBytes; ++i) {
      ASSERT_EQ(out->pixels[i], i % 4 == 3 ? 255 : in->pixels[i]) << "coding " << coding << " byte " << i;
    }
  }
}

TEST(PpsCodec, KeyedTrueColourWithoutAlphaClearsTheKeysAlpha) {
  TestImage in;
  FillTestImage(in.image, kImageColourKey, 4, 1, 1);
  in->colourKey = 0x00332211;  // B,G,R bytes 33 22 11
  // The first and last pixels are the key. The third differs by one in red, 0x12 against 0x11, and
  // must stay opaque.
  const uint8_t pixels[16] = {0x33, 0x22, 0x11, 255, 1, 2, 3, 255, 0x33, 0x22, 0x12, 255, 0x33, 0x22, 0x11, 255};
  std::memcpy(in->pixels, pixels, 16);
  TestImage out;
  ASSERT_NE(Decode(EncodePps(in.image, nullptr, 6), out.image), 0u);
  EXPECT_EQ(out->pixels[3], 0);
  EXPECT_EQ(out->pixels[7], 255);
  EXPECT_EQ(out->pixels[11], 255);
  EXPECT_EQ(out->pixels[15], 0);
}

TEST(PpsCodec, GlobalPaletteWithoutKeyFlagReadsKey256) {
  TestImage in;
  FillTestImage(in.image, kImageGlobalPalette, 3, 3, 1);
  // A key without its flag must be ignored, even when it is a possible index.
  in->colourKey = 5;
  TestImage out;
  ASSERT_NE(Decode(EncodePps(in.image, "pal", 5), out.image), 0u);
  EXPECT_EQ(out->colourKey, 256u);
}

// A whole file written by hand: a 1 x 1 true-colour picture, raw, hot spot (5, 7).
const Bytes kHotSpotFile = {
    'p', 'p', 's', 1,  0x20, 0, 0, 0,  1, 0,  1, 0,  1, 0,  0, 0,  // magic, coding, flags, frames, w, h
    0xFF, 0, 0xFF, 0,  4, 0, 0, 0,  60, 0, 0, 0,  0, 0,  0, 0,       // key, decoded bytes, file size, entries
    0, 0, 0, 0,  0, 0, 0, 0,  4, 0, 0, 0,  0, 0, 0, 0,  4, 0, 0, 0,  // frame header
    10, 20, 30, 255,                                                // the pixel
    0x07, 0x00, 0x05, 0x00,                                         // hot spot: y, then x
};

TEST(PpsCodec, HandWrittenHotSpotFile) {
  TestImage out;
  // The sizes add up to the 60 in the header: 32 for the header, 20 for the frame header, 4 for
  // the pixel and 4 for the hot spot.
  ASSERT_EQ(Decode(kHotSpotFile, out.image), 4u);
  EXPECT_EQ(out->hotSpotX, 5);
  EXPECT_EQ(out->hotSpotY, 7);
  EXPECT_EQ(out->pixels[2], 30);

  TestImage in;
  FillTestImage(in.image, kImageHotSpot, 1, 1, 1);
  const uint8_t pixel[4] = {10, 20, 30, 255};
  std::memcpy(in->pixels, pixel, 4);
  in->hotSpotX = 5;
  in->hotSpotY = 7;
  // Comparing with fixed bytes catches what a round trip cannot, such as x and y swapped in both
  // reader and writer.
  EXPECT_EQ(EncodePps(in.image, nullptr, 1), kHotSpotFile);
}

TEST(PpsCodec, CodingSixKeepsRleOnATieAndZlibOnlyWhenSmaller) {
  struct Case {
    uint16_t width;
    uint32_t frameFlag;
  };
  // Width 11 makes both codings 12 bytes long, and the tie goes to RLE. At width 200 the repeating
  // pattern makes zlib clearly shorter.
  for (Case c : {Case{11, kPpsFrameColourRle}, Case{200, kPpsFrameColourZlib}}) {
    TestImage in;
    FillTestImage(in.image, kImageOwnPalette, c.width, 1, 1);
    // Alternating 1 and 2 leaves no equal neighbours, so RLE has no run to shorten and must store
    // the pixels literally.
    for (uint16_t i = 0; i < c.width; ++i) in->pixels[i] = static_cast<uint8_t>(1 + i % 2);
    // compress() reads this as the room available and overwrites it with the length used, so it
    // has to start at the bound.
    uLongf zlibSize = compressBound(c.width);
    Bytes scratch(zlibSize);
    compress(scratch.data(), &zlibSize, in->pixels, c.width);
    if (c.width == 11) {
      ASSERT_EQ(zlibSize, 12u);  // as long as the literal: 0x2D + 11 bytes
    }
    Bytes file = EncodePps(in.image, nullptr, 6);
    size_t frame = FirstFrame(in.image);
    EXPECT_EQ(At32(file, frame), kPpsFramePalette | c.frameFlag);
    // Offset 8 of the frame header is the stored length of the colour plane, and the plane itself
    // starts at offset 20.
    EXPECT_EQ(At32(file, frame + 8), c.width == 11 ? 12u : zlibSize);
    if (c.width == 11) {
      EXPECT_EQ(file[frame + 20], 0x2D);
    }
    TestImage out;
    ASSERT_NE(Decode(file, out.image), 0u);
    EXPECT_EQ(0, std::memcmp(out->pixels, in->pixels, c.width));
  }
}

TEST(PpsCodec, CorruptFilesFailCleanly) {
  TestImage in;
  FillTestImage(in.image, kImageOwnPalette | kImageAlpha | kImageHotSpot, 16, 4, 2);
  // Coding 3 keeps the planes in RLE form, so the case that overwrites the first plane bytes
  // really hits a run.
  const Bytes good = EncodePps(in.image, nullptr, 3);
  const size_t frame = FirstFrame(in.image);
  ASSERT_FALSE(good.empty());
  {
    // Proves that the undamaged file decodes, so each refusal below is due to its own change.
    TestImage ok;
    ASSERT_NE(Decode(good, ok.image), 0u);
  }
  // Each function changes a fresh copy of the good file; the second argument is the offset of
  // frame 0's header.
  struct Case {
    const char* what;
    void (*spoil)(Bytes&, size_t frame);
  };
  // Most cases break one field while the rest still agree, so one particular check has to catch
  // each. For example, a frame size of 64 covers the 16 x 4 indices but not their alpha, and the
  // bytes 01 01 in the entry count make 257, one over the limit.
  const Case cases[] = {
      {"wrong magic", [](Bytes& b, size_t) { b[0] = 'x'; }},
      {"coding type 2", [](Bytes& b, size_t) { b[3] = 2; }},
      {"coding type 7", [](Bytes& b, size_t) { b[3] = 7; }},
      {"0 frames", [](Bytes& b, size_t) { b[8] = b[9] = 0; }},
      {"truncated file", [](Bytes& b, size_t) { b.resize(b.size() - 9); }},
      {"file size beyond the bytes", [](Bytes& b, size_t) { Poke32(b, 24, At32(b, 24) + 1); }},
      {"decoded bytes mismatch", [](Bytes& b, size_t) { Poke32(b, 20, At32(b, 20) - 2); }},
      {"frame decoded size mismatch", [](Bytes& b, size_t f) { Poke32(b, f + 16, 64); }},
      {"frame without its alpha flag", [](Bytes& b, size_t f) { b[f] &= ~kPpsFrameAlpha; }},
      {"true-colour frame in a palette picture", [](Bytes& b, size_t f) { b[f] &= ~kPpsFramePalette; }},
      {"colour plane past the file", [](Bytes& b, size_t f) { Poke32(b, f + 8, 0x7FFFFFF0); }},
      {"RLE run past the plane", [](Bytes& b, size_t f) { b[f + 20] = 0xFE, b[f + 21] = 0xFF; }},
      {"more than 256 palette entries", [](Bytes& b, size_t) { b[28] = 0x01, b[29] = 0x01; }},
      {"both palette kinds", [](Bytes& b, size_t) { b[4] |= kImageGlobalPalette; }},
      {"huge picture", [](Bytes& b, size_t) { b[10] = b[11] = b[12] = b[13] = 0xFF, Poke32(b, 20, 0xFFFE0002u * 2); }},
  };
  for (const Case& c : cases) {
    Bytes bad = good;
    c.spoil(bad, frame);
    TestImage out;
    // The id belongs to the caller, so a failed decode must keep it while leaving pixels and
    // palette null.
    out->id = 42;
    EXPECT_EQ(Decode(bad, out.image), 0u) << c.what;
    EXPECT_EQ(out->pixels, nullptr) << c.what;
    EXPECT_EQ(out->palette, nullptr) << c.what;
    EXPECT_EQ(out->id, 42u) << c.what;
  }
  // zlib planes whose inflated length is not the plane's.
  TestImage z;
  FillTestImage(z.image, 0, 8, 8, 1);
  Bytes zfile = EncodePps(z.image, nullptr, 5);
  // Offset 12 is the height. Both size fields follow it down to 7 x 8 x 4 = 224, so the headers
  // agree and only the inflated data, still eight rows, is too long.
  Poke32(zfile, 12, 7);
  Poke32(zfile, 20, 7 * 8 * 4);
  Poke32(zfile, 32 + 16, 7 * 8 * 4);
  TestImage out;
  EXPECT_EQ(Decode(zfile, out.image), 0u);
}

TEST(PpsCodec, EncoderRefusesInconsistentPictures) {
  TestImage in;
  FillTestImage(in.image, 0, 4, 4, 1);
  // An empty result is the encoder's refusal; the picture itself is fine here and only the coding
  // type is not.
  EXPECT_TRUE(EncodePps(in.image, nullptr, 2).empty());
  in->frameCount = 2;  // pixel bytes hold only one frame
  EXPECT_TRUE(EncodePps(in.image, nullptr, 3).empty());
}

TEST(PpsCodec, SavePpsWritesTheFileSizeBytes) {
  platform_test::ScratchProgramDir scratch;
  Bytes file = kHotSpotFile;
  file.push_back(0xAA);  // beyond the file-size field: not written
  ASSERT_TRUE(SavePps(file, platform::ProgramDir() + "hot.pps"));
  std::optional<std::string> back = ReadWholeFile(platform::ProgramDir() + "hot.pps");
  ASSERT_TRUE(back);
  EXPECT_EQ(Bytes(back->begin(), back->end()), kHotSpotFile);
  // The magic is checked before saving, so these bytes are refused.
  file[0] = 'q';
  EXPECT_FALSE(SavePps(file, platform::ProgramDir() + "bad.pps"));
}

}  // namespace

namespace {

// Seeded random damage to valid files of every coding type: the reader must
// either refuse the bytes or return a picture whose buffer matches its sizes
// (AddressSanitizer catches any read or write out of bounds).
TEST(PpsCodec, RandomlyDamagedFilesNeverOverrun) {
  // A fixed seed makes the sequence the same on each run, so a failure can be repeated. The
  // unsigned arithmetic wraps by definition.
  uint32_t seed = 2024;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (uint32_t flags : {0u, uint32_t{kImageAlpha | kImageHotSpot}, uint32_t{kImageOwnPalette | kImageAlpha},
                         uint32_t{kImageGlobalPalette | kImageDurations}}) {
    for (int coding : {1, 3, 4, 5, 6}) {
      TestImage in;
      FillTestImage(in.image, flags, 9, 7, (flags & kImageDurations) ? 2 : 1);
      const Bytes good = EncodePps(in.image, "pal", coding);
      for (int round = 0; round < 300; ++round) {
        Bytes bad = good;
        int damage = 1 + next() % 4;
        // One to four bytes are overwritten, each with the high byte of a random number. A byte
        // may happen to receive its old value, which is why a successful decode is also accepted.
        for (int d = 0; d < damage; ++d) bad[next() % bad.size()] = static_cast<uint8_t>(next() >> 24);
        // About a quarter of the files are cut as well, to a length from 0 to one less than
        // before, so an empty file can occur.
        if (next() % 4 == 0) bad.resize(next() % bad.size());
        TestImage out;
        uint32_t decoded = DecodePps(bad.data(), bad.size(), out.image, nullptr);
        if (decoded != 0) {
          EXPECT_EQ(decoded, out->pixelBytes);
          // The product is taken in 64 bits, so damaged sizes that overflow 32 bits cannot wrap
          // round to a matching value.
          EXPECT_EQ(uint64_t{out->FrameBytes()} * out->frameCount, out->pixelBytes);
        }
      }
    }
  }
}

}  // namespace
