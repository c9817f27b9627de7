#pragma once
// A rasteriser whose glyphs fill their whole cell with one coverage (a space
// draws nothing), installed for the life of the object, so that layouts are
// checked without installed fonts. A renderer made while it is installed
// keeps it, so such renderers must not outlive it (the process's shared
// renderer is never made under it).

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/font.h"

struct DrawnChar {
  std::string text;
  int width;
  int height;
};

class FakeFontRasterizer : public platform::FontRasterizer {
 public:
  FakeFontRasterizer() { platform::InstallFontRasterizer(this); }
  ~FakeFontRasterizer() override { platform::InstallFontRasterizer(nullptr); }
  FakeFontRasterizer(const FakeFontRasterizer&) = delete;
  FakeFontRasterizer& operator=(const FakeFontRasterizer&) = delete;

  bool Ready() const override { return ready; }
  std::unique_ptr<platform::Font> CreateFont(const platform::FontSpec& spec) override {
    created.push_back(spec);
    return std::make_unique<Cell>(*this);
  }

  // The characters drawn, in order, as one string.
  std::string DrawnText() const {
    std::string s;
    for (const DrawnChar& c : drawn) s += c.text;
    return s;
  }

  bool ready = true;
  uint8_t coverage = 255;
  std::vector<platform::FontSpec> created;
  std::vector<DrawnChar> drawn;

 private:
  class Cell : public platform::Font {
   public:
    explicit Cell(FakeFontRasterizer& owner) : owner_(owner) {}
    void DrawChar(std::string_view gbkChar, const platform::CoverageCell& cell) override {
      owner_.drawn.push_back({std::string(gbkChar), cell.width, cell.height});
      if (gbkChar == " ") return;
      for (int y = 0; y < cell.height; ++y) {
        std::fill_n(cell.coverage + size_t(y) * cell.stride, cell.width, owner_.coverage);
      }
    }

   private:
    FakeFontRasterizer& owner_;
  };
};
