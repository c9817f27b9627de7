/*
 * Tests decoding of in-memory picture bytes into an EngineImage, with the extension choosing the
 * decoder. Each test starts from a picture that already carries an id, a magenta key and the key
 * flag, then checks what the decoder kept, replaced or cleared. True-colour results are B,G,R,A
 * with alpha 0 on keyed pixels; palette results are one index per pixel with the key given as an
 * index. A failed decode returns 0 and must leave the starting values as they were.
 */
#include "engine/resource/image_decoder.h"

#include <gtest/gtest.h>

#include "engine/resource/resource_hash.h"
#include "pps_test_images.h"
#include "tests/platform/picture_fixtures.h"

namespace {

using namespace picture_fixtures;

const uint8_t* Data(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// A fresh picture as the loaders start one: magenta key in force.
struct StartedImage : TestImage {
  StartedImage() {
    image.id = 77;
    image.colourKey = 0x00FF00FF;
    image.flags = kImageColourKey;
  }
};

int Decode(const std::string& bytes, std::string_view extension, EngineImage& image) {
  return ImageDecoder::DecodeMemory(Data(bytes), bytes.size(), extension, image);
}

// A 24-bit TGA, rows top to bottom, B,G,R per pixel.
std::string MakeTga(uint16_t width, uint16_t height, const std::vector<uint8_t>& bgr) {
  // Type 2 is uncompressed true colour. After the two sizes come 24 bits per pixel and descriptor
  // 0x20, which puts the first row at the top.
  std::string out{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  PutLe16(out, width);
  PutLe16(out, height);
  out += std::string{24, 0x20};
  return out + std::string(bgr.begin(), bgr.end());
}

TEST(ImageDecoder, PngTransparentColourBecomesKeyAndAlphaZero) {
  StartedImage pic;
  // The tRNS chunk holds 16 bits per channel, so it names R 9, G 8, B 7. The second pixel matches
  // it; the third differs by one in blue and must stay opaque.
  std::string png = MakePng(3, 1, kPngRgb, {1, 2, 3, 9, 8, 7, 9, 8, 6}, {}, std::string{0, 9, 0, 8, 0, 7});
  ASSERT_EQ(Decode(png, ".png", pic.image), 1);
  EXPECT_EQ(pic->id, 77u);
  EXPECT_EQ(pic->flags, uint32_t{kImageColourKey});
  EXPECT_EQ(pic->colourKey, 0x00070809u);  // COLORREF: blue high
  EXPECT_EQ(pic->pixelBytes, 12u);
  const uint8_t expected[] = {3, 2, 1, 255, 7, 8, 9, 0, 6, 8, 9, 255};
  EXPECT_EQ(std::vector<uint8_t>(pic->pixels, pic->pixels + 12), std::vector<uint8_t>(expected, expected + 12));
}

TEST(ImageDecoder, FlagsAndKeysByKind) {
  // Entry 1 is magenta. Whether a pixel uses it decides the key flag of the BMP cases, while the
  // key index is 1 in both.
  std::vector<uint8_t> magentaPalette = {10, 10, 10, 255, 0, 255, 20, 20, 20};
  // For palette pictures the key is an index: 2 for the PNG, whose tRNS gives entry 2 alpha 0, and
  // 256 for the BMP without magenta, a value no 8-bit pixel can equal. True-colour cases keep the
  // starting magenta key even where the key flag is cleared.
  struct Case {
    const char* what;
    std::string bytes;
    const char* extension;
    uint32_t flags;
    uint32_t key;
    uint16_t paletteEntries;
  } cases[] = {
      {"rgba png", MakePng(1, 1, kPngRgba, {1, 2, 3, 4}), ".png", kImageColourKey | kImageAlpha, 0x00FF00FF, 0},
      {"opaque png: nothing keyed", MakePng(1, 1, kPngRgb, {255, 0, 255}), ".png", 0, 0x00FF00FF, 0},
      {"paletted png with tRNS", MakePng(2, 1, kPngPalette, {0, 2}, magentaPalette, std::string{'\xFF', '\xFF', 0}),
       ".png", kImageColourKey | kImageOwnPalette, 2, 3},
      {"bmp with magenta in use", MakeBmp8(2, 1, magentaPalette, {1, 0}), ".bmp", kImageColourKey | kImageOwnPalette,
       1, 256},
      {"bmp with magenta unused", MakeBmp8(2, 1, magentaPalette, {0, 2}), ".bmp", kImageOwnPalette, 1, 256},
      {"bmp without magenta", MakeBmp8(2, 1, {1, 1, 1}, {0, 0}), ".bmp", kImageOwnPalette, 256, 256},
      {"tga: the key colour given is keyed", MakeTga(2, 1, {255, 0, 255, 1, 2, 3}), ".tga", kImageColourKey,
       0x00FF00FF, 0},
      {"tga without it", MakeTga(1, 1, {1, 2, 3}), ".tga", 0, 0x00FF00FF, 0},
  };
  for (const Case& c : cases) {
    StartedImage pic;
    ASSERT_EQ(Decode(c.bytes, c.extension, pic.image), 1) << c.what;
    EXPECT_EQ(pic->flags, c.flags) << c.what;
    EXPECT_EQ(pic->colourKey, c.key) << c.what;
    EXPECT_EQ(pic->paletteEntries, c.paletteEntries) << c.what;
    // One frame in each case, so the buffer is exactly one frame long.
    EXPECT_EQ(pic->pixelBytes, pic->FrameBytes()) << c.what;
    if (pic->flags & kImageOwnPalette) {
      // 256 entries whatever the file holds: past its entries zero, never unread memory.
      EXPECT_EQ(pic->palette[255 * 3 + 2], 0) << c.what;
    }
  }
  StartedImage png;
  // Case 2 is the paletted PNG: its palette stays in R,G,B order and its pixels stay indices.
  ASSERT_EQ(Decode(cases[2].bytes, ".png", png.image), 1);
  EXPECT_EQ(std::vector<uint8_t>(png->palette, png->palette + 9), magentaPalette);
  EXPECT_EQ(std::vector<uint8_t>(png->pixels, png->pixels + 2), (std::vector<uint8_t>{0, 2}));
  StartedImage tga;
  ASSERT_EQ(Decode(MakeTga(2, 1, {255, 0, 255, 1, 2, 3}), ".tga", tga.image), 1);
  // Byte 3 is the alpha of the magenta pixel, byte 7 that of the ordinary one beside it.
  EXPECT_EQ(tga->pixels[3], 0);
  EXPECT_EQ(tga->pixels[7], 255);
}

TEST(ImageDecoder, GifFramesStackWithDurations) {
  std::vector<uint8_t> palette = {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255};
  StartedImage pic;
  // Each frame lists its indices, its delay in hundredths of a second and its transparent index,
  // -1 for none. The first delay of 40 would be 400 ms but reads as 100; the second, 7, gives 70.
  ASSERT_EQ(Decode(MakeGif(2, 1, palette, {{{1, 3}, 40, 3}, {{2, 2}, 7, -1}}), ".gif", pic.image), 1);
  EXPECT_EQ(pic->frameCount, 2);
  EXPECT_EQ(pic->width, 2);
  EXPECT_EQ(pic->height, 1);
  EXPECT_EQ(pic->flags, uint32_t{kImageColourKey | kImageAlpha | kImageDurations});
  ASSERT_NE(pic->durations, nullptr);
  EXPECT_EQ(pic->durations[0], 100u);  // the first frame always shows for 100 ms
  EXPECT_EQ(pic->durations[1], 70u);
  // 2 x 1 pixels of 4 bytes for 2 frames. Frame 1 follows frame 0 directly, so it starts at byte
  // 8.
  ASSERT_EQ(pic->pixelBytes, 16u);
  EXPECT_EQ(pic->pixels[3], 255);
  EXPECT_EQ(pic->pixels[7], 0);                        // frame 0, transparent pixel
  EXPECT_EQ(pic->pixels[8 + 2], 255);                  // frame 1 below: red
  EXPECT_EQ(pic->pixels[12 + 2], 255);
  EXPECT_EQ(pic->pixels[15], 255);

  // One frame: a palette picture without durations.
  StartedImage still;
  ASSERT_EQ(Decode(MakeGif(2, 1, palette, {{{1, 3}, 40, 3}}), ".gif", still.image), 1);
  EXPECT_EQ(still->flags, uint32_t{kImageColourKey | kImageOwnPalette});
  // A still keeps its indices, so the GIF's transparent index serves as the key directly.
  EXPECT_EQ(still->colourKey, 3u);
  EXPECT_EQ(still->durations, nullptr);
}

TEST(ImageDecoder, FailuresLeaveThePictureAlone) {
  const std::string png = MakePng(1, 1, kPngRgb, {1, 2, 3});
  // The extension is matched as given, lower case with its dot, and the content is not used to
  // pick another decoder. Cutting the PNG at 30 bytes ends it inside its first chunk, which runs
  // to byte 33.
  struct Case {
    const char* what;
    std::string bytes;
    const char* extension;
  } cases[] = {
      {"no extension", png, ""},
      {"extension without a decoder", png, ".mng"},
      {"upper-case extension", png, ".PNG"},
      {"png named jpg", png, ".jpg"},
      {"corrupt png", png.substr(0, 30), ".png"},
      {"0 x 0 png", MakePng(0, 0, kPngRgb, {}), ".png"},
      {"downloaded error page", "<html>not found</html>", ".gif"},
  };
  for (const Case& c : cases) {
    StartedImage pic;
    EXPECT_EQ(Decode(c.bytes, c.extension, pic.image), 0) << c.what;
    EXPECT_EQ(pic->pixels, nullptr) << c.what;
    EXPECT_EQ(pic->width, 0) << c.what;
    EXPECT_EQ(pic->flags, uint32_t{kImageColourKey}) << c.what;
  }
}

TEST(ImageDecoder, ExtensionOfAPackFormatHash) {
  // Packs store a format as the hash of its extension; a hash that matches no known picture
  // extension gives an empty string, which DecodeMemory refuses.
  EXPECT_EQ(ImageExtensionFromHash(RSHash(".jpg")), ".jpg");
  EXPECT_EQ(ImageExtensionFromHash(RSHash(".pps")), ".pps");
  EXPECT_EQ(ImageExtensionFromHash(RSHash(".wmf")), ".wmf");
  EXPECT_EQ(ImageExtensionFromHash(RSHash(".txt")), "");
  EXPECT_EQ(ImageExtensionFromHash(0), "");
}

}  // namespace
