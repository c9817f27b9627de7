/*
 * Checks the text functions mostly at the edges of their input: empty text, missing parts, and
 * values just beside a bound. TrimSpaces and EnsureHttpPrefix change the string they are given, so
 * those tests compare the variable after the call, while the other functions return their result.
 * SplitBar's fields are string views, so the text they point into must outlive them, as the
 * literals here do.
 */
#include "client/text_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(TextHelpers, TrimSpacesRemovesOnlySpacesAtBothEnds) {
  struct Case {
    std::string in, out;
  } cases[] = {{"  ab ", "ab"}, {"   ", ""}, {"", ""}, {"a b", "a b"}, {"\tab ", "\tab"}};
  for (auto& c : cases) {
    std::string text = c.in;
    TrimSpaces(text);
    EXPECT_EQ(text, c.out) << "'" << c.in << "'";
  }
}

TEST(TextHelpers, SplitBarStopsAtTheMaximumAndGivesTheRest) {
  // The maximum counts the fields before the rest: with 2, a and b are fields and c is left over.
  BarFields three = SplitBar("a|b|c", 2);
  EXPECT_EQ(three.fields, (std::vector<std::string_view>{"a", "b"}));
  ASSERT_TRUE(three.rest);
  EXPECT_EQ(*three.rest, "c");

  BarFields two = SplitBar("a|b", 5);
  EXPECT_EQ(two.fields, (std::vector<std::string_view>{"a", "b"}));
  EXPECT_FALSE(two.rest);

  BarFields empty = SplitBar("", 5);
  EXPECT_EQ(empty.fields, (std::vector<std::string_view>{""}));
  EXPECT_FALSE(empty.rest);

  // A bar at the end opens one more, empty field.
  EXPECT_EQ(SplitBar("a||", 5).fields, (std::vector<std::string_view>{"a", "", ""}));
  // Reaching the maximum exactly at a bar leaves an empty rest, not none.
  BarFields exact = SplitBar("a|", 1);
  ASSERT_TRUE(exact.rest);
  EXPECT_EQ(*exact.rest, "");
}

TEST(TextHelpers, EnsureHttpPrefix) {
  // The prefix is found whatever its case, and the text keeps its own spelling.
  std::string upper = "HTTP://example.org/x";
  EnsureHttpPrefix(upper);
  EXPECT_EQ(upper, "HTTP://example.org/x");
  std::string host = "example.org";
  EnsureHttpPrefix(host);
  EXPECT_EQ(host, "http://example.org");
  std::string secure = "https://a";
  EnsureHttpPrefix(secure);
  EXPECT_EQ(secure, "http://https://a");
}

TEST(TextHelpers, ParseRgbText) {
  // Red goes into the low byte: 255 gives 0xFF, 128 shifted by 8 gives 0x8000, together 0x80FF.
  EXPECT_EQ(ParseRgbText("255 128 0", 7), 0x000080FFu);
  // The second argument is the colour for an empty text.
  EXPECT_EQ(ParseRgbText("", 0x123456), 0x123456u);
  EXPECT_EQ(ParseRgbText(" 1  2   3 ", 0), 0x030201u);
  // 256 leaves 0, -1 leaves 0xFF and 10 is 0x0A.
  EXPECT_EQ(ParseRgbText("256 -1 10", 0), 0x0AFF00u);  // low 8 bits of each
  EXPECT_EQ(ParseRgbText("9", 0), 9u);                  // missing parts are 0
}

TEST(TextHelpers, WealthTitlesAtTheirBounds) {
  // Pairs such as 199 and 200 stand on both sides of a bound: a title starts at its bound, and the
  // value one below still has the title before.
  struct Case {
    int score;
    const char* title;
  } cases[] = {{100, "临时工"},   {199, "临时工"},   {200, "合同工"},       {0, "待业"},
               {99, "待业"},      {-1, "负债"},      {26214400, "世界首富"}, {26214399, "超级大富豪"},
               {409600, "副董事长"}, {409599, "董事"}, {INT32_MAX, "世界首富"}, {INT32_MIN, "负债"}};
  for (auto& c : cases) EXPECT_STREQ(GetWealthTitle(c.score), c.title) << c.score;
}

TEST(TextHelpers, IntToText) {
  EXPECT_EQ(IntToText(-42), "-42");
  // INT32_MIN has no positive counterpart in 32 bits, so a conversion that negated first would
  // overflow.
  EXPECT_EQ(IntToText(INT32_MIN), "-2147483648");
}

}  // namespace
