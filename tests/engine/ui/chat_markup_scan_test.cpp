// What the scanner shows: escapes, colour letters, emoticon codes, "<>",
// literal text for what is not markup, and hostile input.

#include <gtest/gtest.h>

#include "markup_fixture.h"

namespace {

struct ShownCase {
  const char* markup;
  const char* shown;
};

class ShownText : public MarkupFixture, public testing::TestWithParam<ShownCase> {};

TEST_P(ShownText, ShowsWhatIsNotMarkup) { EXPECT_EQ(Shown(GetParam().markup), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(
    Markup, ShownText,
    testing::Values(ShownCase{"##", "#"}, ShownCase{"#/", "/"}, ShownCase{"#<c=255>", "<c=255>"},
                    ShownCase{"#>", ">"}, ShownCase{"#12", "#12"}, ShownCase{"#rA", "A"},
                    ShownCase{"#xA", "#xA"},  // no colour letter: both show
                    ShownCase{"#", "#"}, ShownCase{"a#悟空b", "a{zqf悟空}b"},
                    ShownCase{"#悟能", "#悟能"},  // no such emoticon
                    ShownCase{"#悟", "#悟"},      // fewer than five bytes
                    ShownCase{"<#悟空>", "{zqf悟空}"}, ShownCase{"<", "<"}, ShownCase{"a<b", "a<b"},
                    ShownCase{"<>x<><>", "x"}, ShownCase{"<abc>", "<abc>"},
                    ShownCase{"<url_text=http://a.cn>", "<url_text=http://a.cn>"},
                    ShownCase{"<c=255,z=lq紫晶>x", "x"},  // a style tag is never an object
                    ShownCase{"<notify c=255 z=lq紫晶>x", "x"}, ShownCase{"a\r\nb", "a\nb"},
                    ShownCase{"<z=>", "<z=>"}, ShownCase{"<z=nothing>x", "x"},
                    ShownCase{"<z=lq紫晶,9>x", "x"},  // no such frame: consumed, nothing shown
                    ShownCase{"<m=lq紫晶>", "{lq紫晶}"}));

// Hostile input never reads past the text and never takes the second byte of
// a character for markup.
INSTANTIATE_TEST_SUITE_P(
    Hostile, ShownText,
    testing::Values(ShownCase{"\x81<c=255>", "\x81<c=255>"},  // '<' is the trail of 0x81
                    ShownCase{"\xD7\x5C<c=1>x", "\xD7\x5Cx"},  // a 0x5C trail stays in its character
                    ShownCase{"#\x81##\x81#", "#\x81##\x81#"},  // "#" as a trail is no escape
                    ShownCase{"ab\x81", "ab\x81"},  // a lead byte at the end stands alone
                    ShownCase{"#a\xB0\xA1\xB0", "#a\xB0\xA1\xB0"},
                    ShownCase{"<c=5\x81>x>y", "y"}));  // the first '>' is a trail, the second ends the tag

TEST_F(MarkupTest, EmoticonCodeNeverEndsInsideACharacter) {
  host.pictures["zqf1\xB0\xA1\xB0"] = {24, 24, 1};
  EXPECT_EQ(Shown("#1\xB0\xA1\xB0\xA1"), "#1\xB0\xA1\xB0\xA1");
}

TEST_F(MarkupTest, TextEndsAtItsFirstNul) {
  std::string text("ab\0<c=255>cd", 12);
  EXPECT_EQ(Shown(text), "ab");
}

TEST_F(MarkupTest, OverlongTextIsCutAtACharacterBoundary) {
  std::string text(ChatMarkupParser::kMaxTextBytes - 1, 'a');
  text += "\xB0\xA1tail";
  MarkupRun run = Scan(text);
  EXPECT_EQ(run.glyphs.size(), ChatMarkupParser::kMaxTextBytes - 1);
}

TEST_F(MarkupTest, OverlongTagBodyShowsAsText) {
  std::string body = "c=255" + std::string(ChatMarkupParser::kMaxTagBytes, ' ');
  MarkupRun run = Scan("<" + body + ">");
  EXPECT_EQ(Shown(run), "<" + body + ">");
  EXPECT_EQ(run.glyphs[0].colour, 0u);
}

TEST_F(MarkupTest, CharacterSizesFollowTheFontHeight) {
  base.height = 13;
  MarkupRun run = Scan("a\xB0\xA1\n");
  ASSERT_EQ(run.glyphs.size(), 3u);
  EXPECT_EQ(run.glyphs[0].width, 6);
  EXPECT_EQ(run.glyphs[0].flags, kGlyphSingleByte);
  EXPECT_EQ(run.glyphs[1].width, 13);
  EXPECT_EQ(run.glyphs[1].flags, kGlyphDoubleByte);
  EXPECT_EQ(run.glyphs[2].flags, kGlyphSingleByte | kGlyphLineBreak);
  for (const GlyphRecord& g : run.glyphs) EXPECT_EQ(g.height, 13);
}

TEST_F(MarkupTest, EmoticonIsOneControlGlyphWithItsCopyText) {
  MarkupRun run = Scan("#悟空");
  ASSERT_EQ(run.glyphs.size(), 1u);
  EXPECT_EQ(run.glyphs[0].flags, kGlyphControl);
  EXPECT_EQ(run.glyphs[0].width, 24);
  ASSERT_EQ(run.objects.size(), 1u);
  EXPECT_EQ(run.objects[0].kind, MarkupObjectKind::kAnimation);
  EXPECT_EQ(run.objects[0].copyText, "#悟空");
}

TEST_F(MarkupTest, RestoreAndNextTextStartFromTheBaseStyle) {
  base.colour = 0x123456;
  MarkupRun run = Scan("<c=255>ab<>c");
  ASSERT_EQ(run.glyphs.size(), 3u);
  EXPECT_EQ(run.glyphs[0].colour, 255u);
  EXPECT_EQ(run.glyphs[1].colour, 255u);
  EXPECT_EQ(run.glyphs[2].colour, 0x123456u);
  MarkupRun next = Scan("<c=255>a");
  next = Scan("d");
  EXPECT_EQ(next.glyphs[0].colour, 0x123456u);
}

TEST_F(MarkupTest, EscapedTagShowsInTheCurrentColour) {
  MarkupRun run = Scan("#r#<b>");
  ASSERT_EQ(Shown(run), "<b>");
  for (const GlyphRecord& g : run.glyphs) EXPECT_EQ(g.colour, 0x0000FFu);
}

}  // namespace
