// Effects: explosions, sparkles, the gem effects, buffs, the rope cut, the
// bomb and the members' badge.

#include <cmath>
#include <random>

#include "tools/make-assets/art.h"
#include "tools/make-assets/art_shared.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The radius starts at a quarter of the half side and grows quickest at first because of the
// square root: at t 0.25 it has reached 0.25 + 0.75 * 0.5 = 0.625 of the half side. The outermost
// gradient stop has alpha 0, so the star's points dissolve instead of ending in a hard edge.
void Explosion(cairo_t* cr, double w, double h, double t) {
  // t from 0 to 1: a flash that grows into a fireball and fades to smoke.
  const double cx = w / 2, cy = h / 2, r = std::fmin(w, h) / 2 * (0.25 + 0.75 * std::sqrt(t));
  // Full strength up to t 0.6, then a straight fall to 0 at t 1; t 0.8 gives 0.5.
  const double fade = t < 0.6 ? 1.0 : 1.0 - (t - 0.6) / 0.4;
  cairo_pattern_t* fire = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(fire, 0, 1, 1, 0.85, fade);
  cairo_pattern_add_color_stop_rgba(fire, 0.35, 1, 0.8, 0.2, fade);
  cairo_pattern_add_color_stop_rgba(fire, 0.75, 0.9, 0.3, 0.05, fade * 0.9);
  cairo_pattern_add_color_stop_rgba(fire, 1, 0.3, 0.25, 0.25, 0);
  Star(cr, cx, cy, r, r * 0.7, 12, t);
  cairo_set_source(cr, fire);
  cairo_fill(cr);
  // The context keeps its own reference to its source, so this one must be released here or each
  // frame would leak a pattern.
  cairo_pattern_destroy(fire);
  // The fixed seed yields the same ten angles in each frame, so a spark moves outwards along one
  // ray instead of jumping about.
  std::mt19937 random(9);
  std::uniform_real_distribution<double> angle(0, 2 * kPi);
  for (int i = 0; i < 10; ++i) {  // flying sparks
    const double a = angle(random), d = r * (0.8 + 0.5 * t);
    Ellipse(cr, cx + d * std::cos(a), cy + d * std::sin(a), 2.5, 2.5);
    SetColour(cr, Hex(0xFFD040), fade);
    cairo_fill(cr);
  }
}

// The first argument picks the branch; a kind that matches none leaves the frame untouched.
void Effect(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const std::string kind = f.entry.Arg(0);
  // t runs from 0 towards 1; the last frame still shows the effect fading.
  const double w = f.w, h = f.h, t = f.Phase();
  if (kind == "explosion") {
    Explosion(cr, w, h, t);
  } else if (kind == "magic") {
    for (int i = 0; i < 6; ++i) {
      // Six sparkles 60 degrees apart spiral outwards, making half a turn over the run. With w 100
      // and t 0.5 they are 36 * 0.5 + 6 = 24 pixels from the centre.
      const double a = 2 * kPi * i / 6 + t * kPi, d = w * 0.36 * t + 6;
      Sparkle(cr, w / 2 + d * std::cos(a), h / 2 + d * std::sin(a), 7, 1 - t * 0.7);
    }
    Ellipse(cr, w / 2, h / 2, w * 0.4 * (1 - t) + 2, h * 0.4 * (1 - t) + 2);
    SetColour(cr, Hex(0xD070FF), 0.5 * (1 - t));
    cairo_fill(cr);
  } else if (kind == "slot") {
    Ellipse(cr, w / 2, h / 2, w * 0.45 * t + 4, h * 0.45 * t + 4);
    SetColour(cr, Hex(0xFFF0A0), 1 - t);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Sparkle(cr, w / 2, h / 2, w * 0.4 * (1 - t) + 3, 1);
  } else if (kind == "combo") {
    // These equal the red, green and fallback blue of GemColour in art_field.cpp; change them
    // together.
    const Rgb colours[3] = {Hex(0xE8203A), Hex(0x22C04A), Hex(0x40A0FF)};
    for (int i = 0; i < 3; ++i) {  // three gems move together
      // The outer two close in on the middle one: with w 100 the centres are 20, 50, 80 at t 0 and
      // 35, 50, 65 at t 0.5.
      const double x = w / 2 + (i - 1) * w * 0.3 * (1 - t);
      Ellipse(cr, x, h / 2, 10, 10);
      FillShaded(cr, colours[i], x - 10, h / 2 - 10, 20, 1);
    }
    // Drawn after the gems, so the star and its text cover them as they meet.
    if (t > 0.5) {
      Star(cr, w / 2, h / 2, h * 0.45 * t, h * 0.2 * t, 8);
      SetColour(cr, Hex(0xFFE060), 0.8);
      cairo_fill(cr);
      DrawText(cr, "BONUS", w / 2, h / 2, h * 0.28, Hex(0xFFFFFF), TextAlign::kCentre, true, 3, Hex(0xC04000));
    }
  }
}

void Buff(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  // Swings between 0 and 1, which takes the disc's alpha from 0.35 to 0.65 and back once per
  // cycle.
  const double pulse = 0.5 + 0.5 * std::sin(f.Phase() * 2 * kPi);
  Ellipse(cr, f.w / 2.0, f.h / 2.0, f.w / 2.0 - 1, f.h / 2.0 - 1);
  SetColour(cr, Hex(0xFFF0A0), 0.35 + 0.3 * pulse);
  cairo_fill(cr);
  cairo_save(cr);
  // DrawItem draws from the origin, so the origin moves first; margins of 0.12 on both sides leave
  // 0.76 for the item.
  cairo_translate(cr, f.w * 0.12, f.h * 0.12);
  DrawItem(cr, f.entry.Arg(0), f.w * 0.76, f.h * 0.76, f.frame);
  cairo_restore(cr);
}

void RopeCut(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  // The absolute value makes the blades open twice per cycle, to at most 0.5 radians, and close at
  // phases 0 and 0.5.
  const double w = f.w, h = f.h, open = 0.5 * std::fabs(std::sin(f.Phase() * 2 * kPi));
  // The rope, cut in the middle.
  SetColour(cr, Hex(0x6A5030));
  cairo_set_line_width(cr, 3);
  cairo_move_to(cr, w / 2, 0);
  cairo_line_to(cr, w / 2, h * 0.42);
  cairo_move_to(cr, w / 2, h * 0.58);
  cairo_line_to(cr, w / 2, h);
  cairo_stroke(cr);
  for (int side : {-1, 1}) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // The quarter turn carries the local point (-0.4w, 0) to (0, -0.4w), so the blades point up
    // and the handles hang below the pivot.
    cairo_rotate(cr, side * open + kPi / 2);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, -w * 0.4, side * 3);
    cairo_line_to(cr, 0, side * 4);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xE0E4E8));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x505860));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Ellipse(cr, w * 0.2, side * 5, 6, 6);
    SetColour(cr, Hex(0xE03030));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
}

void Bomb(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const double w = f.w, h = f.h;
  Ellipse(cr, w / 2, h * 0.58, w * 0.36, h * 0.36);
  FillShaded(cr, Hex(0x303440), 0, h * 0.2, w, 1);
  cairo_rectangle(cr, w * 0.44, h * 0.14, w * 0.12, h * 0.1);
  SetColour(cr, Hex(0x606670));
  cairo_fill(cr);
  cairo_move_to(cr, w / 2, h * 0.14);
  cairo_curve_to(cr, w * 0.55, h * 0.02, w * 0.7, h * 0.1, w * 0.74, h * 0.04);
  SetColour(cr, Hex(0x8A6A40));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The size steps through 4, 5.5 and 7 while the colour alternates, so a pairing of size and
  // colour returns after six frames.
  Star(cr, w * 0.74, h * 0.05, 4 + (f.frame % 3) * 1.5, 2, 6, f.frame);
  SetColour(cr, f.frame % 2 ? Hex(0xFFE040) : Hex(0xFF8020));
  cairo_fill(cr);
}

void Badge(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const double w = f.w, h = f.h;
  cairo_move_to(cr, w / 2, 1);
  cairo_line_to(cr, w - 3, h * 0.35);
  cairo_line_to(cr, w / 2, h - 1);
  cairo_line_to(cr, 3, h * 0.35);
  cairo_close_path(cr);
  FillShaded(cr, Hex(0xA040E0), 0, 0, w, 1);
  cairo_move_to(cr, 3, h * 0.35);
  cairo_line_to(cr, w - 3, h * 0.35);
  SetColour(cr, Hex(0xE0B0FF), 0.9);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // The glint's place per frame; the modulo keeps the index inside the table for longer
  // animations.
  const double spots[4][2] = {{0.35, 0.25}, {0.6, 0.4}, {0.45, 0.6}, {0.5, 0.3}};
  Sparkle(cr, w * spots[f.frame % 4][0], h * spots[f.frame % 4][1], 4, 1);
}

constexpr ArtRecipe kRecipes[] = {
    {"effect", Effect}, {"buff", Buff}, {"ropecut", RopeCut}, {"bomb", Bomb}, {"badge", Badge},
};

}  // namespace

// The table has static storage, so the returned span stays valid for the whole run.
std::span<const ArtRecipe> EffectArt() { return kRecipes; }
