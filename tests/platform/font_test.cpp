#include "platform/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace {

TEST(Font, GbkCharactersToCodePoints) {
  struct Case {
    const char* gbk;
    char32_t cp;
  } cases[] = {
      {"A", 0x41},
      {"中", 0x4E2D},
      {"\x80", 0x20AC},    // the euro sign of code page 936
      {"\xD6", 0},         // a lead byte without its trail byte
      {"\xD6\x30", 0},     // a trail byte no character has
      {"\xFF", 0},
      {"ab", 0},           // two characters are not one
  };
  for (const Case& c : cases) EXPECT_EQ(platform::GbkCharToCodePoint(c.gbk), c.cp) << c.gbk;
}

TEST(Font, ProgramFacesMapOntoInstalledFamilies) {
  EXPECT_EQ(platform::MapFaceName("宋体"), "AR PL UMing CN");
  EXPECT_EQ(platform::MapFaceName("SimSun"), "AR PL UMing CN");
  EXPECT_EQ(platform::MapFaceName("黑体"), "WenQuanYi Zen Hei");
  EXPECT_EQ(platform::MapFaceName("幼圆"), "WenQuanYi Micro Hei");
  EXPECT_EQ(platform::MapFaceName("DejaVu Sans"), "DejaVu Sans");
  EXPECT_EQ(platform::MapFaceName("隶书"), "\xE9\x9A\xB6\xE4\xB9\xA6");  // asked for in UTF-8
}

// The installed CJK fonts: these depend on the machine's fonts, so they only
// check what any sound rasterisation gives.
struct Coverage {
  std::vector<uint8_t> cells;
  int size;
  explicit Coverage(int s) : cells(size_t(s) * s, 0), size(s) {}
  platform::CoverageCell Cell() { return {cells.data(), size, size, size}; }
  int Sum() const { return std::accumulate(cells.begin(), cells.end(), 0); }
  int RowSum(int y) const { return std::accumulate(cells.begin() + y * size, cells.begin() + (y + 1) * size, 0); }
};

TEST(SystemFont, DrawsCjkGlyphsInsideTheirCell) {
  platform::FontRasterizer& fonts = platform::SystemFontRasterizer();
  ASSERT_TRUE(fonts.Ready());
  auto regular = fonts.CreateFont({"宋体", 24, 400, false, false});
  auto bold = fonts.CreateFont({"宋体", 24, 700, false, false});
  auto underlined = fonts.CreateFont({"宋体", 24, 400, false, true});
  ASSERT_TRUE(regular && bold && underlined);
  Coverage plain(24), heavy(24), line(24), space(24);
  regular->DrawChar("中", plain.Cell());
  bold->DrawChar("中", heavy.Cell());
  underlined->DrawChar(" ", line.Cell());
  regular->DrawChar(" ", space.Cell());
  EXPECT_GT(plain.Sum(), 24 * 255);  // a stroke at least the cell long
  EXPECT_GT(heavy.Sum(), plain.Sum());
  EXPECT_EQ(space.Sum(), 0);
  int underlineRows = 0;
  for (int y = 0; y < 24; ++y) underlineRows += line.RowSum(y) == 24 * 255;
  EXPECT_GE(underlineRows, 1);
  EXPECT_EQ(fonts.CreateFont({"宋体", 0, 400, false, false}), nullptr);
}

// Chat and name plates are 12-16 px: each pixel is ink or paper, and a
// horizontal stroke is one unbroken run of full coverage (anti-aliased Ming
// outlines left it a faint grey that a colour-keyed blit drops).
TEST(SystemFont, SmallTextIsCrispWithWholeStrokes) {
  struct Case {
    int size, weight;
    bool italic;
  } cases[] = {{12, 400, false}, {12, 700, false}, {12, 400, true}, {16, 400, false}, {14, 400, false}};
  for (const Case& c : cases) {
    auto font = platform::SystemFontRasterizer().CreateFont({"宋体", c.size, c.weight, c.italic, false});
    ASSERT_TRUE(font);
    // The shortest run each glyph must have, in quarter cells: "第" and "桌"
    // have strokes across most of the cell, "2" its foot, "欢" none.
    const std::pair<const char*, int> glyphs[] = {{"第", 2}, {"桌", 2}, {"迎", 2}, {"2", 1}, {"欢", 0}};
    for (const auto& [ch, quarters] : glyphs) {
      Coverage glyph(c.size);
      font->DrawChar(ch, glyph.Cell());
      int longestRun = 0;
      for (int y = 0; y < c.size; ++y) {
        for (int x = 0, run = 0; x < c.size; ++x) {
          const uint8_t v = glyph.cells[size_t(y) * c.size + x];
          EXPECT_TRUE(v == 0 || v == 255) << ch << " " << c.size << " px at " << x << "," << y << ": " << int(v);
          run = v == 255 ? run + 1 : 0;
          longestRun = std::max(longestRun, run);
        }
      }
      EXPECT_GE(longestRun, std::max(1, quarters * c.size / 4)) << ch << " " << c.size << " px";
    }
  }
}

TEST(SystemFont, LatinFaceStillDrawsChineseCharacters) {
  auto font = platform::SystemFontRasterizer().CreateFont({"DejaVu Sans", 20, 400, false, false});
  ASSERT_TRUE(font);
  Coverage latin(20), chinese(20);
  font->DrawChar("A", latin.Cell());
  font->DrawChar("金", chinese.Cell());
  EXPECT_GT(latin.Sum(), 0);
  EXPECT_GT(chinese.Sum(), 20 * 255);
}

}  // namespace
