/*
 * Checks that a caching rasteriser draws the same pixels as the font behind it while asking that
 * font as seldom as its budget allows. PatternFonts stands in for real fonts and counts the fonts
 * requested and the glyphs drawn. Most tests use two of them: `behind` sits under the cache and is
 * counted, while `plain` supplies the expected pixels without disturbing those counts.
 */
#include "platform/glyph_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Glyphs whose coverage depends on the character, the cell and the font, so
// that a cache answering with another key's glyph shows.
class PatternFonts : public platform::FontRasterizer {
 public:
  bool Ready() const override { return true; }
  std::unique_ptr<platform::Font> CreateFont(const platform::FontSpec& spec) override {
    // Counted before the size check, so a refused request counts too.
    ++created;
    if (spec.size <= 0) return nullptr;
    // Makes the weight visible in the pixels: size 12 gives seed 40 at weight 400 and 43 at 700.
    return std::make_unique<Pattern>(*this, spec.size * 3 + spec.weight / 100);
  }

  int created = 0;
  int draws = 0;

 private:
  class Pattern : public platform::Font {
   public:
    // Holds a reference to its maker for counting, so the PatternFonts must outlive its fonts.
    Pattern(PatternFonts& owner, int seed) : owner_(owner), seed_(seed) {}
    void DrawChar(std::string_view c, const platform::CoverageCell& cell) override {
      ++owner_.draws;
      const int b0 = uint8_t(c[0]);
      // The + 1 tells a zero second byte (1) from a missing one (0), so "a" and "a\0" draw
      // differently.
      const int b1 = c.size() > 1 ? uint8_t(c[1]) + 1 : 0;
      for (int y = 0; y < cell.height; ++y) {
        for (int x = 0; x < cell.width; ++x) {
          uint8_t& p = cell.coverage[y * cell.stride + x];
          // Takes the higher value, so coverage already in the cell survives where it is stronger.
          // The cell width is mixed in so that a clipped cell differs from a full one.
          p = std::max<uint8_t>(p, uint8_t((b0 * 31 + b1 * 7 + x * 5 + y * 3 + seed_ + cell.width) & 0xFF));
        }
      }
    }

   private:
    PatternFonts& owner_;
    int seed_;
  };
};

// Returns the padding columns along with the cell, so comparing two results also catches a write
// beyond the cell's width.
std::vector<uint8_t> Draw(platform::Font& font, std::string_view c, int w, int h, uint8_t fill = 0) {
  std::vector<uint8_t> cell(size_t(w + 3) * h, fill);  // a stride wider than the cell
  font.DrawChar(c, {cell.data(), w, h, w + 3});
  return cell;
}

const platform::FontSpec kSong{"宋体", 12, 400, false, false};

TEST(GlyphCache, DrawsWhatTheFontBehindDrawsAndRasterisesEachKeyOnce) {
  PatternFonts plain;
  PatternFonts behind;
  platform::CachingFontRasterizer cache(behind);
  auto direct = plain.CreateFont(kSong);
  auto cached = cache.CreateFont(kSong);
  auto bold = cache.CreateFont({"宋体", 12, 700, false, false});
  auto directBold = plain.CreateFont({"宋体", 12, 700, false, false});
  struct Case {
    std::string character;
    int width;
  };
  // Characters that share a byte, a cell clipped narrower, a zero second byte.
  const std::vector<Case> cases = {{"a", 6}, {"ab", 12}, {"a", 12}, {"中", 12}, {"中", 5}, {std::string("a\0", 2), 12}};
  for (int pass = 0; pass < 3; ++pass) {
    for (const Case& c : cases) {
      EXPECT_EQ(Draw(*cached, c.character, c.width, 12), Draw(*direct, c.character, c.width, 12))
          << c.character << " " << c.width;
      EXPECT_EQ(Draw(*bold, c.character, c.width, 12), Draw(*directBold, c.character, c.width, 12));
    }
  }
  // Six cases in two fonts make 12 keys. The three passes ask for 36 glyphs, and only the first
  // pass may reach the font behind.
  EXPECT_EQ(behind.draws, int(2 * cases.size()));
  EXPECT_EQ(behind.created, 2);  // one font per spec, however often asked for
  EXPECT_NE(cache.CachedBytes(), 0u);
}

TEST(GlyphCache, KeepsHigherCoverageAlreadyInTheCell) {
  PatternFonts plain;
  PatternFonts behind;
  platform::CachingFontRasterizer cache(behind);
  auto cached = cache.CreateFont(kSong);
  // Puts the glyph in the cache, so the next draw has to blend a stored copy over the 200s by the
  // same rule as the font.
  Draw(*cached, "中", 12, 12);
  EXPECT_EQ(Draw(*cached, "中", 12, 12, 200), Draw(*plain.CreateFont(kSong), "中", 12, 12, 200));
}

TEST(GlyphCache, StaysWithinItsBudgetAndRasterisesAnEvictedGlyphAgain) {
  PatternFonts plain;
  PatternFonts behind;
  const size_t budget = 2000;  // a handful of 12 x 12 glyphs
  platform::CachingFontRasterizer cache(behind, budget);
  auto cached = cache.CreateFont(kSong);
  auto direct = plain.CreateFont(kSong);
  // Each glyph has 144 bytes of coverage, so the 26 letters need 3744 and cannot all fit in 2000.
  for (char c = 'A'; c <= 'Z'; ++c) {
    const std::string s(1, c);
    EXPECT_EQ(Draw(*cached, s, 12, 12), Draw(*direct, s, 12, 12));
    EXPECT_LE(cache.CachedBytes(), budget);
  }
  const int before = behind.draws;
  Draw(*cached, "Z", 12, 12);  // the latest stays
  EXPECT_EQ(behind.draws, before);
  EXPECT_EQ(Draw(*cached, "A", 12, 12), Draw(*direct, "A", 12, 12));  // the oldest went
  // Exactly one more draw: "A" had been evicted and had to be rasterised again.
  EXPECT_EQ(behind.draws, before + 1);
  // A glyph larger than the whole budget is drawn, never kept.
  EXPECT_EQ(Draw(*cached, "W", 60, 60), Draw(*direct, "W", 60, 60));
  EXPECT_LE(cache.CachedBytes(), budget);
}

TEST(GlyphCache, NoFontWhenTheRasteriserBehindHasNone) {
  PatternFonts behind;
  platform::CachingFontRasterizer cache(behind);
  // The null must come through as null, not as a caching font with nothing behind it.
  EXPECT_EQ(cache.CreateFont({"宋体", 0, 400, false, false}), nullptr);
  EXPECT_TRUE(cache.Ready());
}

}  // namespace
