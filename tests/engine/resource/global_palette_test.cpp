/*
 * Tests the 256-colour palette: reading and writing its file form, filling it from raw R,G,B bytes
 * and finding the entry nearest to a colour. The file is a 32-byte name, a 16-bit little-endian
 * count and three bytes per colour. Damaged files are refused with the count left at 0, while an
 * overlong name is merely cut.
 */
#include "engine/resource/global_palette.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<uint8_t>;

// Count and colour bytes are set separately, so a case can announce more colours than it carries.
// A name of 32 characters or more fills its field and leaves no zero byte.
Bytes Quad(const char* name, uint16_t count, size_t colourBytes) {
  Bytes b(34 + colourBytes, 0);
  std::memcpy(b.data(), name, std::min<size_t>(std::strlen(name), 32));
  b[32] = static_cast<uint8_t>(count);
  b[33] = static_cast<uint8_t>(count >> 8);
  for (size_t i = 0; i < colourBytes; ++i) b[34 + i] = static_cast<uint8_t>(i);
  return b;
}

TEST(GlobalPalette, QuadRoundTrip) {
  GlobalPalette palette;
  Bytes file = Quad("pal", 256, 768);
  ASSERT_TRUE(palette.LoadQuad(file.data(), file.size()));
  EXPECT_STREQ(palette.name, "pal");
  EXPECT_EQ(palette.count, 256u);
  EXPECT_EQ(palette.colours[767], 767 & 0xFF);
  EXPECT_EQ(EncodeQuad(palette), file);
}

TEST(GlobalPalette, BadQuadFiles) {
  struct Case {
    const char* what;
    Bytes file;
    bool ok;
    uint32_t count;
  };
  std::string longName(40, 'n');
  // The limits under test: 300 is over 256 entries, 10 colours need 30 bytes and get 29, and 33
  // bytes are one short of the 34-byte header.
  const Case cases[] = {
      {"count 0", Quad("empty", 0, 0), true, 0},
      {"count 300", Quad("big", 300, 900), false, 0},
      {"colours cut short", Quad("short", 10, 29), false, 0},
      {"header cut short", Bytes(33, 'x'), false, 0},
      {"name without a zero byte", Quad(longName.c_str(), 2, 6), true, 2},
  };
  for (const Case& c : cases) {
    GlobalPalette palette;
    EXPECT_EQ(palette.LoadQuad(c.file.data(), c.file.size()), c.ok) << c.what;
    EXPECT_EQ(palette.count, c.count) << c.what;
    EXPECT_LE(std::strlen(palette.name), 31u) << c.what;
  }
  GlobalPalette palette;
  EXPECT_FALSE(palette.LoadQuad(nullptr, 0));
}

TEST(GlobalPalette, NearestIndex) {
  const uint8_t rgb[] = {10, 10, 10, 200, 0, 0, 200, 0, 0, 0, 0, 250};
  GlobalPalette palette;
  palette.Set(rgb, 4, "p");
  EXPECT_EQ(palette.NearestIndex(200, 0, 0), 1);          // first of two exact matches
  // Only 10 off in red and 5 in green from entry 1, well inside the cut-off used below.
  EXPECT_EQ(palette.NearestIndex(190, 5, 0), 1);          // nearest
  EXPECT_EQ(palette.NearestIndexOfColor(0x00FA0000), 3);  // COLORREF: blue in bits 16..23
  // Entry 1 is nearest (150^3 away), but 1000000 or more from every entry gives 0.
  EXPECT_EQ(palette.NearestIndex(200, 150, 0), 0);
}

TEST(GlobalPalette, SetCapsAt256AndCutsTheName) {
  std::vector<uint8_t> rgb(300 * 3, 9);
  GlobalPalette palette;
  // Room for 31 characters is left because the 32-byte name field ends in a zero.
  palette.Set(rgb.data(), 300, "a name that is longer than thirty-two bytes");
  EXPECT_EQ(palette.count, 256u);
  EXPECT_EQ(std::strlen(palette.name), 31u);
}

}  // namespace
