// The renderer over the installed fonts draws the same frame whether its
// glyphs come from the cache or are rasterised afresh.

#include <gtest/gtest.h>

#include "engine/render/text_renderer.h"
#include "platform/glyph_cache.h"
#include "tests/engine/render/blitter_fixtures.h"

namespace {

TestTarget DrawChat(platform::FontRasterizer& fonts, int times) {
  TextRenderer renderer(fonts);
  EXPECT_TRUE(renderer.Init());
  TestTarget target(360, 90, Bgra(40, 30, 20, 255));
  for (int i = 0; i < times; ++i) {
    TextStyle style;
    style.face = "宋体";
    style.size = 12;
    style.wrap = 1;
    style.colour = 0xFFFFFF;
    renderer.SetStyle(style);
    // Drawn over itself: every pass blends onto the last one.
    renderer.Render(target.buffer, 2 + i, 2, "玩家甲：这一钩抓到了大金块 Gold x3! 好厉害<color=255>红<bold>粗</bold>"
                                             "<underline>线</underline><break><size=16>大字 ABC");
  }
  return target;
}

TEST(TextRendererGlyphCache, FramesMatchTheUncachedRasteriser) {
  platform::CachingFontRasterizer cached(platform::SystemFontRasterizer());
  const TestTarget fresh = DrawChat(platform::SystemFontRasterizer(), 3);
  const TestTarget fromCache = DrawChat(cached, 3);
  SaveTargetPng(fromCache, "text_renderer_glyph_cache");
  EXPECT_EQ(fresh.pixels, fromCache.pixels);
  EXPECT_NE(cached.CachedBytes(), 0u);
}

}  // namespace
