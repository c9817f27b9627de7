#include "platform/font.h"

#include "platform/glyph_cache.h"
#include "platform/text.h"

namespace platform {
namespace {

FontRasterizer* g_installed = nullptr;

}  // namespace

FontRasterizer& GetFontRasterizer() { return g_installed ? *g_installed : CachedSystemFontRasterizer(); }

void InstallFontRasterizer(FontRasterizer* rasterizer) { g_installed = rasterizer; }

char32_t GbkCharToCodePoint(std::string_view gbkChar) {
  if (gbkChar.empty() || gbkChar.size() > 2) return 0;
  const auto lead = static_cast<unsigned char>(gbkChar[0]);
  if (gbkChar.size() == 1) return lead < 0x80 ? lead : lead == 0x80 ? 0x20AC : 0;
  const std::string utf8 = GbkToUtf8(gbkChar);
  // One character in must give exactly one character out; a pair that is no
  // GBK character gives U+FFFD (and maybe its second byte).
  const auto b = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
  const size_t n = utf8.empty() ? 0 : b(0) >= 0xF0 ? 4 : b(0) >= 0xE0 ? 3 : b(0) >= 0xC0 ? 2 : 1;
  if (n != utf8.size()) return 0;
  char32_t cp = n == 1 ? b(0) : b(0) & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) cp = (cp << 6) | (b(i) & 0x3F);
  return cp == 0xFFFD ? 0 : cp;
}

}  // namespace platform
