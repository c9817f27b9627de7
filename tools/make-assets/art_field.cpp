// The field's objects: gold, stones, gems, items, animals, TNT, decorations
// and the flying saucer.

#include <cmath>
#include <random>

#include "tools/make-assets/art.h"
#include "tools/make-assets/art_shared.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr Rgb kGold = Hex(0xE8B520);
// Used by Stone and by the small stone on the stonebook item, so a change recolours both.
constexpr Rgb kStone = Hex(0x8A8580);

// A lumpy closed outline inside the box, the same for the same seed: a
// smooth curve through points at random distances from the centre.
void Lump(cairo_t* cr, double cx, double cy, double rx, double ry, unsigned seed, double roughness) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> wobble(1.0 - roughness, 1.0);
  constexpr int kPoints = 9;
  double px[kPoints], py[kPoints];
  for (int k = 0; k < kPoints; ++k) {
    const double a = 2 * kPi * k / kPoints, r = wobble(random);
    px[k] = cx + rx * r * std::cos(a);
    py[k] = cy + ry * r * std::sin(a);
  }
  // Wraps an index round the ring. Adding kPoints first is needed because % keeps the sign in C++:
  // -1 becomes 8, not -1, while 9 and 10 become 0 and 1.
  auto at = [](int i) { return (i + kPoints) % kPoints; };
  cairo_new_sub_path(cr);
  cairo_move_to(cr, px[0], py[0]);
  for (int i = 0; i < kPoints; ++i) {
    const int p = at(i - 1), n = at(i + 1), nn = at(i + 2);
    // A Catmull-Rom segment written as a Bezier curve. Each control point lies a sixth of the
    // distance between the point's two neighbours away from it, so the segments on either side
    // share a tangent and meet without a corner. With neighbours at x 10 and 40 and the point at
    // 20, the control point is 20 + 30 / 6 = 25.
    cairo_curve_to(cr, px[i] + (px[n] - px[p]) / 6, py[i] + (py[n] - py[p]) / 6, px[n] - (px[nn] - px[i]) / 6,
                   py[n] - (py[nn] - py[i]) / 6, px[n], py[n]);
  }
  // The last segment already ends on point 0; closing makes a stroke join there instead of ending
  // in two caps.
  cairo_close_path(cr);
}

// The argument is the size number, and std::stoi throws if it does not begin with a number. Size
// seeds both the outline and the dents while the frame number seeds nothing, so all frames of one
// nugget share a shape and only the glow of size 5 moves.
void Gold(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const int size = std::stoi(f.entry.Arg(0, "1"));
  // Size 5 is drawn smaller so that a rim of the glow, which reaches the frame's edge, stays
  // visible around it.
  const double pad = size == 5 ? 4 : 1.5;
  if (size == 5) {  // the hero level's gold glows
    // Alpha swings between 0.05 and 0.45, so the glow never goes out completely.
    const double glow = 0.25 + 0.2 * std::sin(f.Phase() * 2 * kPi);
    Ellipse(cr, f.w / 2.0, f.h / 2.0, f.w / 2.0, f.h / 2.0);
    SetColour(cr, Hex(0xFFF2A0), glow);
    cairo_fill(cr);
  }
  // The factor and offset give each size its own seed: 10 for size 1, 38 for size 5. Changing them
  // changes the look of every nugget.
  Lump(cr, f.w / 2.0, f.h / 2.0 + 0.5, f.w / 2.0 - pad, f.h / 2.0 - pad, 7u * size + 3, 0.22);
  // The last argument stays at 1 up to a width of 30 and then grows with the picture; a width of
  // 90 gives 3.
  FillShaded(cr, size == 5 ? Hex(0xFFC830) : kGold, 0, 0, std::fmax(f.w, f.h), std::fmax(1.0, f.w / 30.0));
  // Bright dents and a glint.
  std::mt19937 random(size);
  std::uniform_real_distribution<double> at(0.3, 0.7);
  // Larger nuggets get more dents: three for size 1, seven for size 5. Their centres stay between
  // 0.3 and 0.7 of the frame, away from the uneven rim.
  for (int i = 0; i < 2 + size; ++i) {
    Ellipse(cr, f.w * at(random), f.h * at(random), f.w * 0.06, f.h * 0.04);
    SetColour(cr, Hex(0xA87810), 0.5);
    cairo_fill(cr);
  }
  // The floor of 3 takes over below a width of 25, where 12 percent would be too small to see.
  Sparkle(cr, f.w * 0.33, f.h * 0.3, std::fmax(3.0, f.w * 0.12), 0.9);
}

void Ingot(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const double w = f.w, h = f.h;
  // A trapezium whose top edge is 56 percent of the width; the base uses pixel insets to stay just
  // inside the frame at any size.
  cairo_move_to(cr, w * 0.22, h * 0.12);
  cairo_line_to(cr, w * 0.78, h * 0.12);
  cairo_line_to(cr, w - 1, h - 2);
  cairo_line_to(cr, 1, h - 2);
  cairo_close_path(cr);
  FillShaded(cr, Hex(0xF2C230), 0, 0, w, 1);
  cairo_move_to(cr, w * 0.28, h * 0.28);
  cairo_line_to(cr, w * 0.72, h * 0.28);
  SetColour(cr, Hex(0xFFF4B0), 0.9);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  Sparkle(cr, w * 0.7, h * 0.3, 4, 1);
}

// Built like Gold: the size argument must be numeric for std::stoi, and it fixes both the outline
// and the speckles, so repeated runs and frames agree.
void Stone(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const int size = std::stoi(f.entry.Arg(0, "1"));
  // Roughness 0.18 against the 0.22 of Gold keeps stones a little rounder than nuggets.
  Lump(cr, f.w / 2.0, f.h / 2.0, f.w / 2.0 - 1.5, f.h / 2.0 - 1.5, 31u * size, 0.18);
  FillShaded(cr, kStone, 0, 0, std::fmax(f.w, f.h), 1.2);
  // Cracks and speckles.
  SetColour(cr, Hex(0x4A4642), 0.8);
  // At least one pixel wide; the width begins to grow above 40 pixels, so 80 gives a crack of 2.
  cairo_set_line_width(cr, std::fmax(1.0, f.w / 40.0));
  cairo_move_to(cr, f.w * 0.55, f.h * 0.2);
  cairo_line_to(cr, f.w * 0.48, f.h * 0.45);
  cairo_line_to(cr, f.w * 0.6, f.h * 0.62);
  cairo_stroke(cr);
  std::mt19937 random(size);
  std::uniform_real_distribution<double> at(0.25, 0.75);
  // Six speckles per size step, alternately light and dark, starting with a light one.
  for (int i = 0; i < 6 * size; ++i) {
    Ellipse(cr, f.w * at(random), f.h * at(random), 1, 1);
    SetColour(cr, i % 2 ? Hex(0x5E5A56) : Hex(0xB8B2AA), 0.8);
    cairo_fill(cr);
  }
}

// Any name not listed, the empty one included, gives blue. NamedColour in art_hud.cpp has its own
// shades for similar names and falls back to white, so the two are not interchangeable.
Rgb GemColour(const std::string& name) {
  if (name == "red") return Hex(0xE8203A);
  if (name == "yellow") return Hex(0xF6D81E);
  if (name == "green") return Hex(0x22C04A);
  if (name == "purple") return Hex(0xA040E0);
  if (name == "white") return Hex(0xE8F0F8);
  if (name == "orange") return Hex(0xFF8A1C);
  return Hex(0x40A0FF);
}

// A cut stone seen from above: a crown of facets around a table.
void CutGem(cairo_t* cr, double w, double h, Rgb c, int sides) {
  const double cx = w / 2, cy = h / 2, r = std::fmin(w, h) / 2 - 1.5;
  // With no current point, the first cairo_line_to acts as a move. Without this reset, a leftover
  // point would be joined to the first corner.
  cairo_new_path(cr);
  for (int i = 0; i < sides; ++i) {
    // The -kPi / 2 puts corner 0 straight up; the loops below must use the same offset to line up
    // with it.
    const double a = 2 * kPi * i / sides - kPi / 2;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
  FillShaded(cr, c, 0, 0, std::fmax(w, h), 1.2);
  // Facets: lighter and darker triangles.
  for (int i = 0; i < sides; ++i) {
    const double a0 = 2 * kPi * i / sides - kPi / 2, a1 = 2 * kPi * (i + 1) / sides - kPi / 2;
    cairo_move_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
    cairo_line_to(cr, cx + r * std::cos(a1), cy + r * std::sin(a1));
    // The triangle's tip lies at half the radius, midway between the two corners. The base colour
    // stays visible in the gaps between neighbouring triangles.
    cairo_line_to(cr, cx + r * 0.5 * std::cos((a0 + a1) / 2), cy + r * 0.5 * std::sin((a0 + a1) / 2));
    cairo_close_path(cr);
    // The shades alternate by index, so neighbours differ all the way round only when sides is
    // even; with five sides, triangles 4 and 0 would both be dark.
    SetColour(cr, i % 2 ? Lighter(c, 0.35) : Darker(c, 0.25), 0.55);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  for (int i = 0; i < sides; ++i) {
    // The half step matches the angle (a0 + a1) / 2 above, so the table's corners meet the tips of
    // the facets.
    const double a = 2 * kPi * (i + 0.5) / sides - kPi / 2;
    cairo_line_to(cr, cx + r * 0.5 * std::cos(a), cy + r * 0.5 * std::sin(a));
  }
  cairo_close_path(cr);
  SetColour(cr, Lighter(c, 0.45), 0.9);
  cairo_fill(cr);
}

// Shared by Gem and Diamond and called last in both, so the glint lies on top of the facets. It is
// the only part of either picture that depends on the frame, stepping through four places and then
// repeating.
void GemSparkle(const ArtFrame& f) {
  const double spots[4][2] = {{0.3, 0.3}, {0.68, 0.38}, {0.55, 0.7}, {0.35, 0.6}};
  const double* s = spots[f.frame % 4];
  Sparkle(f.cr, f.w * s[0], f.h * s[1], f.w * 0.22, 0.95);
}

void Gem(const ArtFrame& f) {
  CutGem(f.cr, f.w, f.h, GemColour(f.entry.Arg(0)), 6);
  GemSparkle(f);
}

void Diamond(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const double w = f.w, h = f.h;
  const Rgb c = Hex(0x58B8FF);
  // The brilliant seen from the side: crown over a pointed pavilion.
  cairo_move_to(cr, w * 0.25, h * 0.15);
  cairo_line_to(cr, w * 0.75, h * 0.15);
  cairo_line_to(cr, w - 1.5, h * 0.38);
  cairo_line_to(cr, w / 2, h - 1.5);
  cairo_line_to(cr, 1.5, h * 0.38);
  cairo_close_path(cr);
  FillShaded(cr, c, 0, 0, w, 1.2);
  SetColour(cr, Lighter(c, 0.6), 0.8);
  cairo_set_line_width(cr, 0.8);
  cairo_move_to(cr, 1.5, h * 0.38);
  cairo_line_to(cr, w - 1.5, h * 0.38);
  // Each facet line runs from the top edge to the girdle and on to the bottom point. The outer two
  // move inwards on the way, 0.25 to 0.35 and 0.75 to 0.65, while the middle one drops straight
  // down.
  for (double x : {0.25, 0.5, 0.75}) {
    cairo_move_to(cr, w * x, h * 0.15);
    cairo_line_to(cr, w * (x < 0.5 ? 0.35 : x > 0.5 ? 0.65 : 0.5), h * 0.38);
    cairo_line_to(cr, w / 2, h - 1.5);
  }
  // The girdle and all facet lines are collected in one path and stroked once, with the colour and
  // width set before the loop.
  cairo_stroke(cr);
  GemSparkle(f);
}

// --- items -------------------------------------------------------------------------

void DynamiteStick(cairo_t* cr, double x, double y, double w, double h, double angle) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  RoundedRect(cr, -w / 2, -h / 2, w, h, w * 0.3);
  FillShaded(cr, Hex(0xD82818), -w / 2, -h / 2, h, 1);
  cairo_rectangle(cr, -w / 2, -h * 0.15, w, h * 0.12);
  SetColour(cr, Hex(0xF0D8A0));
  cairo_fill(cr);
  cairo_move_to(cr, 0, -h / 2);
  cairo_curve_to(cr, w * 0.4, -h / 2 - h * 0.15, -w * 0.2, -h / 2 - h * 0.25, w * 0.3, -h / 2 - h * 0.35);
  SetColour(cr, Hex(0x3A2A18));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The shape behind both the strength and polish items; DrawItem adds the plus sign or the sparkle
// afterwards. Changing the outline changes both.
void Bottle(cairo_t* cr, double w, double h, Rgb liquid) {
  cairo_move_to(cr, w * 0.42, h * 0.12);
  cairo_line_to(cr, w * 0.58, h * 0.12);
  cairo_line_to(cr, w * 0.58, h * 0.35);
  cairo_curve_to(cr, w * 0.95, h * 0.45, w * 0.92, h * 0.95, w * 0.5, h * 0.93);
  cairo_curve_to(cr, w * 0.08, h * 0.95, w * 0.05, h * 0.45, w * 0.42, h * 0.35);
  cairo_close_path(cr);
  FillShaded(cr, liquid, 0, 0, w, 1.2);
  // The cork reaches from 0.04 to 0.14 of the height, so it overlaps the neck's top at 0.12 and
  // must be drawn after the glass.
  RoundedRect(cr, w * 0.38, h * 0.04, w * 0.24, h * 0.1, 2);
  SetColour(cr, Hex(0x8A5A2A));
  cairo_fill(cr);
  Ellipse(cr, w * 0.36, h * 0.6, w * 0.06, h * 0.12);
  SetColour(cr, Hex(0xFFFFFF), 0.6);
  cairo_fill(cr);
}

}  // namespace

// Defined outside the unnamed namespace because Buff in art_effects.cpp calls it as well as Item
// below. It fills the box from (0, 0) to (w, h), so a caller that wants it elsewhere translates
// first. A kind that matches no branch draws nothing, and only lucky and freeze change with frame.
void DrawItem(cairo_t* cr, std::string_view kind, double w, double h, int frame) {
  const double phase = frame / 4.0;
  if (kind == "dynamite") {
    // Three sticks centred at 0.32, 0.5 and 0.68 of the width. The outer two tilt by 0.12 radians
    // away from the middle, so the bundle fans out at the top; the dark strap is drawn over them.
    for (int i = -1; i <= 1; ++i) DynamiteStick(cr, w / 2 + i * w * 0.18, h * 0.58, w * 0.18, h * 0.6, i * 0.12);
    cairo_rectangle(cr, w * 0.22, h * 0.6, w * 0.56, h * 0.08);
    SetColour(cr, Hex(0x2A2A2A));
    cairo_fill(cr);
  } else if (kind == "strength") {
    Bottle(cr, w, h, Hex(0xE03030));
    DrawText(cr, "+", w / 2, h * 0.66, h * 0.36, Hex(0xFFFFFF), TextAlign::kCentre, true, 2, Hex(0x801010));
  } else if (kind == "stonebook") {
    RoundedRect(cr, w * 0.12, h * 0.18, w * 0.76, h * 0.66, 3);
    FillShaded(cr, Hex(0x3C6EC8), 0, 0, w, 1.2);
    cairo_rectangle(cr, w * 0.14, h * 0.76, w * 0.72, h * 0.06);
    SetColour(cr, Hex(0xF4F0E0));
    cairo_fill(cr);
    // A fixed seed, so the stone on the cover has the same shape at each size and frame.
    Lump(cr, w / 2, h * 0.47, w * 0.2, h * 0.16, 5, 0.2);
    FillShaded(cr, kStone, w * 0.3, h * 0.3, w * 0.4, 1);
  } else if (kind == "clover") {
    for (int i = 0; i < 4; ++i) {
      // The extra 45 degrees sets the leaves on the diagonals. Their centres are closer together
      // than two leaf radii, so they overlap and leave no hole in the middle.
      const double a = kPi / 2 * i + kPi / 4;
      Ellipse(cr, w / 2 + std::cos(a) * w * 0.17, h * 0.45 + std::sin(a) * h * 0.17, w * 0.16, h * 0.16);
      FillShaded(cr, Hex(0x30B040), 0, 0, w, 1);
    }
    cairo_move_to(cr, w / 2, h * 0.5);
    cairo_curve_to(cr, w * 0.52, h * 0.7, w * 0.6, h * 0.85, w * 0.68, h * 0.92);
    SetColour(cr, Hex(0x207020));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  } else if (kind == "polish") {
    Bottle(cr, w, h, Hex(0x40A8F0));
    Sparkle(cr, w * 0.62, h * 0.58, w * 0.16, 1);
  } else if (kind == "lucky") {
    RoundedRect(cr, w * 0.1, h * 0.14, w * 0.8, h * 0.76, 5);
    FillShaded(cr, frame % 2 == 0 ? Hex(0xF0B020) : Hex(0xFFD050), 0, 0, w, 1.5);
    DrawText(cr, "?", w / 2, h * 0.53, h * 0.62, Hex(0xFFFFFF), TextAlign::kCentre, true, 2.5, Hex(0x905000));
  } else if (kind == "freeze") {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // Four frames add up to 60 degrees, the spacing of the arms, so frame 4 looks like frame 0 and
    // a four-frame loop has no jump in the flake; one frame turns it by 15 degrees.
    cairo_rotate(cr, phase * kPi / 3);
    for (int i = 0; i < 6; ++i) {
      // The turns accumulate, one per arm, and come to a full circle after six. Cairo transforms
      // points as they are added, so arms already in the path stay where they are.
      cairo_rotate(cr, kPi / 3);
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, 0, -h * 0.42);
      cairo_move_to(cr, 0, -h * 0.25);
      cairo_line_to(cr, w * 0.1, -h * 0.34);
      cairo_move_to(cr, 0, -h * 0.25);
      cairo_line_to(cr, -w * 0.1, -h * 0.34);
    }
    SetColour(cr, Hex(0x1E6AB0));
    cairo_set_line_width(cr, 5);
    // The path is kept for a second, thinner stroke: 5 under 2.5 leaves a dark edge of 1.25 pixels
    // on each side.
    cairo_stroke_preserve(cr);
    SetColour(cr, Hex(0xCFF0FF));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Drawn after the restore, so the glint moves in level steps from 0.3 to 0.6 of the width
    // instead of turning with the flake.
    Sparkle(cr, w * (0.3 + 0.1 * (frame % 4)), h * 0.3, 5, 0.9);
  } else if (kind == "scissors") {
    // One pass per half. The factor side mirrors the blade, and the handle takes the opposite
    // sign, so each half crosses over at the pivot as real scissors do.
    for (int side : {-1, 1}) {
      cairo_save(cr);
      cairo_translate(cr, w / 2, h * 0.45);
      cairo_rotate(cr, side * 0.35);
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, side * w * 0.05, -h * 0.38);
      cairo_line_to(cr, -side * w * 0.05, -h * 0.05);
      cairo_close_path(cr);
      SetColour(cr, Hex(0xD8DCE0));
      cairo_fill_preserve(cr);
      SetColour(cr, Hex(0x606870));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      Ellipse(cr, -side * w * 0.1, h * 0.28, w * 0.11, h * 0.11);
      SetColour(cr, Hex(0xE03030));
      cairo_set_line_width(cr, 3.5);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
    // The pivot comes after both halves, at the same point they were turned about, to cover the
    // crossing.
    Ellipse(cr, w / 2, h * 0.45, 2, 2);
    SetColour(cr, Hex(0x404040));
    cairo_fill(cr);
  }
}

namespace {

void Item(const ArtFrame& f) { DrawItem(f.cr, f.entry.Arg(0), f.w, f.h, f.frame); }

void Bag(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const double w = f.w, h = f.h;
  cairo_move_to(cr, w * 0.36, h * 0.26);
  cairo_curve_to(cr, w * 0.02, h * 0.45, w * 0.02, h * 0.95, w * 0.5, h * 0.95);
  cairo_curve_to(cr, w * 0.98, h * 0.95, w * 0.98, h * 0.45, w * 0.64, h * 0.26);
  cairo_close_path(cr);
  FillShaded(cr, Hex(0xB07A40), 0, 0, w, 1.3);
  cairo_move_to(cr, w * 0.36, h * 0.26);
  cairo_line_to(cr, w * 0.26, h * 0.06);
  cairo_line_to(cr, w * 0.5, h * 0.16);
  cairo_line_to(cr, w * 0.74, h * 0.06);
  cairo_line_to(cr, w * 0.64, h * 0.26);
  cairo_close_path(cr);
  FillShaded(cr, Hex(0xB07A40), 0, 0, w, 1.3);
  // The tie spans 0.24 to 0.30 of the height and hides the seam at 0.26 where the sack and its
  // gathered top meet.
  cairo_rectangle(cr, w * 0.33, h * 0.24, w * 0.34, h * 0.06);
  SetColour(cr, Hex(0x603010));
  cairo_fill(cr);
  DrawText(cr, "$", w / 2, h * 0.64, h * 0.4, Hex(0xF6D040), TextAlign::kCentre, true, 1.5, Hex(0x603010));
}

// --- animals -----------------------------------------------------------------------

void Animal(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const std::string species = f.entry.Arg(0);
  const bool diamond = f.entry.Arg(1) == "1";
  const bool left = f.entry.Arg(2) == "left";
  const double w = f.w, h = f.h;
  cairo_save(cr);
  if (left) {  // drawn facing right, mirrored for left
    // Together these map x to w - x: with w 60, the head at 46.8 lands at 13.2. The translation
    // must come first, or the mirrored animal would fall left of the frame. The save and restore
    // around the whole body keep the flip from reaching later drawing.
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  const Rgb body = species == "mouse" ? Hex(0x9A9AA6) : species == "mole" ? Hex(0x5A4030) : Hex(0xF2A6B4);
  // Runs from -1 to 1 once per cycle; it drives the leg swing of up to 3 pixels and the body's bob
  // of 0.6 pixels.
  const double step = std::sin(f.Phase() * 2 * kPi);
  // Legs, swinging in pairs.
  SetColour(cr, Darker(body, 0.35));
  cairo_set_line_width(cr, 3);
  for (int i = 0; i < 2; ++i) {
    // The two legs of a pair move against each other, and the rear pair against the front one. At
    // phase 0 all four stand straight.
    const double x = w * (0.32 + 0.34 * i), swing = (i == 0 ? step : -step) * 3;
    cairo_move_to(cr, x, h * 0.7);
    cairo_line_to(cr, x + swing, h - 2);
    cairo_move_to(cr, x + 3, h * 0.7);
    cairo_line_to(cr, x + 3 - swing, h - 2);
  }
  cairo_stroke(cr);
  // Tail.
  cairo_move_to(cr, w * 0.14, h * 0.55);
  if (species == "pig") {
    cairo_curve_to(cr, w * 0.02, h * 0.45, w * 0.1, h * 0.3, w * 0.05, h * 0.38);
  } else {
    cairo_curve_to(cr, w * 0.02, h * 0.6, w * 0.04, h * 0.25, 1, h * 0.3);
  }
  cairo_set_line_width(cr, species == "mouse" ? 1.5 : 2.5);
  SetColour(cr, Darker(body, 0.2));
  cairo_stroke(cr);
  // Body and head.
  Ellipse(cr, w * 0.46, h * 0.56 + step * 0.6, w * 0.32, h * 0.24);
  FillShaded(cr, body, w * 0.14, h * 0.3, w * 0.64, 1);
  // Ears, snout, whiskers and eye are placed from this point, so they follow the head's bob. The
  // bob here must equal the one in the body's ellipse or the head would slide against it.
  const double hx = w * 0.78, hy = h * 0.44 + step * 0.6;
  Ellipse(cr, hx, hy, w * 0.15, h * 0.19);
  FillShaded(cr, body, hx - w * 0.15, hy - h * 0.19, w * 0.3, 1);
  if (species == "mouse") {
    Ellipse(cr, hx - w * 0.06, hy - h * 0.2, w * 0.08, h * 0.12);
    FillShaded(cr, Hex(0xF0B0C0), hx - w * 0.14, hy - h * 0.32, w * 0.16, 1);
    Ellipse(cr, hx + w * 0.15, hy + h * 0.03, 2, 2);
    SetColour(cr, Hex(0xE06080));
    cairo_fill(cr);
  } else if (species == "mole") {
    Ellipse(cr, hx + w * 0.15, hy + h * 0.04, 3, 2.5);
    SetColour(cr, Hex(0xF08090));
    cairo_fill(cr);
    for (double dy : {-2.0, 2.0}) {  // whiskers
      cairo_move_to(cr, hx + w * 0.12, hy + h * 0.05);
      // The doubling puts the whisker ends 4 pixels above and below their common root.
      cairo_line_to(cr, hx + w * 0.22, hy + h * 0.05 + dy * 2);
    }
    SetColour(cr, Hex(0xE0D0B0));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  } else {
    Ellipse(cr, hx + w * 0.13, hy + h * 0.05, w * 0.06, h * 0.08);
    FillShaded(cr, Hex(0xE88898), hx + w * 0.07, hy - h * 0.03, w * 0.12, 1);
    cairo_move_to(cr, hx - w * 0.06, hy - h * 0.14);
    cairo_line_to(cr, hx - w * 0.02, hy - h * 0.32);
    cairo_line_to(cr, hx + w * 0.04, hy - h * 0.14);
    SetColour(cr, Hex(0xE88898));
    cairo_fill(cr);
  }
  // Eye.
  Ellipse(cr, hx + w * 0.04, hy - h * 0.05, 2, 2.2);
  SetColour(cr, Hex(0x101010));
  cairo_fill(cr);
  Ellipse(cr, hx + w * 0.045, hy - h * 0.07, 0.8, 0.8);
  SetColour(cr, Hex(0xFFFFFF));
  cairo_fill(cr);
  if (diamond) {  // carried on the back
    cairo_save(cr);
    // The stone has a fixed size of 14 by 13 pixels whatever the frame's size, and it does not
    // bob. It lies inside the outer save, so it is mirrored with the animal.
    cairo_translate(cr, w * 0.34, h * 0.06);
    cairo_move_to(cr, 3, 0);
    cairo_line_to(cr, 11, 0);
    cairo_line_to(cr, 14, 4);
    cairo_line_to(cr, 7, 13);
    cairo_line_to(cr, 0, 4);
    cairo_close_path(cr);
    FillShaded(cr, Hex(0x58B8FF), 0, 0, 14, 1);
    Sparkle(cr, 5, 3, 4, 1);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

// --- TNT ---------------------------------------------------------------------------

void Barrel(cairo_t* cr, double w, double h) {
  cairo_move_to(cr, w * 0.2, h * 0.12);
  // The sides bulge, but a Bezier curve does not reach its control points: halfway down, the edge
  // is at (0.2 + 3 * 0.1 + 3 * 0.1 + 0.2) / 8 = 0.125 of the width, not at 0.1.
  cairo_curve_to(cr, w * 0.1, h * 0.4, w * 0.1, h * 0.6, w * 0.2, h * 0.92);
  cairo_line_to(cr, w * 0.8, h * 0.92);
  cairo_curve_to(cr, w * 0.9, h * 0.6, w * 0.9, h * 0.4, w * 0.8, h * 0.12);
  cairo_close_path(cr);
  FillShaded(cr, Hex(0xC82018), 0, 0, w, 1.3);
  for (double y : {0.22, 0.8}) {
    cairo_rectangle(cr, w * 0.14, h * y, w * 0.72, h * 0.05);
    SetColour(cr, Hex(0x4A3020));
    cairo_fill(cr);
  }
  DrawText(cr, "TNT", w / 2, h * 0.52, h * 0.3, Hex(0xFFF0C0), TextAlign::kCentre, true, 1.5, Hex(0x601010));
}

void Tnt(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  // Any argument other than "broken", or an empty one, gives the whole barrel.
  if (f.entry.Arg(0) != "broken") {
    Barrel(cr, f.w, f.h);
    return;
  }
  // Splinters of the barrel, scattered and charred.
  std::mt19937 random(51);
  std::uniform_real_distribution<double> at(0.15, 0.85), turn(-1.2, 1.2);
  for (int i = 0; i < 7; ++i) {
    cairo_save(cr);
    cairo_translate(cr, f.w * at(random), f.h * at(random));
    cairo_rotate(cr, turn(random));
    cairo_move_to(cr, -f.w * 0.16, -2);
    cairo_line_to(cr, f.w * 0.14, -3);
    cairo_line_to(cr, f.w * 0.18, 2);
    cairo_line_to(cr, -f.w * 0.12, 3);
    cairo_close_path(cr);
    // Pieces 0, 3 and 6 are charred and the other four keep the barrel's red.
    SetColour(cr, i % 3 == 0 ? Hex(0x3A2A20) : Hex(0xB02018));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  Star(cr, f.w / 2, f.h / 2, f.w * 0.22, f.w * 0.1, 7);
  SetColour(cr, Hex(0xFFB020), 0.8);
  cairo_fill(cr);
}

// --- decorations -------------------------------------------------------------------

void Deco(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const std::string kind = f.entry.Arg(0);
  const double w = f.w, h = f.h;
  if (kind == "bone") {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, -0.5);
    RoundedRect(cr, -w * 0.3, -h * 0.07, w * 0.6, h * 0.14, 3);
    // The shaft and the four knobs go into one path, so the single FillShaded call treats the bone
    // as one object.
    for (int sx : {-1, 1}) {
      for (int sy : {-1, 1}) Ellipse(cr, sx * w * 0.32, sy * h * 0.08, w * 0.1, h * 0.1);
    }
    FillShaded(cr, Hex(0xF0E8D0), -w / 2, -h / 2, w, 1.2);
    cairo_restore(cr);
  } else if (kind == "can") {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, 0.35);
    cairo_rectangle(cr, -w * 0.22, -h * 0.3, w * 0.44, h * 0.6);
    FillShaded(cr, Hex(0x9A7050), -w / 2, -h / 2, w, 1.2);
    cairo_rectangle(cr, -w * 0.22, -h * 0.1, w * 0.44, h * 0.2);
    SetColour(cr, Hex(0x3070B0));
    cairo_fill(cr);
    Ellipse(cr, 0, -h * 0.3, w * 0.22, h * 0.06);
    SetColour(cr, Hex(0xC0A080));
    cairo_fill(cr);
    cairo_restore(cr);
  } else if (kind == "skull") {
    Ellipse(cr, w / 2, h * 0.42, w * 0.34, h * 0.32);
    FillShaded(cr, Hex(0xEDE6D6), 0, 0, w, 1.2);
    // The jaw starts at 0.62 of the height, above the cranium's lower end at 0.74, so the two
    // overlap without a gap.
    RoundedRect(cr, w * 0.32, h * 0.62, w * 0.36, h * 0.24, 3);
    FillShaded(cr, Hex(0xE0D8C6), 0, h * 0.4, w, 1.2);
    for (double x : {0.37, 0.63}) {
      Ellipse(cr, w * x, h * 0.45, w * 0.09, h * 0.1);
      SetColour(cr, Hex(0x302820));
      cairo_fill(cr);
    }
    // The tooth lines set no colour of their own: they use the dark one left by the eye sockets,
    // so this loop must stay after them.
    for (double x : {0.42, 0.5, 0.58}) {
      cairo_move_to(cr, w * x, h * 0.7);
      cairo_line_to(cr, w * x, h * 0.85);
    }
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  } else if (kind == "fossil") {
    Lump(cr, w / 2, h / 2, w * 0.46, h * 0.42, 64, 0.12);
    FillShaded(cr, Hex(0xB8A890), 0, 0, w, 1.2);
    SetColour(cr, Hex(0x5A4A38));
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, w * 0.2, h * 0.5);
    cairo_line_to(cr, w * 0.72, h * 0.5);
    // The ribs are 0.08 apart and stop before the spine's end at 0.72, where the tail forks.
    // Spine, ribs and fork share one stroke.
    for (double x = 0.3; x < 0.7; x += 0.08) {
      cairo_move_to(cr, w * x, h * 0.34);
      cairo_curve_to(cr, w * (x + 0.03), h * 0.45, w * (x + 0.03), h * 0.55, w * x, h * 0.66);
    }
    cairo_move_to(cr, w * 0.72, h * 0.5);
    cairo_line_to(cr, w * 0.84, h * 0.38);
    cairo_move_to(cr, w * 0.72, h * 0.5);
    cairo_line_to(cr, w * 0.84, h * 0.62);
    cairo_stroke(cr);
    // The eye is filled with the line colour set above.
    Ellipse(cr, w * 0.22, h * 0.46, 1.5, 1.5);
    cairo_fill(cr);
  } else if (kind == "vase") {
    cairo_move_to(cr, w * 0.38, h * 0.08);
    cairo_line_to(cr, w * 0.62, h * 0.08);
    // The two side curves mirror each other about the middle: 0.56 pairs with 0.44, 0.92 with
    // 0.08, 0.7 with 0.3. Move both or the vase leans.
    cairo_curve_to(cr, w * 0.56, h * 0.25, w * 0.92, h * 0.4, w * 0.7, h * 0.92);
    cairo_line_to(cr, w * 0.3, h * 0.92);
    cairo_curve_to(cr, w * 0.08, h * 0.4, w * 0.44, h * 0.25, w * 0.38, h * 0.08);
    cairo_close_path(cr);
    FillShaded(cr, Hex(0x3A78C0), 0, 0, w, 1.2);
    SetColour(cr, Hex(0xF0F0FF), 0.85);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, w * 0.27, h * 0.55);
    cairo_curve_to(cr, w * 0.4, h * 0.45, w * 0.6, h * 0.65, w * 0.73, h * 0.55);
    cairo_stroke(cr);
  } else if (kind == "watch") {
    Ellipse(cr, w / 2, h * 0.56, w * 0.36, h * 0.36);
    FillShaded(cr, Hex(0xE8B830), 0, h * 0.1, w, 1.2);
    // The face's radius of 0.28 inside the case's 0.36 leaves the gold rim; both hands start from
    // the common centre at 0.56.
    Ellipse(cr, w / 2, h * 0.56, w * 0.28, h * 0.28);
    SetColour(cr, Hex(0xFFF8E8));
    cairo_fill(cr);
    Ellipse(cr, w / 2, h * 0.12, w * 0.08, h * 0.07);
    SetColour(cr, Hex(0xC09020));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    SetColour(cr, Hex(0x303030));
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, w / 2, h * 0.56);
    cairo_line_to(cr, w / 2, h * 0.36);
    cairo_move_to(cr, w / 2, h * 0.56);
    cairo_line_to(cr, w * 0.64, h * 0.6);
    cairo_stroke(cr);
  }
}

// --- the flying saucer -------------------------------------------------------------

void Ufo(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  // The saucer fills its square: the hook hits it anywhere within 148 pixels of the centre.
  const double w = f.w, h = f.h, cx = w / 2, cy = h * 0.56;
  cairo_move_to(cr, cx - w * 0.2, cy + h * 0.12);
  cairo_line_to(cr, cx + w * 0.2, cy + h * 0.12);
  cairo_line_to(cr, cx + w * 0.36, h - 2);
  cairo_line_to(cr, cx - w * 0.36, h - 2);
  cairo_close_path(cr);
  // Alpha alternates between 0.3 and 0.4, so the beam flickers from frame to frame.
  SetColour(cr, Hex(0xB0FFA0), 0.3 + 0.1 * (f.frame % 2));
  cairo_fill(cr);
  // The glass dome with its pilot.
  Ellipse(cr, cx, cy - h * 0.16, w * 0.3, h * 0.3);
  // The inner circle sits up and left of the outer one, which moves the bright spot off the dome's
  // centre and makes the glass look round.
  cairo_pattern_t* glass = cairo_pattern_create_radial(cx - w * 0.1, cy - h * 0.32, 4, cx, cy - h * 0.16, w * 0.32);
  cairo_pattern_add_color_stop_rgba(glass, 0, 0.95, 1, 1, 0.95);
  cairo_pattern_add_color_stop_rgba(glass, 1, 0.35, 0.7, 0.9, 0.85);
  cairo_set_source(cr, glass);
  cairo_fill(cr);
  cairo_pattern_destroy(glass);
  Ellipse(cr, cx, cy - h * 0.14, w * 0.1, h * 0.11);
  FillShaded(cr, Hex(0x70D050), cx - w * 0.1, cy - h * 0.25, w * 0.2, 1.5);
  for (int s : {-1, 1}) {
    cairo_move_to(cr, cx + s * w * 0.04, cy - h * 0.24);
    cairo_line_to(cr, cx + s * w * 0.08, cy - h * 0.33);
    SetColour(cr, Hex(0x50A040));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Ellipse(cr, cx + s * w * 0.08, cy - h * 0.335, 5, 5);
    SetColour(cr, Hex(0xFF5050));
    cairo_fill(cr);
    Ellipse(cr, cx + s * w * 0.035, cy - h * 0.15, 5, 7);
    SetColour(cr, Hex(0x101010));
    cairo_fill(cr);
  }
  // The body and its rim.
  Ellipse(cr, cx, cy, w * 0.49, h * 0.17);
  FillShaded(cr, Hex(0xA8B0C0), 0, cy - h * 0.17, w, 2.5);
  Ellipse(cr, cx, cy + h * 0.05, w * 0.36, h * 0.06);
  SetColour(cr, Hex(0x505868));
  cairo_fill(cr);
  // Running lights, chasing round the rim.
  for (int i = 0; i < 9; ++i) {
    // Nine lights a tenth of the width apart, from 0.1 to 0.9, with number 4 in the centre.
    const double x = cx - w * 0.4 + i * w * 0.8 / 8;
    Ellipse(cr, x, cy - h * 0.01, w * 0.026, h * 0.026);
    // One light in four is lit. Frame 0 lights 0, 4 and 8 and frame 1 lights 3 and 7, so the
    // pattern runs left and repeats after four frames.
    SetColour(cr, (i + f.frame) % 4 == 0 ? Hex(0xFFF060) : Hex(0xE04040));
    cairo_fill(cr);
  }
}

// The centre at 0.6 with a height of 0.74 puts the stick's body between 0.23 and 0.97 of the
// frame, with the fuse above it.
void Stick(const ArtFrame& f) { DynamiteStick(f.cr, f.w / 2.0, f.h * 0.6, f.w - 2, f.h * 0.74, 0); }

void Coin(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  // One cycle is half a turn: full width at phase 0, edge on at 0.5, then wide again, so the loop
  // closes. The floor of 0.15 keeps a thin sliver when the cosine reaches 0.
  const double squeeze = std::fmax(0.15, std::fabs(std::cos(f.Phase() * kPi)));
  Ellipse(cr, f.w / 2.0, f.h / 2.0, (f.w / 2.0 - 1) * squeeze, f.h / 2.0 - 1);
  FillShaded(cr, Hex(0xF2C028), 0, 0, f.w, 1.2);
  // The inner ring and the sign show only while the coin is wider than half, that is before a
  // third and after two thirds of the cycle. With h 24 the sign's size falls from 14 to about 8
  // before it disappears.
  if (squeeze > 0.5) {
    Ellipse(cr, f.w / 2.0, f.h / 2.0, (f.w / 2.0 - 4) * squeeze, f.h / 2.0 - 4);
    SetColour(cr, Hex(0xB07810));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    DrawText(cr, "$", f.w / 2.0, f.h / 2.0, f.h * 0.5 * squeeze + 2, Hex(0xA06A10), TextAlign::kCentre);
  }
}

// Pairs each recipe name with its drawing function; a new picture type in this group needs a row
// here to be offered by FieldArt.
constexpr ArtRecipe kRecipes[] = {
    {"gold", Gold},   {"ingot", Ingot},   {"stone", Stone}, {"gem", Gem}, {"diamond", Diamond}, {"item", Item},
    {"bag", Bag},     {"animal", Animal}, {"tnt", Tnt},     {"deco", Deco}, {"ufo", Ufo},       {"stick", Stick},
    {"coin", Coin},
};

}  // namespace

std::span<const ArtRecipe> FieldArt() { return kRecipes; }
