#include "engine/render/text_renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/resource/resource_manager.h"
#include "tests/engine/base/recording_app_hooks.h"
#include "tests/engine/render/blitter_fixtures.h"
#include "tests/engine/render/fake_fonts.h"
#include "tests/platform/scratch_dir.h"

namespace {

constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kRed = 0x0000FF;

// Size 10: single-byte characters are 5 pixels wide, two-byte ones 10.
class TextRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(renderer.Init());
    renderer.SetStyle(Style());
  }
  static TextStyle Style(int size = 10) {
    TextStyle s;
    s.face = "宋体";
    s.colour = kGreen;
    s.size = size;
    s.weight = 400;
    s.wrap = 1;
    return s;
  }
  // Whether the pixel was written (alpha set).
  static bool Inked(const TestTarget& t, int x, int y) { return (t.At(x, y) >> 24) != 0; }
  // B, G, R of the pixel as a COLORREF.
  static uint32_t ColourAt(const TestTarget& t, int x, int y) {
    const uint32_t p = t.At(x, y);
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
  }

  FakeFontRasterizer fonts;
  TextRenderer renderer;
};

TEST_F(TextRendererTest, TagsChangeColourOrDrawAsText) {
  struct Case {
    const char* text;
    const char* drawn;
    uint32_t lastColour;  // of the last character drawn
  } cases[] = {
      {"<color=255>A</color>B", "AB", kGreen},
      {"<color=255>A", "A", kRed},
      {"<c=255>A", "A", kRed},
      {"<COLOR=255>A", "A", kRed},
      {"<rgb=0,0,255>x", "x", 0xFF0000},
      {"<rgb=0,255>x", "<rgb=0,255>x", kGreen},
      {"<foo=1;color=255>x", "<foo=1;color=255>x", kGreen},
      {"<color=255;foo=1>x", "x", kRed},
      {"<color =255>x", "<color =255>x", kGreen},
      {"< color=255 ; pitch=0>x", "x", kRed},
      {"<//:note>abc", "abc", kGreen},
      {"<// note>a", "<// note>a", kGreen},
      {"<script>a", "a", kGreen},
      {"<>a", "<>a", kGreen},
      {"a<b", "a<b", kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    renderer.SetStyle(Style());
    fonts.drawn.clear();
    TestTarget target(200, 20);
    renderer.Render(target.buffer, 0, 0, c.text);
    EXPECT_EQ(fonts.DrawnText(), c.drawn);
    const int last = int(std::string(c.drawn).size()) - 1;
    EXPECT_EQ(ColourAt(target, last * 5 + 2, 5), c.lastColour);
  }
}

TEST_F(TextRendererTest, FontTagsSetAndRestoreTheFont) {
  fonts.created.clear();
  renderer.SetStyle(Style());  // unchanged: the font is kept
  EXPECT_TRUE(fonts.created.empty());
  TestTarget target(200, 40);
  renderer.Render(target.buffer, 0, 0,
                  "<italic;underline>a<bold>b</bold><fontname=\"黑体\";bold=650>c</fontname><size=20>d</size>e");
  ASSERT_GE(fonts.created.size(), 9u);
  const auto& f = fonts.created;
  EXPECT_TRUE(f[0].italic && !f[0].underline);
  EXPECT_TRUE(f[1].italic && f[1].underline);
  EXPECT_EQ(f[2].weight, 700);  // bold ends underline and italic
  EXPECT_FALSE(f[2].italic || f[2].underline);
  EXPECT_EQ(f[3].weight, 400);
  EXPECT_EQ(f[4].face, "黑体");
  EXPECT_EQ(f[5].weight, 650);
  EXPECT_EQ(f[6].face, "宋体");
  EXPECT_EQ(f[6].weight, 650);
  EXPECT_EQ(f[7].size, 20);
  EXPECT_EQ(f[8].size, 10);
  EXPECT_EQ(renderer.GetStyle().size, 10);  // "</size>" went back to the start size
  EXPECT_EQ(renderer.GetStyle().weight, 650);
  // The cells of the size 20 character are 10 x 20.
  EXPECT_EQ(fonts.drawn[3].text, "d");
  EXPECT_EQ(fonts.drawn[3].width, 10);
  EXPECT_EQ(fonts.drawn[3].height, 20);
}

TEST_F(TextRendererTest, GlyphsBlendByCoverage) {
  fonts.coverage = 128;
  TestTarget target(20, 10, Bgra(200, 100, 0, 255));
  target.Set(1, 1, 0);  // one transparent pixel takes the colour as it is
  renderer.SetColor(0x0000FF);
  renderer.Render(target.buffer, 0, 0, "a");
  EXPECT_EQ(target.At(1, 1), Bgra(0, 0, 255, 128));
  EXPECT_EQ(target.At(2, 2), Bgra((200 * 127) >> 8, (100 * 127) >> 8, (255 * 128) >> 8, 255));
  EXPECT_EQ(target.At(5, 2), Bgra(200, 100, 0, 255));  // outside the cell
}

TEST_F(TextRendererTest, RunsOfTwoSizesShareTheLineBottom) {
  TestTarget target(100, 60);
  renderer.SetStyle(Style(12));
  renderer.Render(target.buffer, 0, 0, "ab<size=24>cd");
  // 'a' is 6 wide and 12 high, resting on row 23; 'c' fills rows 0 to 23.
  EXPECT_FALSE(Inked(target, 1, 11));
  EXPECT_TRUE(Inked(target, 1, 12));
  EXPECT_TRUE(Inked(target, 1, 23));
  EXPECT_TRUE(Inked(target, 13, 0));
  EXPECT_TRUE(Inked(target, 13, 23));
  EXPECT_FALSE(Inked(target, 13, 24));
  renderer.SetStyle(Style(12));
  const TextExtent extent = renderer.Measure(0, 0, "ab<size=24>cd");
  EXPECT_EQ(extent.width, 6 + 6 + 12 + 12);
  EXPECT_EQ(extent.height, 24);
}

TEST_F(TextRendererTest, WrapsAtTheRightMarginOrStops) {
  {
    TestTarget target(30, 40);
    renderer.Render(target.buffer, 0, 0, "<color=255>abcdefgh");
    EXPECT_EQ(fonts.DrawnText(), "abcdefgh");
    EXPECT_TRUE(Inked(target, 29, 5));  // "abcdef" fill the first line
    EXPECT_TRUE(Inked(target, 9, 15));  // "gh" on the second
    EXPECT_FALSE(Inked(target, 10, 15));
    EXPECT_EQ(renderer.GetStyle().colour, kRed);  // the tags' style stays
  }
  fonts.drawn.clear();
  TextStyle noWrap = Style();
  noWrap.wrap = 0;
  renderer.SetStyle(noWrap);
  {
    TestTarget target(30, 40);
    renderer.Render(target.buffer, 0, 0, "<color=255>abcdefgh");
    EXPECT_EQ(fonts.DrawnText(), "abcdef");
    EXPECT_FALSE(Inked(target, 0, 15));
    EXPECT_EQ(renderer.GetStyle().colour, kGreen);  // stopped: back to the start style
  }
  fonts.drawn.clear();
  renderer.SetStyle(Style());
  {
    // The second line would end below the target.
    TestTarget target(30, 15);
    renderer.Render(target.buffer, 0, 0, "abcdefgh");
    EXPECT_EQ(fonts.DrawnText(), "abcdef");
  }
}

TEST_F(TextRendererTest, MarginsPitchAndBreak) {
  TextStyle style = Style();
  style.leftMargin = 7;
  style.pitch = 2;
  renderer.SetStyle(style);
  TestTarget target(100, 40);
  renderer.Render(target.buffer, 0, 0, "a中<break>b<rightmargin=75>cd");
  // Line 1: 'a' at the margin, 中 after twice the pitch. Line 2: 'b' at the
  // margin; 'c' after the pitch leaves less than the right margin, so 'd'
  // moves to line 3.
  EXPECT_FALSE(Inked(target, 6, 5));
  EXPECT_TRUE(Inked(target, 7, 5));
  EXPECT_FALSE(Inked(target, 12, 5));
  EXPECT_TRUE(Inked(target, 16, 5));
  EXPECT_TRUE(Inked(target, 25, 5));
  EXPECT_FALSE(Inked(target, 26, 5));
  EXPECT_TRUE(Inked(target, 7, 15));
  EXPECT_TRUE(Inked(target, 14, 15));
  EXPECT_TRUE(Inked(target, 7, 25));
  EXPECT_EQ(fonts.DrawnText(), "a中bcd");
}

TEST_F(TextRendererTest, MeasureExtents) {
  EXPECT_EQ(renderer.Measure(3, 4, "").width, 0);
  EXPECT_EQ(renderer.Measure(3, 4, "").height, 5);
  const TextExtent one = renderer.Measure(0, 0, "ab中");
  EXPECT_EQ(one.width, 20);
  EXPECT_EQ(one.height, 10);
  const TextExtent two = renderer.Measure(0, 0, "<rightmargin=4;rowspace=3>abc<break>d");
  EXPECT_EQ(two.width, 15 + 4);
  EXPECT_EQ(two.height, 23);
  EXPECT_TRUE(fonts.drawn.empty());  // measuring draws nothing
}

TEST_F(TextRendererTest, NothingFitsNothingDrawn) {
  TestTarget target(100, 100);
  renderer.Render(target.buffer, 0, 95, "abc");  // not one line fits
  renderer.SetStyle(Style(300));
  renderer.Render(target.buffer, 0, 0, "abc");
  EXPECT_EQ(renderer.GetStyle().size, 300);
  renderer.SetStyle(Style(400));  // capped
  EXPECT_EQ(renderer.GetStyle().size, 300);
  renderer.Render(target.buffer, 0, 0, "abc");
  EXPECT_TRUE(fonts.drawn.empty());
  EXPECT_EQ(TargetCrc(target), TargetCrc(TestTarget(100, 100)));
}

// Tag values come from texts the program does not control: none of these may
// hang, overflow or write outside the target.
TEST_F(TextRendererTest, HostileTagValuesStayBounded) {
  struct Case {
    const char* text;
    int size = 10;
    int width = 30;
    int height = 30;
    int x = 0;
  } cases[] = {
      {"<leftmargin=-20><break>abcdef"},
      {"<pitch=2147483647>abc"},
      {"<rowspace=-2147483648>abcdefghijklmnopqrstuvwxyz"},
      {"<rowspace=-50>abcdefghijklmnopqrstuvwxyz"},
      {"<rightmargin=99999999>abc"},
      {"<leftmargin=2147483647>abc"},
      {"<size=0>abc<size=-5>def"},
      {"<size=299>ab"},
      {"\xD6"},
      // A margin past every int: the first column must not wrap around.
      {"<leftmargin=-5555555555>abc", 16, 40, 34},
      {"<leftmargin=-5555555555><break>abc", 16, 40, 34},
      // A left margin right of the right limit: no character fits any line.
      {"<leftmargin=61>abc", 10, 27, 30},
      {"ab<leftmargin=61>cdefgh", 10, 27, 30},
      {"<leftmargin=61><break>a<break>b", 10, 27, 30},
      {"<rightmargin=40>abc", 10, 27, 30},
      // Rows climbing upwards while no character fits: lines would never run out.
      {"<rowspace=-20><pitch=3><leftmargin=-3> <leftmargin=-3><leftmargin=61><rightmargin=10><leftmargin=27>",
       12, 46, 44, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    renderer.SetStyle(Style(c.size));
    TestTarget target(c.width, c.height);
    renderer.Render(target.buffer, c.x, 0, c.text);
    renderer.SetStyle(Style(c.size));
    renderer.Measure(c.x, 0, c.text);
  }
  renderer.SetStyle(Style());
  TestTarget target(30, 30);
  renderer.Render(target.buffer, 0, 0, "<leftmargin=-3><break>a");
  // The empty first line is one pixel high; the cell from x = -3 is clipped
  // at the left edge.
  EXPECT_TRUE(Inked(target, 0, 5));
  EXPECT_TRUE(Inked(target, 1, 5));
  EXPECT_FALSE(Inked(target, 2, 5));
}

TEST(TextRendererInit, WithoutFontsLogsAndDrawsNothing) {
  platform_test::ScratchProgramDir scratch;
  RecordingAppHooks hooks;
  FakeFontRasterizer fonts;
  fonts.ready = false;
  TextRenderer renderer;
  EXPECT_FALSE(renderer.Init());
  ASSERT_EQ(hooks.boxes.size(), 1u);
  EXPECT_NE(hooks.boxes[0].find("字体创建 由于以下错误而失败"), std::string::npos);
  std::string log;
  for (const auto& entry : std::filesystem::directory_iterator(scratch / "")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Game", 0) == 0) log += scratch.Read(name);
  }
  EXPECT_NE(log.find("字体创建错误"), std::string::npos);
  TestTarget target(20, 20);
  renderer.Render(target.buffer, 0, 0, "abc");
  EXPECT_TRUE(fonts.drawn.empty());
  EXPECT_EQ(renderer.Measure(0, 0, "abc").width, 0);
}

}  // namespace

namespace {

// With the installed fonts: the glyphs land inside their cells, and a person
// can look at the picture.
TEST(TextRendererSystemFont, DrawsChineseTextInItsCells) {
  TextRenderer renderer(platform::SystemFontRasterizer());
  ASSERT_TRUE(renderer.Init());
  TextStyle style;
  style.face = "宋体";
  style.size = 20;
  style.wrap = 1;
  renderer.SetStyle(style);
  TestTarget target(320, 60, Bgra(255, 255, 255, 255));
  renderer.Render(target.buffer, 0, 0,
                  "金块 Gold<color=255>红<bold>粗</bold><italic>斜</italic><underline>线</underline>"
                  "<break><fontname=黑体>黑体<fontname=幼圆>幼圆");
  SaveTargetPng(target, "text_renderer_system_font");
  int inkFirstCell = 0, red = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) inkFirstCell += target.At(x, y) != Bgra(255, 255, 255, 255);
  }
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 320; ++x) {
      const uint32_t p = target.At(x, y);
      red += (p & 0xFF) < 100 && ((p >> 16) & 0xFF) > 200;
    }
  }
  EXPECT_GT(inkFirstCell, 20);
  EXPECT_GT(red, 20);
  for (int x = 0; x < 320; ++x) EXPECT_EQ(target.At(x, 59), Bgra(255, 255, 255, 255)) << x;
}

}  // namespace

namespace {

// The process's renderer is the resource manager's, started on first use;
// it outlives the font rasteriser at exit.
TEST(TextRendererSystemFont, SharedRendererIsTheResourceManagers) {
  TextRenderer& shared = SharedTextRenderer();
  EXPECT_EQ(&SharedTextRenderer(), &shared);
  EXPECT_EQ(GetResourceManager().GetTextRenderer(), &shared);
  TextStyle style;
  style.face = "宋体";
  style.size = 16;
  shared.SetStyle(style);
  TestTarget target(40, 20);
  shared.Render(target.buffer, 0, 0, "字");
  EXPECT_NE(TargetCrc(target), TargetCrc(TestTarget(40, 20)));
}

}  // namespace
