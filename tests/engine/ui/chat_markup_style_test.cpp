// Style attributes: the colour, size, face and flags a tag leaves for the
// text behind it, in both variants.

#include <gtest/gtest.h>

#include "markup_fixture.h"

namespace {

struct StyleCase {
  const char* markup;  // followed by "x", whose glyph is checked
  bool chat;
  uint32_t colour;
  int height;
  int32_t flags;  // style flags of the glyph
  const char* face;
};

class StyleAttributes : public MarkupFixture, public testing::TestWithParam<StyleCase> {};

TEST_P(StyleAttributes, SetTheStyleOfWhatFollows) {
  const StyleCase& c = GetParam();
  parser.Settings().chat = c.chat;
  parser.Settings().maxFontSize = 20;
  MarkupRun run = Scan(std::string(c.markup) + "x");
  ASSERT_EQ(Shown(run), "x");
  const GlyphRecord& g = run.glyphs.back();
  EXPECT_EQ(g.colour, c.colour);
  EXPECT_EQ(g.height, c.height);
  EXPECT_EQ(g.flags & ~kGlyphSingleByte, c.flags);
  EXPECT_EQ(faces.Name(g.face), c.face);
}

constexpr int32_t kBoldUnderlineItalic = kGlyphBold | kGlyphUnderline | kGlyphItalic;

INSTANTIATE_TEST_SUITE_P(
    Tags, StyleAttributes,
    testing::Values(
        StyleCase{"<c=255>", true, 0x0000FF, 12, 0, "宋体"},
        StyleCase{"<c=255,e=b,s=240>", true, 0x0000FF, 16, kGlyphBold, "宋体"},
        StyleCase{"<s=180,c=65280,e=b>", true, 0x00FF00, 12, kGlyphBold, "宋体"},
        StyleCase{"<s=600>", true, 0, 20, 0, "宋体"},          // capped at the maximum
        StyleCase{"<s=-600>", true, 0, 1, 0, "宋体"},          // never below one pixel
        StyleCase{"<size=5000>", false, 0, 20, 0, "宋体"},
        StyleCase{"<size=0>", false, 0, 1, 0, "宋体"},
        StyleCase{"<color=00FF00>", false, 0x00FF00, 12, 0, "宋体"},
        StyleCase{"<color=1a2B3c>", false, 0x3C2B1A, 12, 0, "宋体"},
        StyleCase{"<color=zz>", false, 0, 12, 0, "宋体"},
        StyleCase{"<color=F>", false, 0xF0, 12, 0, "宋体"},    // missing digits count 0
        StyleCase{"<e=b;e=u;e=i>", false, 0, 12, kBoldUnderlineItalic, "宋体"},
        StyleCase{"<#Y>", false, 0x00FFFF, 12, 0, "宋体"},
        StyleCase{"#w", false, 0xFFFFFF, 12, 0, "宋体"},
        StyleCase{"#g#k", false, 0, 12, 0, "宋体"},
        StyleCase{"<face=黑体;size=14>", false, 0, 14, 0, "黑体"},
        StyleCase{"<f=黑体;size=14>", true, 0, 14, 0, "黑体"},
        StyleCase{"<face=Some Face>", false, 0, 12, 0, "Some Face"},
        StyleCase{"<c=1;color=0000FF>", false, 0xFF0000, 12, 0, "宋体"},  // the later key wins
        StyleCase{"<e=l>", true, 0, 12, 0, "宋体"}));                  // links off: found, no effect

TEST_F(MarkupTest, TagWithoutKeysOfTheVariantShowsAsText) {
  parser.Settings().chat = false;
  EXPECT_EQ(Shown("<s=240>x"), "<s=240>x");
  EXPECT_EQ(Shown("<e=l>x"), "<e=l>x");
}

TEST_F(MarkupTest, KeyIsFoundOnlyOnACharacterBoundary) {
  // 0x81 0x63 is one character whose second byte is 'c'.
  EXPECT_EQ(Shown("<\x81\x63=5>x"), "<\x81\x63=5>x");
  MarkupRun run = Scan("<a\x81\x63=5 c=7>x");
  EXPECT_EQ(run.glyphs.back().colour, 7u);
}

TEST_F(MarkupTest, LongFaceNameIsCutAtACharacterBoundary) {
  std::string face = std::string(30, 'f') + "\xB0\xA1";
  MarkupRun run = Scan("<face=" + face + ">x");
  EXPECT_EQ(faces.Name(run.glyphs.back().face), std::string(30, 'f'));
}

TEST_F(MarkupTest, FaceTableNeverGrowsPastItsSize) {
  for (int i = 0; i < 40; ++i) Scan("<face=F" + std::to_string(i) + ">x");
  EXPECT_EQ(faces.Count(), RichTextFaces::kMaxFaces);
  MarkupRun run = Scan("<face=another>x");
  EXPECT_EQ(run.glyphs.back().face, 0);
  faces.Clear();
  EXPECT_EQ(faces.Count(), 2u);
}

TEST_F(MarkupTest, TextLinkWithLinksOn) {
  parser.Settings().links = true;
  MarkupRun run = Scan("<e=l>x");
  EXPECT_EQ(run.glyphs[0].colour, kColourBlue);
  EXPECT_EQ(run.glyphs[0].flags & ~kGlyphSingleByte, kGlyphTextLink | kGlyphUnderline);
}

TEST_F(MarkupTest, KeyInsideAnotherValueStillCounts) {
  parser.Settings().links = true;
  MarkupRun run = Scan("<url=http://a.cn/?c=5>");
  EXPECT_EQ(Shown(run), "http://a.cn/?c=5");
  // The link's own colour is put back after its text; the tag's "c=" stays.
  MarkupRun after = Scan("<url=http://a.cn/?c=5>x");
  EXPECT_EQ(after.glyphs.back().colour, 5u);
}

}  // namespace
