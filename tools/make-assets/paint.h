#pragma once
// Small drawing helpers over cairo for the stand-in art: colours, shapes,
// shaded balls and lettering (cairo's FreeType fonts through fontconfig).

#include <cairo.h>

#include <memory>
#include <string_view>

struct Rgb {
  double r, g, b;
};

// 0xRRGGBB.
constexpr Rgb Hex(unsigned rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double t);  // towards white
Rgb Darker(Rgb c, double t);   // towards black

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Fills the current path with a light-from-top-left gradient of `c`, then strokes it darker.
void FillShaded(cairo_t* cr, Rgb c, double x, double y, double size, double outline = 1.0);
void FillVertical(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1);
// A star of `points` spikes (sparkles, glints).
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
void Sparkle(cairo_t* cr, double cx, double cy, double size, double alpha);

enum class TextAlign { kLeft, kCentre };
// UTF-8 text with its baseline centred vertically on y; bold draws heavier.
void DrawText(cairo_t* cr, std::string_view utf8, double x, double y, double size, Rgb fill, TextAlign align,
              bool bold = true, double outlineWidth = 0, Rgb outline = {0, 0, 0});
double TextWidth(cairo_t* cr, std::string_view utf8, double size, bool bold = true);

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
struct CairoDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;

// A cleared ARGB32 surface.
SurfacePtr NewSurface(int width, int height);
