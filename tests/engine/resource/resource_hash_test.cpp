/*
 * Pins three string hashes to fixed numbers, because resource names and extensions are looked up
 * by these values. The inputs cover the empty string, bytes above 0x7F, an embedded zero and
 * Chinese text.
 */
#include "engine/resource/resource_hash.h"

#include <gtest/gtest.h>

namespace {

struct HashCase {
  const char* text;
  uint32_t rs, js, bkdr;
};

TEST(ResourceHash, KnownVectors) {
  const HashCase cases[] = {
      {"a", 97, 787808333u, 97},
      {"", 0, 1315423911u, 0},
      // "表情索引.text": bytes above 0x7F count as negative for RS and JS only.
      {"\xB1\xED\xC7\xE9\xCB\xF7\xD2\xFD.text", 603143638u, 791899317u, 8913190u},
  };
  for (const HashCase& c : cases) {
    EXPECT_EQ(RSHash(c.text), c.rs) << c.text;
    EXPECT_EQ(JSHash(c.text), c.js) << c.text;
    EXPECT_EQ(BKDRHash(c.text), c.bkdr) << c.text;
  }
}

TEST(ResourceHash, StopsAtAZeroByte) {
  // The explicit length 3 carries the zero and the "b" into the call; 97 is the hash of "a" alone.
  EXPECT_EQ(RSHash(std::string_view("a\0b", 3)), 97u);
  EXPECT_EQ(BKDRHash(std::string_view("a\0b", 3)), 97u);
}

TEST(ResourceHash, ChineseLiteralIsHashedAsGbk) {
  // Same number as for the raw GBK bytes in KnownVectors.
  EXPECT_EQ(RSHash("表情索引.text"), 603143638u);
  EXPECT_EQ(BKDRHash("表情索引.text"), 8913190u);
}

TEST(ResourceHash, ExtensionConstants) {
  EXPECT_EQ(RSHash(".imge"), 1397249876u);
  EXPECT_EQ(RSHash(".script"), 543995969u);
  EXPECT_EQ(RSHash(".sound"), 522717461u);
  EXPECT_EQ(RSHash(".quad"), 1833991565u);
  EXPECT_EQ(RSHash(".unkown"), 1766688376u);
  EXPECT_EQ(RSHash(".pps"), 1612805297u);
}

}  // namespace
