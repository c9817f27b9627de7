#include "platform/picture_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "picture_fixtures.h"
#include "platform/picture_header.h"
#include "platform/sdl_picture.h"

namespace {

using namespace picture_fixtures;
using platform::DecodedPicture;
using platform::DecodePicture;
using platform::PictureFormat;
using platform::PictureRgb;
using platform::DeclaredSizeAcceptable;

std::vector<uint8_t> Bgra(std::initializer_list<uint32_t> argb) {
  std::vector<uint8_t> out;
  for (uint32_t v : argb) {
    out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
  }
  return out;
}

TEST(PictureDecoder, PngKinds) {
  // RGBA: the file's own alpha.
  std::optional<DecodedPicture> rgba =
      DecodePicture(MakePng(2, 1, kPngRgba, {10, 20, 30, 40, 50, 60, 70, 255}), PictureFormat::kPng);
  ASSERT_TRUE(rgba);
  EXPECT_FALSE(rgba->IsIndexed());
  EXPECT_TRUE(rgba->hasAlpha);
  ASSERT_EQ(rgba->frames.size(), 1u);
  EXPECT_EQ(rgba->frames[0].pixels, Bgra({0x280A141E, 0xFF323C46}));

  // RGB with a tRNS colour: opaque pixels and the colour to key.
  std::optional<DecodedPicture> keyed =
      DecodePicture(MakePng(2, 1, kPngRgb, {1, 2, 3, 9, 8, 7}, {}, std::string{0, 9, 0, 8, 0, 7}), PictureFormat::kPng);
  ASSERT_TRUE(keyed);
  EXPECT_FALSE(keyed->hasAlpha);
  EXPECT_EQ(keyed->transparentColour, (PictureRgb{9, 8, 7}));
  EXPECT_EQ(keyed->frames[0].pixels, Bgra({0xFF010203, 0xFF090807}));

  // Paletted with one fully transparent entry: stays paletted, that entry keyed.
  std::vector<uint8_t> palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
  std::optional<DecodedPicture> indexed =
      DecodePicture(MakePng(3, 1, kPngPalette, {2, 1, 0}, palette, std::string{'\xFF', 0}), PictureFormat::kPng);
  ASSERT_TRUE(indexed);
  ASSERT_TRUE(indexed->IsIndexed());
  EXPECT_EQ(indexed->PaletteEntries(), 3);
  EXPECT_EQ(std::vector<uint8_t>(indexed->palette.begin(), indexed->palette.begin() + 9), palette);
  EXPECT_EQ(indexed->transparentIndex, 1);
  EXPECT_EQ(indexed->frames[0].pixels, (std::vector<uint8_t>{2, 1, 0}));

  // Half-transparent palette entries need real alpha: true colour.
  std::optional<DecodedPicture> translucent =
      DecodePicture(MakePng(1, 1, kPngPalette, {0}, palette, std::string{'\x80'}), PictureFormat::kPng);
  ASSERT_TRUE(translucent);
  EXPECT_FALSE(translucent->IsIndexed());
  EXPECT_TRUE(translucent->hasAlpha);
  EXPECT_EQ(translucent->frames[0].pixels, Bgra({0x80FF0000}));
}

TEST(PictureDecoder, GifFramesAndDelays) {
  std::vector<uint8_t> palette = {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255};
  // One frame: paletted, with its transparent index.
  std::optional<DecodedPicture> still =
      DecodePicture(MakeGif(2, 2, palette, {{{0, 1, 2, 3}, 0, 3}}), PictureFormat::kGif);
  ASSERT_TRUE(still);
  ASSERT_TRUE(still->IsIndexed());
  EXPECT_EQ(still->transparentIndex, 3);
  ASSERT_EQ(still->frames.size(), 1u);
  EXPECT_EQ(still->frames[0].pixels, (std::vector<uint8_t>{0, 1, 2, 3}));

  // Two frames: each as shown, the second drawn over the first (its
  // transparent pixel lets the first frame's pixel through).
  std::optional<DecodedPicture> anim =
      DecodePicture(MakeGif(2, 1, palette, {{{1, 3}, 10, 3}, {{2, 3}, 25, 3}}), PictureFormat::kGif);
  ASSERT_TRUE(anim);
  EXPECT_FALSE(anim->IsIndexed());
  EXPECT_TRUE(anim->hasAlpha);
  ASSERT_EQ(anim->frames.size(), 2u);
  EXPECT_EQ(anim->frames[0].delayMs, 100u);
  EXPECT_EQ(anim->frames[1].delayMs, 250u);
  EXPECT_EQ(anim->frames[0].pixels, Bgra({0xFFFFFFFF, 0x00000000}));
  EXPECT_EQ(anim->frames[1].pixels, Bgra({0xFFFF0000, 0x00000000}));
}

TEST(PictureDecoder, EightBitBmpAndJpeg) {
  std::vector<uint8_t> palette = {1, 2, 3, 4, 5, 6, 255, 0, 255};
  std::optional<DecodedPicture> bmp = DecodePicture(MakeBmp8(3, 2, palette, {0, 1, 2, 2, 1, 0}), PictureFormat::kBmp);
  ASSERT_TRUE(bmp);
  ASSERT_TRUE(bmp->IsIndexed());
  EXPECT_EQ(bmp->PaletteEntries(), 256);
  EXPECT_EQ(bmp->transparentIndex, -1);
  EXPECT_EQ(std::vector<uint8_t>(bmp->palette.begin(), bmp->palette.begin() + 9), palette);
  EXPECT_EQ(bmp->frames[0].pixels, (std::vector<uint8_t>{0, 1, 2, 2, 1, 0}));  // top row first

  const std::string jpeg = MakeGreyJpeg(128);
  ASSERT_FALSE(jpeg.empty());
  std::optional<DecodedPicture> jpg = DecodePicture(jpeg, PictureFormat::kJpeg);
  ASSERT_TRUE(jpg);
  EXPECT_EQ(jpg->width, 8);
  EXPECT_FALSE(jpg->hasAlpha);
  ASSERT_EQ(jpg->frames[0].pixels.size(), 8u * 8 * 4);
  EXPECT_NEAR(jpg->frames[0].pixels[0], 128, 3);
  EXPECT_EQ(jpg->frames[0].pixels[3], 255);
}

TEST(PictureDecoder, RefusesBrokenEmptyAndMislabelledBytes) {
  const std::string png = MakePng(1, 1, kPngRgb, {1, 2, 3});
  struct Case {
    const char* what;
    std::string bytes;
    PictureFormat format;
  } cases[] = {
      {"nothing", "", PictureFormat::kPng},
      {"truncated png", png.substr(0, png.size() / 2), PictureFormat::kPng},
      {"0 x 0 png", MakePng(0, 0, kPngRgb, {}), PictureFormat::kPng},
      {"png bytes as a bmp", png, PictureFormat::kBmp},
      {"an error page", "<html>404</html>", PictureFormat::kJpeg},
      {"gif of 0 x 0", MakeGif(0, 0, std::vector<uint8_t>(12), {{{}, 0, -1}}), PictureFormat::kGif},
      {"truncated gif", MakeGif(2, 1, std::vector<uint8_t>(12), {{{1, 2}, 0, -1}}).substr(0, 20),
       PictureFormat::kGif},
      {"bmp cut in its rows", MakeBmp8(4, 4, {}, std::vector<uint8_t>(16)).substr(0, 1080), PictureFormat::kBmp},
  };
  for (const Case& c : cases) EXPECT_FALSE(DecodePicture(c.bytes, c.format)) << c.what;
}


// A 2 x 1 grey TIFF, uncompressed, one strip: pixels 0x20 and 0xE0.
std::string MakeGreyTiff() {
  std::string out = "II*";
  out.push_back(0);
  PutLe32(out, 8);
  const uint16_t tags[][2] = {{256, 2}, {257, 1}, {258, 8}, {259, 1}, {262, 1}, {273, 0}, {277, 1}, {278, 1}, {279, 2}};
  const uint32_t dataOffset = 8 + 2 + 9 * 12 + 4;
  PutLe16(out, 9);
  for (const auto& tag : tags) {
    PutLe16(out, tag[0]);
    PutLe16(out, 3);  // SHORT
    PutLe32(out, 1);
    PutLe32(out, tag[0] == 273 ? dataOffset : tag[1]);
  }
  PutLe32(out, 0);
  return out + std::string{0x20, static_cast<char>(0xE0)};
}

// A 2 x 1 PCX of 8-bit indices with its 256-colour palette at the end.
std::string MakePcx8() {
  std::string out(128, '\0');
  out[0] = 10;
  out[1] = 5;
  out[2] = 1;  // RLE
  out[3] = 8;
  PokeLe(out, 8, 1, 2);  // x max
  out[65] = 1;           // one plane
  PokeLe(out, 66, 2, 2); // bytes per line
  PokeLe(out, 68, 1, 2);
  out += std::string{static_cast<char>(0xC1), 1, 2};  // a run of one 1, then a literal 2
  out.push_back(12);
  std::string palette(768, '\0');
  palette[3] = 50;
  palette[6 + 2] = 70;
  return out + palette;
}

TEST(PictureDecoder, IconTiffAndPcx) {
  std::string ico = MakeCur(2, 1, Bgra({0xFF0000FF, 0xFF00FF00}), 0, 0);
  ico[2] = 1;  // an icon, not a cursor
  std::optional<DecodedPicture> icon = DecodePicture(ico, PictureFormat::kIco);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->frames[0].pixels, Bgra({0xFF0000FF, 0xFF00FF00}));

  std::optional<DecodedPicture> tiff = DecodePicture(MakeGreyTiff(), PictureFormat::kTiff);
  ASSERT_TRUE(tiff);
  ASSERT_EQ(tiff->width, 2);
  EXPECT_EQ(tiff->frames[0].pixels, Bgra({0xFF202020, 0xFFE0E0E0}));

  std::optional<DecodedPicture> pcx = DecodePicture(MakePcx8(), PictureFormat::kPcx);
  ASSERT_TRUE(pcx);
  ASSERT_EQ(pcx->width, 2);
  ASSERT_TRUE(pcx->IsIndexed());
  EXPECT_EQ(pcx->frames[0].pixels, (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(pcx->palette[3], 50);
  EXPECT_EQ(pcx->palette[8], 70);
}

// The library reads an icon's picture from its offset on, whatever byte count
// the icon's directory gives it.
TEST(PictureDecoder, IconPictureSizeIsCheckedWhateverItsByteCount) {
  std::string ico = MakeCur(2, 1, Bgra({0xFF0000FF, 0xFF00FF00}), 0, 0);
  ico[2] = 1;
  PokeLe(ico, 22 + 4, 100000, 4);
  PokeLe(ico, 22 + 8, 200000, 4);
  PokeLe(ico, 6 + 8, 0, 4);  // the directory's byte count
  EXPECT_FALSE(DeclaredSizeAcceptable(ico, PictureFormat::kIco));
}

// A GIF frame may say it is larger than the picture; the decoder allocates
// the frame's size.
TEST(PictureDecoder, GifFrameSizeIsCheckedBesideThePicturesSize) {
  std::string gif = MakeGif(2, 1, std::vector<uint8_t>(12), {{{1, 2}, 0, -1}});
  const size_t frame = gif.find(',');
  ASSERT_NE(frame, std::string::npos);
  EXPECT_TRUE(DeclaredSizeAcceptable(gif, PictureFormat::kGif));
  std::string broken = gif;
  PokeLe(gif, frame + 5, 23554, 2);
  PokeLe(gif, frame + 7, 13618, 2);
  EXPECT_FALSE(DeclaredSizeAcceptable(gif, PictureFormat::kGif));
  // After a frame with a code size it refuses, the decoder looks for the next
  // frame byte by byte: here one hidden in the broken frame's data.
  broken[frame + 10] = 40;
  broken.insert(frame + 11, std::string("\x0A,\0\0\0\0\x02\x5C\x32\x35\0", 11));
  EXPECT_FALSE(DeclaredSizeAcceptable(broken, PictureFormat::kGif));
}

// The largest block the image library was given while it lived.
class LargestLibraryBlock {
 public:
  LargestLibraryBlock() {
    SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, free_);
    largest_ = 0;
  }
  ~LargestLibraryBlock() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
  size_t Bytes() const { return largest_; }

 private:
  static void* Seen(void* block, size_t bytes) {
    if (block != nullptr) largest_ = std::max(largest_, bytes);
    return block;
  }
  static void* Malloc(size_t bytes) { return Seen(malloc_(bytes), bytes); }
  static void* Calloc(size_t n, size_t size) { return Seen(calloc_(n, size), n * size); }
  static void* Realloc(void* block, size_t bytes) { return Seen(realloc_(block, bytes), bytes); }
  static inline SDL_malloc_func malloc_;
  static inline SDL_calloc_func calloc_;
  static inline SDL_realloc_func realloc_;
  static inline SDL_free_func free_;
  static inline size_t largest_ = 0;
};

// A two-pixel GIF whose one frame's data is `blocks` (after the code size 2).
std::string GifWithData(const std::string& blocks, uint16_t frameWidth = 2) {
  std::string gif = MakeGif(2, 1, std::vector<uint8_t>(12), {{{1, 2}, 0, -1}});
  const size_t frame = gif.find(',');
  PokeLe(gif, frame + 5, frameWidth, 2);
  const size_t data = frame + 11;  // after the code size
  gif.replace(data, gif.size() - 1 - data, blocks);
  return gif;
}

std::string WithCodeSize(std::string gif, char codeSize) {
  gif[gif.find(',') + 10] = codeSize;
  return gif;
}

// Three-bit codes, least significant bit first, in one data block and its end.
std::string CodeBlock(std::initializer_list<uint32_t> codes) {
  std::string bytes;
  uint32_t bits = 0, count = 0;
  for (uint32_t code : codes) {
    bits |= code << count;
    for (count += 3; count >= 8; count -= 8, bits >>= 8) bytes.push_back(static_cast<char>(bits));
  }
  if (count > 0) bytes.push_back(static_cast<char>(bits));
  return static_cast<char>(bytes.size()) + bytes + std::string(1, '\0');
}

// A frame descriptor of 54995 x 29056 (1.6 G pixels), as a data block.
std::string HiddenFrameBlock() {
  std::string hidden(",\0\0\0\0", 5);
  PutLe16(hidden, 54995);
  PutLe16(hidden, 29056);
  hidden.push_back(0);
  return static_cast<char>(hidden.size()) + hidden;
}

// The decoder follows a broken code stream's table without bound (and writes
// past its own memory), and once a frame has its pixels it reads on after the
// data block it stopped in, taking what is left there for blocks.
TEST(PictureDecoder, GifFramesTheDecoderCannotTakeSafelyAreRefused) {
  const std::string whole = CodeBlock({4, 1, 2, 5});  // clear, two colours, end
  std::string hiddenAfterThePixels = whole;
  hiddenAfterThePixels.insert(whole.size() - 1, HiddenFrameBlock());
  // 16 x 16 in four colours, as an image program writes it: the codes grow to five bits.
  const std::string written(
      "GIF89a\x10\x00\x10\x00\xf1\x00\x00\xe6\xe6\x1a\xa2\xa2\x5e\x3c\x3c\xc3\x00\x00\x00\x21\xf9\x04\x00\x00\x00"
      "\x00\x00\x2c\x00\x00\x00\x00\x10\x00\x10\x00\x00\x02\x2c\x94\x8f\xa9\xcb\xed\x0f\x53\x08\x72\x51\x44\xb3"
      "\xd0\x79\xfa\x0d\x4e\x5b\x27\x92\xa3\x87\xa6\xea\x9a\x02\x81\xfb\x7a\x2e\x30\x4f\x33\xfd\xde\x35\xcd\xf7"
      "\xfe\x0f\x0c\x0a\x7b\x05\x00\x3b",
      91);
  ASSERT_TRUE(DecodePicture(written, PictureFormat::kGif));
  const struct {
    const char* what;
    std::string gif;
    bool acceptable;
  } cases[] = {
      {"whole frame", GifWithData(whole), true},
      {"written by an image program", written, true},
      {"the stream ends before the pixels", GifWithData(CodeBlock({4, 1})), true},
      {"a frame hidden after the pixels", GifWithData(hiddenAfterThePixels), false},
      {"a code past the table", GifWithData(CodeBlock({4, 1, 7, 5})), false},
      {"a table code first after the clear", GifWithData(CodeBlock({4, 6, 1, 5})), false},
      {"the end code first", GifWithData(CodeBlock({5, 1, 2, 5})), false},
      {"a second clear first after a clear", GifWithData(CodeBlock({4, 1, 4, 4, 2, 5})), false},
      {"a frame without pixels", GifWithData(whole, 0), false},
      {"bad codes in a frame after one with no data",
       GifWithData(std::string("\0,\0\0\0\0\x02\0\x01\0\0\x02", 12) + CodeBlock({4, 1, 7, 5})), false},
      {"a code size no encoder writes", WithCodeSize(GifWithData(whole), 12), false},
  };
  for (const auto& c : cases) EXPECT_EQ(DeclaredSizeAcceptable(c.gif, PictureFormat::kGif), c.acceptable) << c.what;
}

// Sizes deep in the data, which no check of the headers reads, still do not
// make the library allocate gigabytes: here the hidden frame, handed to the
// library directly.
TEST(PictureDecoder, WhileAPictureDecodesTheLibraryGetsNoBlockLargerThanTheCap) {
  std::string blocks = CodeBlock({4, 1, 2, 5});
  blocks.insert(blocks.size() - 1, HiddenFrameBlock());
  const std::string gif = GifWithData(blocks);
  platform::sdl::DecodeAllowance allowance;
  LargestLibraryBlock largest;
  SDL_RWops* rw = platform::sdl::OpenMemory(gif);
  ASSERT_NE(rw, nullptr);
  IMG_FreeAnimation(IMG_LoadGIFAnimation_RW(rw));
  SDL_RWclose(rw);
  EXPECT_GT(largest.Bytes(), 0u);
  EXPECT_LT(largest.Bytes(), platform::kMaxPicturePixels * 4 + (size_t{1} << 20));
}

TEST(PictureDecoder, RefusesHeadersDeclaringHugePictures) {
  // Small files that would make the library allocate gigabytes.
  std::string png = MakePng(1, 1, kPngRgb, {1, 2, 3});
  for (size_t at : {16, 20}) png.replace(at, 4, "\x00\x01\x86\xA0");  // 100000 x 100000
  std::string crc;
  PutBe32(crc, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
  png.replace(29, 4, crc);

  std::string gif = MakeGif(2, 1, std::vector<uint8_t>(12), {{{1, 2}, 0, -1}});
  PokeLe(gif, 6, 0xFFFF, 2);
  PokeLe(gif, 8, 0xFFFF, 2);

  std::string bmp = MakeBmp8(2, 1, {}, {0, 0});
  PokeLe(bmp, 18, 30000, 4);
  PokeLe(bmp, 22, static_cast<uint32_t>(-30000), 4);  // top-down rows

  std::string jpeg = MakeGreyJpeg(9);
  size_t sof = jpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  jpeg.replace(sof + 5, 4, "\xFF\xFF\xFF\xFF");

  std::string ico = MakeCur(2, 1, Bgra({0xFF0000FF, 0xFF00FF00}), 0, 0);
  ico[2] = 1;
  PokeLe(ico, 22 + 4, 100000, 4);  // the bitmap inside says 100000 x 100000
  PokeLe(ico, 22 + 8, 200000, 4);

  std::string tiff = MakeGreyTiff();
  PokeLe(tiff, 8 + 2 + 8, 60000, 2);       // ImageWidth
  PokeLe(tiff, 8 + 2 + 12 + 8, 60000, 2);  // ImageLength

  std::string pcx = MakePcx8();
  PokeLe(pcx, 66, 0x8000, 2);  // bytes per line -32768

  struct Case {
    const char* what;
    const std::string& bytes;
    PictureFormat format;
  } cases[] = {{"png", png, PictureFormat::kPng},
               {"gif", gif, PictureFormat::kGif},
               {"bmp", bmp, PictureFormat::kBmp},
               {"jpeg", jpeg, PictureFormat::kJpeg},
               {"ico", ico, PictureFormat::kIco},
               {"tiff", tiff, PictureFormat::kTiff},
               {"pcx with negative rows", pcx, PictureFormat::kPcx}};
  for (const Case& c : cases) EXPECT_FALSE(DecodePicture(c.bytes, c.format)) << c.what;
}

}  // namespace
