// Text with tags into a small target. Bytes 0-4: size, width, height, x and
// wrap; the rest is the text. The fake rasteriser fills every glyph's cell, so
// a pixel written outside the target is seen by the address checker.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/text_renderer.h"
#include "fuzz/driver/fuzz_seeds.h"
#include "tests/engine/render/fake_fonts.h"

namespace {

std::string Input(int size, int width, int height, int x, bool wrap, const std::string& text) {
  return std::string{static_cast<char>(size), static_cast<char>(width), static_cast<char>(height),
                     static_cast<char>(x), static_cast<char>(wrap)} +
         text;
}

}  // namespace

std::vector<std::string> FuzzSeeds() {
  return {Input(10, 60, 40, 0, true, "<color=255>A</color>B<rgb=0,0,255>x"),
          Input(12, 80, 40, 3, true, "中文<size=20>大<break>小<pitch=2>ab<rowspace=3>cd"),
          Input(16, 40, 34, 0, true, "<leftmargin=5;rightmargin=4>abc def ghi<break>jkl"),
          Input(10, 27, 30, 0, false, "<weight=700;italic=1;underline=1>ab<font=宋体>cd")};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FakeFontRasterizer fonts;
  static TextRenderer renderer(fonts);
  static const bool ready = renderer.Init();
  if (!ready || size < 5) return 0;
  TextStyle style;
  style.face = "宋体";
  style.size = 1 + data[0] % 40;
  style.wrap = data[4] & 1;
  const int width = 1 + data[1] % 120;
  const int height = 1 + data[2] % 120;
  const int x = static_cast<int8_t>(data[3]);
  const std::string_view text(reinterpret_cast<const char*>(data) + 5, size - 5);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  PixelBuffer target;
  target.pixels = pixels.data();
  target.width = width;
  target.height = height;
  renderer.SetStyle(style);
  renderer.Render(target, x, 0, text);
  renderer.SetStyle(style);
  renderer.Measure(x, 0, text);
  fonts.drawn.clear();
  fonts.created.clear();
  return 0;
}
