/*
 * Checks that 32-bit pixels convert to 5-6-5 and to packed 24-bit, as single values and as
 * buffers.
 */
#include "engine/render/device_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DeviceFormat, SixteenAndTwentyFourBits) {
  EXPECT_EQ(PixelTo565(0xFFFF0000u), 0xF800);  // pure red
  EXPECT_EQ(PixelTo565(0xFF00FF00u), 0x07E0);
  EXPECT_EQ(PixelTo565(0xFF0000FFu), 0x001F);
  // Smallest red and green that survive: 8 >> 3 = 1 at bit 11, 4 >> 2 = 1 at bit 5.
  EXPECT_EQ(PixelTo565(0x00080400u), 0x0820);  // the low bits of each channel are dropped
  const uint8_t src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  uint8_t dst[6] = {};
  ConvertTo24(src, dst, 2);
  EXPECT_EQ(std::vector<uint8_t>(dst, dst + 6), (std::vector<uint8_t>{1, 2, 3, 5, 6, 7}));
  // Bytes run B, G, R, A, so this is opaque red.
  const uint8_t red[4] = {0, 0, 255, 255};
  uint16_t out = 0;
  ConvertTo565(red, &out, 1);
  EXPECT_EQ(out, 0xF800);
}

}  // namespace
