#pragma once
// Fonts for the engine's text: a face asked for by the program's own (GBK)
// face name, and one character at a time rasterised into 8-bit coverage.
// The system rasteriser sits on fontconfig and FreeType; tests install a
// rasteriser of their own so that layouts do not depend on installed fonts.
//
// Threads: fonts are made and drawn on the UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct FontSpec {
  std::string face;  // GBK, as the program names it ("宋体")
  int size = 0;      // em height in pixels
  int weight = 400;  // 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
};

// An 8-bit coverage surface, rows top-down.
struct CoverageCell {
  uint8_t* coverage = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

class Font {
 public:
  virtual ~Font() = default;
  // Draws one GBK character (one or two bytes) with its cell's top-left
  // corner at (0, 0), clipped to the cell; coverage already there is kept
  // where it is higher.
  virtual void DrawChar(std::string_view gbkChar, const CoverageCell& cell) = 0;
};

class FontRasterizer {
 public:
  virtual ~FontRasterizer() = default;
  // Whether fonts can be made at all (the font libraries started).
  virtual bool Ready() const = 0;
  // Null when no font can be had for what `FontSpec` asks.
  virtual std::unique_ptr<Font> CreateFont(const FontSpec& spec) = 0;
};

// fontconfig and FreeType, made on first use.
FontRasterizer& SystemFontRasterizer();
// The installed rasteriser, or the system one behind a glyph cache.
FontRasterizer& GetFontRasterizer();
// Installs `rasterizer` (not owned); nullptr restores the system one.
void InstallFontRasterizer(FontRasterizer* rasterizer);

// The installed font family (UTF-8, for fontconfig) that stands for a face
// name of the program. Names without an entry are asked for as they are.
std::string MapFaceName(std::string_view gbkFace);

// The Unicode code point of one GBK character, or 0 when it is not one.
char32_t GbkCharToCodePoint(std::string_view gbkChar);

}  // namespace platform
