// The backgrounds, the play area's frame, the rock pattern around it and the cursor.

#include <cmath>
#include <random>

#include "tools/make-assets/art.h"

namespace {

// Paints the large scenery with Cairo: the backgrounds, the timber border, the rock pattern and
// the animated cursor. Each function fills the context from back to front, and a table pairs it
// with its key. Scattered details come from random generators with fixed seeds, so a rebuild with
// the same library gives the same picture. Only the cursor depends on the frame.
constexpr double kPi = 3.14159265358979323846;
// The miners stand on the ground at this height of the 780 x 710 play area.
constexpr double kGround = 218;

// The colours of one background; night also decides whether Scene draws stars and a moon or a sun
// and clouds.
struct SceneLook {
  Rgb skyTop, skyBottom, grass, soilTop, soilBottom;
  bool night;
};

// Scene 1 is the dusk, 2 the night, and any other number falls back to the bright day.
SceneLook LookOf(int scene) {
  switch (scene) {
    case 1:
      return {Hex(0x40306A), Hex(0xF0905A), Hex(0x6A8A30), Hex(0x9A6030), Hex(0x4A2A18), false};
    case 2:
      return {Hex(0x060A20), Hex(0x26305A), Hex(0x2A4A30), Hex(0x4A4050), Hex(0x1A1420), true};
    default:
      return {Hex(0x58A8F0), Hex(0xCDEBFF), Hex(0x5AB030), Hex(0xB07A40), Hex(0x5A3418), false};
  }
}

// Layers the background from sky to grass. Hills and soil meet at kGround, and the grass strip is
// painted last to cover that seam.
void Scene(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const int scene = std::stoi(f.entry.Arg(0, "0"));
  const SceneLook look = LookOf(scene);
  const double w = f.w, h = f.h;
  cairo_rectangle(cr, 0, 0, w, kGround);
  FillVertical(cr, look.skyTop, look.skyBottom, 0, kGround);
  // The seed depends on the scene, so each has its own fixed scatter. All details draw from this
  // one sequence: an extra draw for a star or cloud also shifts every pebble after it.
  std::mt19937 random(100 + scene);
  std::uniform_real_distribution<double> x(0, w), y(0, 1);
  if (look.night) {
    for (int i = 0; i < 70; ++i) {
      Ellipse(cr, x(random), y(random) * (kGround - 30), 1, 1);
      SetColour(cr, Hex(0xFFFFFF), 0.5 + 0.5 * y(random));
      cairo_fill(cr);
    }
    Ellipse(cr, 660, 60, 26, 26);
    SetColour(cr, Hex(0xF4F0D0));
    cairo_fill(cr);
    // A second disc in the sky's top colour, shifted right and up, covers part of the moon and
    // leaves a crescent.
    Ellipse(cr, 672, 52, 24, 24);
    SetColour(cr, look.skyTop);
    cairo_fill(cr);
  } else {
    const double sunY = scene == 1 ? 170 : 62;
    Ellipse(cr, 660, sunY, 30, 30);
    SetColour(cr, scene == 1 ? Hex(0xFF7030) : Hex(0xFFE060));
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {  // clouds
      const double cx = 80 + i * 170 + 30 * y(random), cy = 50 + 40 * y(random);
      // The three puffs are filled as one path, so the translucent white doesn't build up where
      // they overlap.
      for (int k = 0; k < 3; ++k) Ellipse(cr, cx + k * 22, cy - (k == 1 ? 8 : 0), 22, 14);
      SetColour(cr, Hex(0xFFFFFF), scene == 1 ? 0.5 : 0.85);
      cairo_fill(cr);
    }
  }
  // Distant hills.
  cairo_move_to(cr, 0, kGround);
  // Nine points joined by straight lines; the sine keeps the ridge between 5 and 55 px above the
  // ground.
  for (int i = 0; i <= 8; ++i) cairo_line_to(cr, i * w / 8, kGround - 30 - 25 * std::sin(i * 1.3 + scene));
  cairo_line_to(cr, w, kGround);
  cairo_close_path(cr);
  SetColour(cr, Darker(look.grass, 0.3), 0.8);
  cairo_fill(cr);
  // The soil, darker with depth, with strata and pebbles.
  cairo_rectangle(cr, 0, kGround, w, h - kGround);
  FillVertical(cr, look.soilTop, look.soilBottom, kGround, h);
  for (int layer = 1; layer < 5; ++layer) {
    // Splits the soil into five equal bands. At a height of 710 each is 98.4 px deep, so the first
    // line waves around 316.4.
    const double ly = kGround + layer * (h - kGround) / 5;
    cairo_move_to(cr, 0, ly);
    for (int i = 1; i <= 12; ++i) cairo_line_to(cr, i * w / 12, ly + 8 * std::sin(i * 0.9 + layer));
    SetColour(cr, Darker(look.soilTop, 0.3 + 0.08 * layer), 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 160; ++i) {
    const double px = x(random), py = kGround + 12 + y(random) * (h - kGround - 12);
    Ellipse(cr, px, py, 2 + 3 * y(random), 1.5 + 2 * y(random));
    SetColour(cr, Mix(look.soilTop, Hex(0x303030), 0.3 + 0.4 * y(random)), 0.6);
    cairo_fill(cr);
  }
  // The grass edge the miners stand on.
  cairo_rectangle(cr, 0, kGround - 4, w, 10);
  FillVertical(cr, Lighter(look.grass, 0.2), Darker(look.grass, 0.25), kGround - 4, kGround + 6);
  // A blade every 7 px; the sine of its position varies the tip between 6 and 12 px above the
  // ground, uneven but repeatable.
  for (double gx = 2; gx < w; gx += 7) {
    cairo_move_to(cr, gx, kGround - 2);
    cairo_line_to(cr, gx + 2, kGround - 9 - 3 * std::sin(gx));
  }
  SetColour(cr, look.grass);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void Frame(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const double w = f.w, h = f.h;
  // A bevelled timber frame; the play area inside stays clear. Its top rail
  // is a thin lath: the seats' name labels stand 15 px below the area's top.
  const double side = 8, top = 4;
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_rectangle(cr, side, top, w - 2 * side, h - top - side);
  // Under the even-odd rule the area inside both rectangles counts as outside, so only the border
  // between them is filled. The winding rule is put back afterwards because it stays set on the
  // context for later fills.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetColour(cr, Hex(0x6A4020));
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
  SetColour(cr, Hex(0xC08850));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_rectangle(cr, side + 0.5, top + 0.5, w - 2 * side - 1, h - top - side - 1);
  SetColour(cr, Hex(0x3A2010));
  cairo_stroke(cr);
  for (double x : {side / 2, w - side / 2}) {
    // The upper nails sit 16 px down on the side rails, as the 4 px top rail is too thin for a
    // nail 6 px across.
    for (double y : {2 * side, h - side / 2}) {
      Ellipse(cr, x, y, 3, 3);
      SetColour(cr, Hex(0xD8C8A0));
      cairo_fill(cr);
    }
  }
}

// Heaps 1400 outlined stones over a dark ground, later ones covering earlier ones. Each is 10 to
// 34 px in half-width and 0.55 to 0.85 of that in half-height.
void Pattern(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  SetColour(cr, Hex(0x33302A));
  cairo_fill(cr);
  std::mt19937 random(1920);
  std::uniform_real_distribution<double> x(0, f.w), y(0, f.h), r(10, 34), tone(0, 1);
  for (int i = 0; i < 1400; ++i) {
    const double cx = x(random), cy = y(random), rx = r(random);
    Ellipse(cr, cx, cy, rx, rx * (0.55 + 0.3 * tone(random)));
    SetColour(cr, Mix(Hex(0x4A443A), Hex(0x6A5E4E), tone(random)));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x221F1A));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

void Cursor(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  // An arrow pointing up-left; its tip is the hot spot.
  cairo_move_to(cr, 3, 2);
  cairo_line_to(cr, 3, 24);
  cairo_line_to(cr, 9, 18);
  cairo_line_to(cr, 13, 28);
  cairo_line_to(cr, 17, 26);
  cairo_line_to(cr, 13, 17);
  cairo_line_to(cr, 21, 17);
  cairo_close_path(cr);
  FillShaded(cr, Hex(0xF6C830), 0, 0, 24, 1.5);
  const double a = f.Phase() * 2 * kPi;
  // The sparkle circles 2 px around a point near the tip, and its size switches between 3 on even
  // frames and 5 on odd ones.
  Sparkle(cr, 5 + 2 * std::cos(a), 6 + 2 * std::sin(a), 3 + 2 * (f.frame % 2), 1);
}

constexpr ArtRecipe kRecipes[] = {
    {"scene", Scene}, {"frame", Frame}, {"pattern", Pattern}, {"cursor", Cursor},
};

}  // namespace

std::span<const ArtRecipe> SceneArt() { return kRecipes; }
