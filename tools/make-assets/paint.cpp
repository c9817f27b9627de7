/*
 * Wraps cairo in the small drawing tools that the art is made with. RoundedRect, Ellipse and Star
 * only add an outline to the current path; FillShaded, FillVertical or a plain cairo fill then
 * paints it and leaves the path empty. Colours are plain values mixed by Mix, and text is drawn as
 * outlines so that it can have a border.
 */
#include "tools/make-assets/paint.h"

#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;
// A CJK face; cairo asks fontconfig, which falls back when it is missing.
constexpr const char* kFace = "WenQuanYi Zen Hei";

void SelectFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

}  // namespace

// A t of 0 gives a and 1 gives b; t is not limited to that range.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Lighter(Rgb c, double t) { return Mix(c, {1, 1, 1}, t); }
Rgb Darker(Rgb c, double t) { return Mix(c, {0, 0, 0}, t); }

void SetColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is held to half the shorter side, so a box 10 high asked for a radius of 8 gets 5
  // and its corners do not overlap.
  r = std::fmin(r, std::fmin(w, h) / 2);
  // Without a new sub-path cairo would draw a line from the current point to the first arc.
  cairo_new_sub_path(cr);
  // Only the corners are given; cairo joins each arc to the next with a straight side.
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  // The path keeps its stretched shape after the restore, while a later stroke gets an even line
  // width instead of one scaled by rx and ry.
  cairo_restore(cr);
}

// The position and size place the gradient only; the shape is whatever path is current. The
// highlight sits up and left of the centre, and an outline of 0 or less is left out.
void FillShaded(cairo_t* cr, Rgb c, double x, double y, double size, double outline) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x + size * 0.3, y + size * 0.28, size * 0.05, x + size * 0.5,
                                                   y + size * 0.5, size * 0.75);
  const Rgb hi = Lighter(c, 0.65), lo = Darker(c, 0.45);
  cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(p, 0.45, c.r, c.g, c.b);
  cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so only ours is released.
  cairo_pattern_destroy(p);
  if (outline > 0) {
    SetColour(cr, Darker(c, 0.6));
    cairo_set_line_width(cr, outline);
    cairo_stroke_preserve(cr);
  }
  // Both paint calls above preserve the path, so it is cleared here to keep it out of the next
  // shape.
  cairo_new_path(cr);
}

void FillVertical(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1) {
  // Above y0 and below y1 the end colours simply continue.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Subtracting a quarter turn puts the first tip straight up. Five points make ten corners 36
    // degrees apart, alternating between the outer and inner radius.
    const double a = turn + kPi * i / points - kPi / 2;
    const double r = i % 2 == 0 ? outer : inner;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void Sparkle(cairo_t* cr, double cx, double cy, double size, double alpha) {
  if (alpha <= 0) return;
  Star(cr, cx, cy, size, size * 0.22, 4);
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  cairo_fill(cr);
}

double TextWidth(cairo_t* cr, std::string_view utf8, double size, bool bold) {
  SelectFont(cr, size, bold);
  // Cairo wants a terminated string, which a string_view does not promise.
  const std::string text(utf8);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // The advance includes trailing spaces, which the inked width would leave out.
  return ext.x_advance;
}

void DrawText(cairo_t* cr, std::string_view utf8, double x, double y, double size, Rgb fill, TextAlign align,
              bool bold, double outlineWidth, Rgb outline) {
  const std::string text(utf8);
  SelectFont(cr, size, bold);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  const double left = align == TextAlign::kCentre ? x - ext.x_advance / 2 : x;
  // Centres the inked box on y. With a bearing of -10 and a height of 12 the baseline is y + 4, so
  // the ink runs from y - 6 to y + 6.
  const double baseline = y - (ext.y_bearing + ext.height / 2);
  cairo_move_to(cr, left, baseline);
  cairo_text_path(cr, text.c_str());
  // The outline goes first, so the fill covers its inner half and the letters keep their weight.
  if (outlineWidth > 0) {
    SetColour(cr, outline);
    cairo_set_line_width(cr, outlineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  SetColour(cr, fill);
  cairo_fill(cr);
}

SurfacePtr NewSurface(int width, int height) {
  // A new ARGB32 surface starts fully transparent, and the SurfacePtr takes ownership of it.
  return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}
