/*
 * Pins down the edge cases of splitting paths, quotes and comma lists, including GBK text whose
 * second byte looks like a backslash.
 */
#include "engine/base/text_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(TextHelpers, ExtensionAndTitle) {
  struct Case {
    const char* path;
    const char* ext;
    const char* title;
  };
  const Case cases[] = {
      {"skins\\Pic.PNG", ".png", "Pic"},
      {"a/b/c.tar.GZ", ".gz", "c.tar"},
      {"noext", "", "noext"},
      {"dir.d\\file", "", "file"},
      // 0x5C is the trail byte of this GBK character, not a separator.
      {"\x95\x5C" "A.Pps", ".pps", "\x95\x5C" "A"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetFileExtension(c.path), c.ext) << c.path;
    EXPECT_EQ(GetFileTitle(c.path), c.title) << c.path;
  }
}

TEST(TextHelpers, StripQuotes) {
  EXPECT_EQ(StripQuotes("\"宋体\""), "宋体");
  EXPECT_EQ(StripQuotes("宋体"), "宋体");
  EXPECT_EQ(StripQuotes("x\"one"), "x\"one");
  // The cut runs from the first quote to the last, so the middle one stays.
  EXPECT_EQ(StripQuotes("a\"b\"c\"d"), "b\"c");
  EXPECT_EQ(StripQuotes("\"\""), "");
}

TEST(TextHelpers, SplitComma) {
  std::vector<std::string> pieces;
  // The empty piece between two commas counts, but a trailing comma adds none.
  EXPECT_EQ(SplitComma("1,2,,3,", pieces), 4u);
  EXPECT_EQ(pieces, (std::vector<std::string>{"1", "2", "", "3"}));
  std::vector<std::string> none;
  EXPECT_EQ(SplitComma("", none), 0u);
  std::vector<std::string> lead{"x"};
  // Pieces are appended and the result is the new vector size: 1 + 2 = 3.
  EXPECT_EQ(SplitComma(",a", lead), 3u);
  EXPECT_EQ(lead, (std::vector<std::string>{"x", "", "a"}));
}

}  // namespace
