// The chat's buttons, backgrounds and notice icons, and the program's own pictures.

#include <cmath>

#include "tools/make-assets/art.h"
#include "tools/make-assets/art_shared.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr Rgb kChatGreen = Hex(0x58A060);

// Draws the button face and, centred on it, the icon named by the recipe's first argument. Frame 3
// uses greys for the icon.
void IconButton(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  DrawButtonFace(cr, f.w, f.h, f.frame, kChatGreen);
  const std::string icon = f.entry.Arg(0);
  // Frame 2 shifts the icon one pixel right and down: on a button 24 wide the centre moves from 12
  // to 13.
  const double s = f.frame == 2 ? 1 : 0, cx = f.w / 2.0 + s, cy = f.h / 2.0 + s;
  const Rgb ink = f.frame == 3 ? Hex(0xD0D0D0) : Hex(0xFFFFFF);
  SetColour(cr, ink);
  cairo_set_line_width(cr, 1.8);
  if (icon == "face") {
    Ellipse(cr, cx, cy, 8, 8);
    SetColour(cr, f.frame == 3 ? Hex(0xC0C0C0) : Hex(0xFFD040));
    cairo_fill(cr);
    SetColour(cr, Hex(0x403000));
    for (int side : {-1, 1}) {
      Ellipse(cr, cx + side * 3, cy - 2, 1.2, 1.5);
      cairo_fill(cr);
    }
    // Cairo's y axis points down, so the arc from 36 to 144 degrees is the lower part of the
    // circle, a smile. The fill before it cleared the path, so no line leads into the arc.
    cairo_arc(cr, cx, cy + 1, 4, 0.2 * kPi, 0.8 * kPi);
    cairo_stroke(cr);
  } else if (icon == "clear") {
    cairo_rectangle(cr, cx - 5, cy - 4, 10, 11);
    cairo_move_to(cr, cx - 7, cy - 6);
    cairo_line_to(cr, cx + 7, cy - 6);
    cairo_move_to(cr, cx - 2, cy - 8);
    cairo_line_to(cr, cx + 2, cy - 8);
    cairo_stroke(cr);
  } else if (icon == "camera") {
    RoundedRect(cr, cx - 8, cy - 4, 16, 11, 2);
    cairo_stroke(cr);
    Ellipse(cr, cx, cy + 1.5, 3.5, 3.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - 3, cy - 7, 6, 3);
    cairo_fill(cr);
  } else if (icon == "flag") {
    cairo_move_to(cr, cx - 6, cy + 8);
    cairo_line_to(cr, cx - 6, cy - 8);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 5, cy - 8);
    cairo_line_to(cr, cx + 8, cy - 4);
    cairo_line_to(cr, cx - 5, cy);
    cairo_close_path(cr);
    SetColour(cr, f.frame == 3 ? Hex(0xC0C0C0) : Hex(0xF04040));
    cairo_fill(cr);
  } else {  // back, next: page arrows
    // The sign of dir mirrors the arrow. With cx at 12, "back" has its base at 17 and its tip at
    // 6, while "next" has them at 7 and 18. Any name not matched above also points right.
    const double dir = icon == "back" ? -1 : 1;
    cairo_move_to(cr, cx - dir * 5, cy - 8);
    cairo_line_to(cr, cx + dir * 6, cy);
    cairo_line_to(cr, cx - dir * 5, cy + 8);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

void MenuButton(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const Rgb face = f.frame == 1 ? Hex(0xCFE8CC) : f.frame == 2 ? Hex(0xA8D0A4) : Hex(0xF8F8F4);
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  SetColour(cr, f.frame == 3 ? Hex(0xE8E8E8) : face);
  cairo_fill(cr);
  // A line one pixel wide is centred on its path, so the half-pixel inset makes the border cover
  // whole pixels.
  cairo_rectangle(cr, 0.5, 0.5, f.w - 1, f.h - 1);
  SetColour(cr, Hex(0x8AA888));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void ChatBar(const ArtFrame& f) {
  cairo_rectangle(f.cr, 0, 0, f.w, f.h);
  FillVertical(f.cr, Hex(0xE4F2E0), Hex(0xB8D8B0), 0, f.h);
}

void ChatBack(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  SetColour(cr, Hex(0xCFE8CC));
  cairo_fill(cr);
  SetColour(cr, Hex(0xB8DAB4));
  cairo_set_line_width(cr, 1);
  // Rules lie 18 pixels apart, with none at the top edge: a height of 60 gets them at 18, 36 and
  // 54. They gather in one path for the single stroke below.
  for (double y = 18; y < f.h; y += 18) {
    cairo_move_to(cr, 0, y + 0.5);
    cairo_line_to(cr, f.w, y + 0.5);
  }
  cairo_stroke(cr);
}

void Icon(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const bool notice = f.entry.Arg(0) == "notice";
  // The radii stop half a pixel short of the edges to keep the disc's rim inside the picture.
  Ellipse(cr, f.w / 2.0, f.h / 2.0, f.w / 2.0 - 0.5, f.h / 2.0 - 0.5);
  FillShaded(cr, notice ? Hex(0x3070E0) : Hex(0xE09020), 0, 0, f.w, 0.8);
  DrawText(cr, notice ? "i" : "$", f.w / 2.0, f.h / 2.0, f.h * 0.7, Hex(0xFFFFFF), TextAlign::kCentre);
}

// FindArt compares these names exactly with an entry's recipe. The array has static storage, so
// the span ChatArt returns stays valid.
constexpr ArtRecipe kRecipes[] = {
    {"iconbutton", IconButton}, {"menubutton", MenuButton}, {"chatbar", ChatBar},
    {"chatback", ChatBack},     {"icon", Icon},
};

}  // namespace

std::span<const ArtRecipe> ChatArt() { return kRecipes; }
