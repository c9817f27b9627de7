/*
 * Decodes still and animated cursors built in memory and checks pictures, hot spots and timing. A
 * decoded cursor is a list of images plus a list of steps, each step naming an image by index and
 * its duration, so one image can be shown several times. Broken input must give an empty result.
 */
#include "platform/cursor_file.h"

#include <gtest/gtest.h>

#include "picture_fixtures.h"

namespace {

using namespace picture_fixtures;
using platform::CursorPicture;
using platform::DecodeCursorFile;

// A w x h picture of one colour, fully opaque.
std::vector<uint8_t> Solid(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  std::vector<uint8_t> out;
  for (int i = 0; i < w * h; ++i) out.insert(out.end(), {b, g, r, 255});
  return out;
}

TEST(CursorFile, StillCursorKeepsItsPictureAndHotSpot) {
  std::vector<uint8_t> pixels = Solid(4, 2, 1, 2, 3);
  pixels[4 * 4 + 2] = 200;  // first pixel of the bottom row: rows come back top first
  pixels[3] = 0;            // a see-through pixel
  std::optional<CursorPicture> cursor = DecodeCursorFile(MakeCur(4, 2, pixels, 3, 1));
  ASSERT_TRUE(cursor);
  ASSERT_EQ(cursor->images.size(), 1u);
  const platform::CursorImage& image = cursor->images[0];
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.hotX, 3);
  EXPECT_EQ(image.hotY, 1);
  // The second row starts at 4 pixels x 4 bytes = 16, and offset 2 in a pixel is red.
  EXPECT_EQ(image.bgra[16 + 2], 200);
  EXPECT_EQ(image.bgra[3], 0);
  EXPECT_EQ(image.bgra[7], 255);
  ASSERT_EQ(cursor->steps.size(), 1u);
  // A still cursor gets a single step too; its duration of 0 goes with having nothing to advance
  // to.
  EXPECT_EQ(cursor->steps[0].durationMs, 0u);
}

TEST(CursorFile, AnimatedCursorFollowsItsSequenceAndRates) {
  std::vector<std::string> frames = {MakeCur(2, 2, Solid(2, 2, 10, 0, 0), 0, 0),
                                     MakeCur(2, 2, Solid(2, 2, 20, 0, 0), 1, 1)};
  // Rates count sixtieths of a second: 30 gives 30 * 1000 / 60 = 500 ms, 6 gives 100 and 60 gives
  // 1000. The three rates override the header's 6.
  std::optional<CursorPicture> cursor = DecodeCursorFile(MakeAni(frames, 3, 6, {1, 0, 1}, {30, 6, 60}));
  ASSERT_TRUE(cursor);
  ASSERT_EQ(cursor->images.size(), 2u);
  EXPECT_EQ(cursor->images[1].bgra[0], 20);
  EXPECT_EQ(cursor->images[1].hotX, 1);
  ASSERT_EQ(cursor->steps.size(), 3u);
  EXPECT_EQ(cursor->steps[0].image, 1u);
  EXPECT_EQ(cursor->steps[0].durationMs, 500u);
  EXPECT_EQ(cursor->steps[1].image, 0u);
  EXPECT_EQ(cursor->steps[1].durationMs, 100u);
  EXPECT_EQ(cursor->steps[2].durationMs, 1000u);

  // Without sequence and rates: the frames in order at the header's rate.
  std::optional<CursorPicture> plain = DecodeCursorFile(MakeAni(frames, 0, 12, {}, {}));
  ASSERT_TRUE(plain);
  ASSERT_EQ(plain->steps.size(), 2u);
  EXPECT_EQ(plain->steps[1].image, 1u);
  EXPECT_EQ(plain->steps[1].durationMs, 200u);
}

TEST(CursorFile, RefusesBrokenFiles) {
  const std::string cur = MakeCur(2, 2, Solid(2, 2, 1, 1, 1), 0, 0);
  std::string badOffset = cur;
  // The directory header takes 6 bytes and the offset sits 12 bytes into the entry, so this is its
  // lowest byte.
  badOffset[18] = '\x7F';  // picture offset far past the end
  std::string noEntries = cur;
  noEntries[4] = 0;
  // With one frame only index 0 exists, so a sequence of {1}, or two steps without a sequence,
  // asks for a missing picture.
  std::vector<std::string> frames = {cur};
  // A small file whose bitmap claims 100000 x 100000 pixels.
  std::string huge = cur;
  // The bitmap header starts at byte 22, with the width 4 bytes in and the height 8. A cursor's
  // stored height covers picture and mask, hence 200000 for 100000 rows. At 4 bytes a pixel that
  // is 40 billion bytes, more than 32 bits can count.
  PokeLe(huge, 22 + 4, 100000, 4);
  PokeLe(huge, 22 + 8, 200000, 4);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"nothing", ""},
      {"truncated cursor", cur.substr(0, cur.size() - 20)},
      {"picture past the end", badOffset},
      {"no entries", noEntries},
      {"sequence names a missing frame", MakeAni(frames, 1, 6, {1}, {})},
      {"more steps than frames", MakeAni(frames, 2, 6, {}, {})},
      {"sequence shorter than the steps", MakeAni(frames, 3, 6, {0}, {})},
      {"animation without frames", MakeAni({}, 1, 6, {}, {})},
      {"animation cut short", MakeAni(frames, 1, 6, {}, {}).substr(0, 60)},
      {"broken frame", MakeAni({cur.substr(0, 30)}, 1, 6, {}, {})},
      {"huge cursor picture", huge},
      {"animation of a huge frame", MakeAni({huge}, 1, 6, {}, {})},
  };
  for (const Case& c : cases) EXPECT_FALSE(DecodeCursorFile(c.bytes)) << c.what;
}

}  // namespace
