// A chat page over the installed fonts is the same whether its glyphs come
// from the glyph cache or are rasterised afresh, after appends and scrolls.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/rich_text_painter.h"
#include "markup_fixture.h"
#include "platform/glyph_cache.h"

namespace {

class PainterCacheTest : public MarkupTest {
 protected:
  static constexpr int kWidth = 240;
  static constexpr int kHeight = 80;

  // The page after each append, as bytes.
  std::vector<std::vector<uint8_t>> Pages(platform::FontRasterizer& fonts) {
    RichTextLayout layout{kWidth, kHeight};
    RichTextPainter painter{fonts};
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    PixelBuffer target{pixels.data(), kWidth, kHeight};
    std::vector<std::vector<uint8_t>> pages;
    for (int i = 0; i < 12; ++i) {
      layout.Append(Scan(i % 3 == 0 ? "<c=255>玩家甲：大金块 Gold x3!\n" : "<e=b;size=16>好运气 hook 100分<>继续\n").glyphs);
      layout.FollowEnd();
      painter.Render(layout, faces, target);
      pages.push_back(pixels);
    }
    return pages;
  }
};

TEST_F(PainterCacheTest, PagesMatchTheUncachedRasteriser) {
  platform::CachingFontRasterizer cached(platform::SystemFontRasterizer());
  const auto fresh = Pages(platform::SystemFontRasterizer());
  const auto fromCache = Pages(cached);
  ASSERT_EQ(fresh.size(), fromCache.size());
  for (size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(fresh[i], fromCache[i]) << "after append " << i;
  EXPECT_NE(std::count_if(fresh.back().begin(), fresh.back().end(), [](uint8_t b) { return b != 0; }), 0);
}

}  // namespace
