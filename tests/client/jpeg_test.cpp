/*
 * Writes pictures with SaveRgbAsJpeg and SaveScreenshotJpeg, loads them back with SDL_image and
 * compares single pixels, so the encoder is judged by what an independent decoder sees. Failures
 * are judged by the false result and by the message boxes that BoxRecorder collects. The hooks and
 * the screen grabber are installed for the whole process, so the tests that set them put null back
 * at the end.
 */
#include <SDL2/SDL_image.h>

#include <gtest/gtest.h>

#include "client/jpeg_writer.h"
#include "client/screenshot.h"
#include "engine/base/app_hooks.h"
#include "tests/platform/scratch_dir.h"

namespace {

class BoxRecorder : public EngineAppHooks {
 public:
  bool IsMainWindowVisible() override { return false; }
  void ShowMessageBox(const std::string& text, const std::string&, MessageBoxIcon) override {
    boxes.push_back(text);
  }
  void ExitProcess(int) override {}
  std::vector<std::string> boxes;
};

// The colour at (x, y) of a decoded file, y from the top.
SDL_Color PixelAt(SDL_Surface* surface, int x, int y) {
  // A file may decode to another pixel layout. After this conversion a pixel is exactly three
  // bytes, while rows are still stepped by pitch because they can be padded.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
  const uint8_t* p = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
  SDL_Color c{p[0], p[1], p[2], 255};
  SDL_FreeSurface(rgb);
  return c;
}

// JPEG is lossy, so a channel may be off by up to 12.
void ExpectNear(SDL_Color c, int r, int g, int b) {
  EXPECT_NEAR(c.r, r, 12);
  EXPECT_NEAR(c.g, g, 12);
  EXPECT_NEAR(c.b, b, 12);
}

TEST(Jpeg, BottomUpRowsBecomeATopDownPicture) {
  platform_test::ScratchDir dir;
  // 16 x 16: the first (bottom) eight rows red, the top eight blue.
  std::vector<uint8_t> pixels(16 * 16 * 3);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      uint8_t* p = &pixels[(y * 16 + x) * 3];
      p[0] = y < 8 ? 255 : 0, p[1] = 0, p[2] = y < 8 ? 0 : 255;
    }
  const std::string path = dir.path() + "shot.jpg";
  ASSERT_TRUE(SaveRgbAsJpeg(path, pixels, 16, 16, 75));
  SDL_Surface* picture = IMG_Load(path.c_str());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->w, 16);
  EXPECT_EQ(picture->h, 16);
  // Row 2 from the top is source row 13, which is blue; row 13 is source row 2, which is red.
  ExpectNear(PixelAt(picture, 4, 2), 0, 0, 255);
  ExpectNear(PixelAt(picture, 4, 13), 255, 0, 0);
  SDL_FreeSurface(picture);
}

TEST(Jpeg, RefusalsAndAFileThatCannotBeMade) {
  BoxRecorder hooks;
  InstallEngineAppHooks(&hooks);
  std::vector<uint8_t> pixels(4 * 4 * 3, 128);
  EXPECT_FALSE(SaveRgbAsJpeg("/nonexistent-dir/x.jpg", {}, 4, 4, 75));
  // 4 x 5 needs 60 bytes and only 48 are given. Bad input is refused before the file is opened,
  // hence no box.
  EXPECT_FALSE(SaveRgbAsJpeg("/nonexistent-dir/x.jpg", pixels, 4, 5, 75));  // short
  EXPECT_TRUE(hooks.boxes.empty());
  EXPECT_FALSE(SaveRgbAsJpeg("/nonexistent-dir/x.jpg", pixels, 4, 4, 75));
  EXPECT_EQ(hooks.boxes, (std::vector<std::string>{"JpegFile :\nCan't open /nonexistent-dir/x.jpg\n"}));
  // A write error ends the file, not the program.
  EXPECT_FALSE(SaveRgbAsJpeg("/dev/full", pixels, 4, 4, 75));
  InstallEngineAppHooks(nullptr);
}

TEST(Screenshot, ScreenDepthsToRgb) {
  ScreenBits wide{.bitsPerPixel = 32, .width = 2, .height = 1, .stride = 8,
                  .bits = {1, 2, 3, 0, 4, 5, 6, 0}};
  // Each four-byte pixel is stored blue, green, red, unused, so 1, 2, 3, 0 becomes 3, 2, 1.
  EXPECT_EQ(ScreenBitsToRgb(wide), (std::vector<uint8_t>{3, 2, 1, 6, 5, 4}));

  // 5-5-5 words: red 31, green 1, blue 0; then red 0, green 30, blue 2. Rows padded.
  const uint16_t a = 31 << 10 | 1 << 5, b = 30 << 5 | 2;
  ScreenBits narrow{.bitsPerPixel = 16, .width = 2, .height = 2, .stride = 6,
                    .bits = {uint8_t(a), uint8_t(a >> 8), uint8_t(b), uint8_t(b >> 8), 0, 0,
                             0, 0, 0, 0, 0, 0}};
  // The expected values follow (v + 1) * 8 capped at 255, with 0 staying 0: 1 gives 16, 2 gives
  // 24, 30 gives 248 and 31 gives 255. The two padding bytes of each row yield no pixel.
  EXPECT_EQ(ScreenBitsToRgb(narrow),
            (std::vector<uint8_t>{255, 16, 0, 0, 248, 24, 0, 0, 0, 0, 0, 0}));

  ScreenBits other = wide;
  other.bitsPerPixel = 24;
  EXPECT_FALSE(ScreenBitsToRgb(other));
  // Two rows of stride 8 need 16 bytes, but the copy still holds 8.
  ScreenBits shortBits = wide;
  shortBits.height = 2;
  EXPECT_FALSE(ScreenBitsToRgb(shortBits));
}

TEST(Screenshot, SavesWhatTheGrabberGives) {
  platform_test::ScratchDir dir;
  const std::string path = dir.path() + "screen.jpg";
  SetScreenGrabber(nullptr);
  EXPECT_FALSE(SaveScreenshotJpeg(path, 75));
  SetScreenGrabber([] {
    ScreenBits screen{.bitsPerPixel = 32, .width = 8, .height = 8, .stride = 32};
    screen.bits.assign(8 * 32, 0);
    for (size_t i = 0; i < 8 * 8; ++i) screen.bits[i * 4 + 1] = 200;  // green
    return std::optional(screen);
  });
  EXPECT_TRUE(SaveScreenshotJpeg(path, 75));
  SDL_Surface* picture = IMG_Load(path.c_str());
  ASSERT_TRUE(picture);
  ExpectNear(PixelAt(picture, 3, 3), 0, 200, 0);
  SDL_FreeSurface(picture);
  SetScreenGrabber(nullptr);
}

}  // namespace
