/*
 * Checks how ApplyImageKey writes a colour key into an image's alpha bytes. In a true-colour image
 * it compares colours; in a palette image it works with the index of the colour and sets no key if
 * the palette lacks it. The tests own the pixel and palette buffers, so results are read straight
 * from them.
 */
#include "engine/core/image_key.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ApplyImageKey, TrueColourKeyBecomesTransparentAndTheRestOpaque) {
  // B, G, R, A: red (the key), blue without alpha, green half transparent.
  std::vector<uint8_t> pixels = {0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 128};
  EngineImage image;
  image.width = 3;
  image.height = 1;
  image.pixels = pixels.data();
  image.pixelBytes = 12;
  ApplyImageKey(image, 0x0000FF);
  EXPECT_EQ(image.colourKey, 0x0000FFu);
  EXPECT_TRUE(image.flags & kImageColourKey);
  EXPECT_TRUE(image.flags & kImageAlpha);
  EXPECT_EQ(pixels[3], 0);
  // Alpha 0 is raised to 255 for other colours, while 128 is kept.
  EXPECT_EQ(pixels[7], 255);
  EXPECT_EQ(pixels[11], 128);
}

TEST(ApplyImageKey, PaletteKeyIsTheIndexOfTheColour) {
  uint8_t palette[256 * 3] = {};
  palette[3 * 2 + 0] = 10;  // index 2 = R 10, G 20, B 30
  palette[3 * 2 + 1] = 20;
  palette[3 * 2 + 2] = 30;
  // Index, alpha: the key, another colour without alpha, another with alpha.
  std::vector<uint8_t> pixels = {2, 200, 1, 0, 3, 90};
  EngineImage image;
  image.width = 3;
  image.height = 1;
  image.flags = kImageOwnPalette | kImageAlpha;
  image.palette = palette;
  // 256 lies outside the 8-bit index range and stands for no key.
  image.colourKey = 256;
  image.pixels = pixels.data();
  image.pixelBytes = 6;
  // Red is the low byte of the key: 0x1E140A is R 10, G 20, B 30, the colour at index 2.
  ApplyImageKey(image, 0x1E140A);
  EXPECT_EQ(image.colourKey, 2u);
  EXPECT_TRUE(image.flags & kImageColourKey);
  EXPECT_EQ(pixels, (std::vector<uint8_t>{2, 0, 1, 255, 3, 90}));
  image.palette = nullptr;  // not owned here
}

TEST(ApplyImageKey, PaletteWithoutTheColourStaysAsItIs) {
  uint8_t palette[256 * 3] = {};
  std::vector<uint8_t> pixels = {0, 0};
  EngineImage image;
  image.width = 2;
  image.height = 1;
  image.flags = kImageGlobalPalette;
  image.palette = palette;
  image.colourKey = 256;
  image.pixels = pixels.data();
  image.pixelBytes = 2;
  ApplyImageKey(image, 0x0000FF);
  EXPECT_EQ(image.colourKey, 256u);
  EXPECT_FALSE(image.flags & kImageColourKey);
}

}  // namespace
