/*
 * Checks the text helpers on GBK bytes and on edge inputs such as empty text, a path without an
 * extension and unpaired quotes. The bytes matter because the second half of a GBK character can
 * equal an ASCII letter or a backslash.
 */
#include "engine/resource/text_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(TextHelpers, LowerCaseGbkLeavesTwoByteCharactersAlone) {
  // 0x81 0x41 is one GBK character whose trail byte is 'A'.
  std::string text = "AB\x81\x41" "Cd\xD6\xD0" "Z";
  LowerCaseGbk(text);
  EXPECT_EQ(text, "ab\x81\x41" "cd\xD6\xD0" "z");
  std::string lead = "Q\x81";  // ends right after a lead byte
  LowerCaseGbk(lead);
  EXPECT_EQ(lead, "q\x81");
}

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
  // The cut runs from the first quote to the last, so the quote in the middle stays; a single
  // quote has no partner and leaves the text alone.
  EXPECT_EQ(StripQuotes("a\"b\"c\"d"), "b\"c");
  EXPECT_EQ(StripQuotes("\"\""), "");
}

TEST(TextHelpers, SplitComma) {
  std::vector<std::string> pieces;
  // An empty piece between two commas counts, but the end after the final comma does not: four
  // pieces, not five.
  EXPECT_EQ(SplitComma("1,2,,3,", pieces), 4u);
  EXPECT_EQ(pieces, (std::vector<std::string>{"1", "2", "", "3"}));
  std::vector<std::string> none;
  EXPECT_EQ(SplitComma("", none), 0u);
  std::vector<std::string> lead{"x"};
  // Pieces are appended to what the vector holds, and the result is its new size: 1 + 2 = 3.
  EXPECT_EQ(SplitComma(",a", lead), 3u);
  EXPECT_EQ(lead, (std::vector<std::string>{"x", "", "a"}));
}

TEST(TextHelpers, TextToInt) {
  EXPECT_EQ(TextToInt("-42abc"), -42);
  EXPECT_EQ(TextToInt("  17"), 17);
  EXPECT_EQ(TextToInt("x"), 0);
}

}  // namespace
