#pragma once
// A rasteriser in front of another that rasterises each glyph once: fonts
// are kept per `FontSpec` (so a face is opened and measured once), and the
// coverage of each (font, character, cell size) is kept in a least recently
// used cache bounded in bytes. Fonts it hands out draw exactly what the
// rasteriser behind would.
//
// Threads: UI thread only, like the fonts.

#include <cstddef>
#include <memory>

#include "platform/font.h"

namespace platform {

class CachingFontRasterizer : public FontRasterizer {
 public:
  static constexpr size_t kDefaultBudget = size_t(4) << 20;

  // `inner` must outlive the fonts this hands out.
  explicit CachingFontRasterizer(FontRasterizer& inner, size_t budgetBytes = kDefaultBudget);
  ~CachingFontRasterizer() override;
  CachingFontRasterizer(const CachingFontRasterizer&) = delete;
  CachingFontRasterizer& operator=(const CachingFontRasterizer&) = delete;

  bool Ready() const override;
  std::unique_ptr<Font> CreateFont(const FontSpec& spec) override;

  // Bytes of coverage and bookkeeping held now.
  size_t CachedBytes() const;

  struct State;

 private:
  std::shared_ptr<State> state_;  // fonts handed out share it
};

// The system rasteriser behind a cache of the default budget.
FontRasterizer& CachedSystemFontRasterizer();

}  // namespace platform
