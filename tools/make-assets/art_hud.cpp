// The hook, a seat's signs, digit strips, the HUD boards, buttons, the
// result board and the boss level's extras.

#include <cmath>
#include <string>
#include <vector>

#include "tools/make-assets/art.h"
#include "tools/make-assets/art_shared.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr Rgb kWood = Hex(0x9A6434);
constexpr Rgb kIron = Hex(0x8C949C);

// A glow filling the frame's ellipse, opaque-ish in the middle, clear at the rim.
void EllipseGlow(cairo_t* cr, double w, double h, Rgb inner, Rgb outer, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(glow, 0, inner.r, inner.g, inner.b, alpha);
  cairo_pattern_add_color_stop_rgba(glow, 0.6, outer.r, outer.g, outer.b, alpha * 0.55);
  cairo_pattern_add_color_stop_rgba(glow, 1, outer.r, outer.g, outer.b, 0);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  cairo_restore(cr);
}

// --- the hook: one claw of two, turning about the picture's centre (the tip) --------

void Hook(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const std::string state = f.entry.Arg(0);
  const int side = f.entry.Arg(1) == "left" ? -1 : 1;
  const double cx = f.w / 2.0, cy = f.h / 2.0;
  const Rgb metal = state == "frozen" ? Hex(0xA8D8F8) : kIron;
  // The ring and shank above the joint (drawn by the left claw only, so the two halves make one hook).
  if (side < 0) {
    cairo_rectangle(cr, cx - 2.5, cy - 12, 5, 12);
    FillShaded(cr, metal, cx - 3, cy - 12, 12, 0.8);
    Ellipse(cr, cx, cy - 14, 4, 4);
    SetColour(cr, Darker(metal, 0.3));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  // The claw: open swings outwards, holding curls in.
  const double spread = state == "hold" ? 0.35 : 1.0;
  cairo_move_to(cr, cx, cy);
  cairo_curve_to(cr, cx + side * 14 * spread + side * 4, cy + 2, cx + side * 15 * spread + side * 3, cy + 12,
                 cx + side * 6 * spread + side * 2, cy + 17);
  SetColour(cr, Darker(metal, 0.45));
  cairo_set_line_width(cr, 5.5);
  cairo_stroke(cr);
  cairo_move_to(cr, cx, cy);
  // The same curve again, thinner: 3.5 over 5.5 leaves a dark edge of one pixel on each side. Both
  // calls must keep equal numbers.
  cairo_curve_to(cr, cx + side * 14 * spread + side * 4, cy + 2, cx + side * 15 * spread + side * 3, cy + 12,
                 cx + side * 6 * spread + side * 2, cy + 17);
  SetColour(cr, metal);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  Ellipse(cr, cx, cy, 3.5, 3.5);
  FillShaded(cr, Darker(metal, 0.1), cx - 3.5, cy - 3.5, 7, 0.8);
  if (state == "frozen") {
    Ellipse(cr, cx + side * 6, cy + 6, 11, 12);
    SetColour(cr, Hex(0xD8F4FF), 0.45);
    cairo_fill(cr);
    // The glint moves 2 pixels down and outwards per frame without wrapping, so the animation's
    // length decides how far it travels.
    Sparkle(cr, cx + side * (3 + f.frame * 2), cy + 2 + f.frame * 2, 4, 0.9);
  }
}

// --- signs ---------------------------------------------------------------------------

void Sign(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  RoundedRect(cr, 1, 1, f.w - 2, f.h - 2, 8);
  FillShaded(cr, Hex(0x30B040), 0, 0, f.w, 1.5);
  DrawText(cr, f.entry.Arg(0), f.w / 2.0, f.h / 2.0, f.h * 0.62, Hex(0xFFFFFF), TextAlign::kCentre, true, 2,
           Hex(0x106010));
}

void Arrow(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const double w = f.w, h = f.h;
  cairo_move_to(cr, w * 0.3, 1);
  cairo_line_to(cr, w * 0.7, 1);
  cairo_line_to(cr, w * 0.7, h * 0.5);
  cairo_line_to(cr, w - 1, h * 0.5);
  cairo_line_to(cr, w / 2, h - 1);
  cairo_line_to(cr, 1, h * 0.5);
  cairo_line_to(cr, w * 0.3, h * 0.5);
  cairo_close_path(cr);
  FillShaded(cr, Hex(0x40E040), 0, 0, h, 1.5);
}

// Serves GemFrame, Digits and Glyph; a name not listed gives plain white.
Rgb NamedColour(const std::string& name) {
  if (name == "red") return Hex(0xE83040);
  if (name == "yellow") return Hex(0xF6D020);
  if (name == "green") return Hex(0x30D050);
  if (name == "purple") return Hex(0xB050F0);
  if (name == "white") return Hex(0xF0F4F8);
  if (name == "orange") return Hex(0xFF9020);
  if (name == "gold") return Hex(0xFFD040);
  if (name == "cyan") return Hex(0x40E0F0);
  return Hex(0xFFFFFF);
}

void GemFrame(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const Rgb c = NamedColour(f.entry.Arg(0));
  // The inset of 1.5 is half the line width, so the border's outer edge just touches the frame and
  // is not cut.
  RoundedRect(cr, 1.5, 1.5, f.w - 3, f.h - 3, 10);
  SetColour(cr, Hex(0x000000), 0.35);
  cairo_fill_preserve(cr);
  SetColour(cr, c);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  for (int i = -1; i <= 1; ++i) {  // the three slots, 35 pixels apart
    // The outer slots reach 35 + 13 pixels from the centre before their line width, so the frame
    // has to be close to 100 wide.
    Ellipse(cr, f.w / 2.0 + 35 * i, f.h / 2.0, 13, 13);
    SetColour(cr, Lighter(c, 0.5), 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

// --- digits --------------------------------------------------------------------------

// One glyph centred in its cell, as large as the cell's height allows without
// spilling into the next cell.
void DigitCell(cairo_t* cr, const std::string& text, double x, double w, double h, Rgb c) {
  const double outline = std::fmax(1.2, h / 10);
  double size = h * 1.05;
  // The width is measured on "0" whatever the text is, so all digits and signs in cells of one
  // size come out equally large. If the zero measures 12 with h 20, the outline of 2 makes it 14;
  // a cell of 11 then shrinks the size from 21 to 21 * 10 / 14 = 15.
  const double width = TextWidth(cr, "0", size) + outline;
  if (width > w - 1) size *= (w - 1) / width;
  DrawText(cr, text, x + w / 2, h / 2, size, c, TextAlign::kCentre, true, outline, Darker(c, 0.75));
}

void Digits(const ArtFrame& f) {
  const Rgb c = NamedColour(f.entry.Arg(0));
  // Digit d starts at d times a tenth of the width: in a strip of 120, the 7 starts at 84. A width
  // that is a multiple of 10 keeps the cells on whole pixels.
  const double cell = f.w / 10.0;
  for (int d = 0; d < 10; ++d) DigitCell(f.cr, std::to_string(d), d * cell, cell, f.h, c);
}

void Glyph(const ArtFrame& f) {
  const std::string kind = f.entry.Arg(0);
  // Every kind other than minus and plus becomes the "x".
  const std::string text = kind == "minus" ? "-" : kind == "plus" ? "+" : "x";
  DigitCell(f.cr, text, 0, f.w, f.h, NamedColour("gold"));
}

// --- the HUD -------------------------------------------------------------------------

// A rounded plate with its text; on a plate taller than wide (a tab beside
// what it names) the characters stand one under another.
void Label(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  // A square plate counts as lying, since only a strictly taller one stacks its characters.
  const bool upright = f.h > f.w;
  const double across = upright ? f.w : f.h;
  RoundedRect(cr, 1, 1, f.w - 2, f.h - 2, across / 2.0 - 1);
  FillShaded(cr, Hex(0x7A3A10), 0, 0, f.w, 1.5);
  const std::string& text = f.entry.Arg(0);
  if (!upright) {
    DrawText(cr, text, f.w / 2.0, f.h / 2.0, f.h * 0.62, Hex(0xFFE080), TextAlign::kCentre, true, 2, Hex(0x3A1A00));
    return;
  }
  std::vector<std::string> characters;
  // Splits the text into UTF-8 characters: bytes of the form 10xxxxxx continue the one before. For
  // the bytes C3 A9 61, n grows to 2 and then stops at 61. Starting n at 1 guarantees progress
  // even on a stray continuation byte.
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    characters.push_back(text.substr(i, n));
    i += n;
  }
  // Each character gets an equal share of the height: three on a plate of 90 are centred at 15, 45
  // and 75. The size follows the width alone, so a long text on a short plate would overlap. An
  // empty text runs no loop and leaves a bare plate.
  const double size = f.w * 0.7, pitch = f.h / double(characters.size());
  for (size_t i = 0; i < characters.size(); ++i) {
    DrawText(cr, characters[i], f.w / 2.0, pitch * (i + 0.5), size, Hex(0xFFE080), TextAlign::kCentre, true, 2,
             Hex(0x3A1A00));
  }
}

void Halo(const ArtFrame& f) {
  EllipseGlow(f.cr, f.w, f.h, Hex(0xFFF080), Hex(0xFFA020), 0.85);
}

void Clock(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  // The panel the round clock's digits stand on (the picture lies under
  // them, its centre 17 px left of theirs), and a ticking clock left of it.
  RoundedRect(cr, kClockFaceWidth, 5, f.w - kClockFaceWidth - 2, f.h - 10, 8);
  SetColour(cr, Hex(0x3A2410), 0.75);
  cairo_fill_preserve(cr);
  SetColour(cr, Hex(0xC08850));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  const double cx = kClockFaceWidth / 2.0, cy = f.h / 2.0 + 1, r = kClockFaceWidth / 2.0 - 3;
  // The bells go first so that the clock's body covers their lower parts.
  for (int s : {-1, 1}) {  // bells
    Ellipse(cr, cx + s * r * 0.7, cy - r * 0.85, 5, 4);
    FillShaded(cr, Hex(0xE04030), cx - r, cy - r - 5, 2 * r, 1);
  }
  Ellipse(cr, cx, cy, r, r);
  FillShaded(cr, Hex(0xE04030), cx - r, cy - r, 2 * r, 1);
  Ellipse(cr, cx, cy, r - 3, r - 3);
  SetColour(cr, Hex(0xFFFBEA));
  cairo_fill(cr);
  const double a = f.Phase() * 2 * kPi;
  SetColour(cr, Hex(0x303030));
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, cx, cy);
  // Sine for x and minus cosine for y measure the angle clockwise from twelve, so phase 0.25
  // points right. The shorter hand stays at three o'clock.
  cairo_line_to(cr, cx + (r - 6) * std::sin(a), cy - (r - 6) * std::cos(a));
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + (r - 9) * 0.7, cy);
  cairo_stroke(cr);
}

void Plank(cairo_t* cr, double w, double h) {
  RoundedRect(cr, 1, 1, w - 2, h - 2, 6);
  FillShaded(cr, kWood, 0, 0, w, 1.5);
  for (double y : {h * 0.35, h * 0.68}) {
    cairo_move_to(cr, 8, y);
    cairo_line_to(cr, w - 8, y + 1);
  }
  SetColour(cr, Darker(kWood, 0.3), 0.5);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  for (double x : {6.0, w - 6}) {
    Ellipse(cr, x, h / 2, 2, 2);
    SetColour(cr, Hex(0xD0C0A0));
    cairo_fill(cr);
  }
}

void Board(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  Plank(cr, f.w, f.h);
  // The label on the left; the game prints its number in the middle.
  DrawText(cr, f.entry.Arg(0), 12, f.h / 2.0, f.h * 0.55, Hex(0xFFE8A0), TextAlign::kLeft, true, 2, Hex(0x3A1A00));
  // The second text is optional; when present it is centred 20 pixels from the right edge.
  if (!f.entry.Arg(1).empty()) {
    DrawText(cr, f.entry.Arg(1), f.w - 20, f.h / 2.0, f.h * 0.55, Hex(0xFFE8A0), TextAlign::kCentre, true, 2,
             Hex(0x3A1A00));
  }
}

void Countdown(const ArtFrame& f) {
  static const char* const kTexts[] = {"5", "4", "3", "2", "1", "GO!"};
  const std::string text = kTexts[f.frame % 6];
  const Rgb c = f.frame == 5 ? Hex(0x40E040) : Hex(0xFFD020);
  // "GO!" is the only text longer than one character and gets half the size of the digits to fit
  // the width: 45 against 90 in a frame 100 high.
  DrawText(f.cr, text, f.w / 2.0, f.h / 2.0, text.size() > 1 ? f.h * 0.45 : f.h * 0.9, c, TextAlign::kCentre, true,
           6, Darker(c, 0.7));
}

void ResultBox(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const double w = f.w, h = f.h;
  // A dark board: the game writes its rows in red and light yellow-green, and
  // the win or lose banner sits over the top edge.
  RoundedRect(cr, 3, 3, w - 6, h - 6, 22);
  FillShaded(cr, Hex(0x8A5A30), 0, 0, w * 1.4, 4);
  RoundedRect(cr, 20, 20, w - 40, h - 40, 14);
  FillVertical(cr, Hex(0x3A2414), Hex(0x22140A), 20, h - 20);
  // Column heads over the rows that the game writes from y 185 on.
  const double heads[3] = {130, 255, 365};
  for (int i = 0; i < 3; ++i) {
    DrawText(cr, f.entry.Arg(i), heads[i] + 20, 150, 20, Hex(0xF0D8A0), TextAlign::kCentre, true);
  }
  SetColour(cr, Hex(0x8A6A48), 0.7);
  cairo_set_line_width(cr, 1);
  // The lines end right of the last column: the restart button stands on
  // the board's right part, 192 px right of its centre.
  for (int row = 0; row < 4; ++row) {
    cairo_move_to(cr, 60, 166 + row * 40);
    cairo_line_to(cr, heads[2] + 50, 166 + row * 40);
  }
  cairo_stroke(cr);
}

// Four frames, one under another: normal, hover, pressed, disabled.
void ButtonFace(cairo_t* cr, double w, double h, int frame, Rgb base) {
  const Rgb c = frame == 1 ? Lighter(base, 0.25) : frame == 2 ? Darker(base, 0.2) : frame == 3 ? Hex(0x9A9A9A) : base;
  // Pressed moves the top left corner by one pixel and shrinks the size by the same, so the right
  // and bottom edges stay put and nothing leaves the frame.
  const double shift = frame == 2 ? 1 : 0;
  RoundedRect(cr, 1 + shift, 1 + shift, w - 2 - shift, h - 2 - shift, h / 3);
  FillShaded(cr, c, 0, 0, w, 1.5);
  if (frame == 1) {
    RoundedRect(cr, 2, 2, w - 4, h - 4, h / 3);
    SetColour(cr, Hex(0xFFFFFF), 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

void Button(const ArtFrame& f) {
  ButtonFace(f.cr, f.w, f.h, f.frame, Hex(0xF09A20));
  // Must match the shift in ButtonFace, or the caption would slide on the pressed face.
  const double shift = f.frame == 2 ? 1 : 0;
  DrawText(f.cr, f.entry.Arg(0), f.w / 2.0 + shift, f.h / 2.0 + shift, f.h * 0.5,
           f.frame == 3 ? Hex(0xD8D8D8) : Hex(0xFFFFFF), TextAlign::kCentre, true, 2,
           f.frame == 3 ? Hex(0x707070) : Hex(0x7A3A00));
}

void Banner(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  // Anything but "win" gets the blue losing colours and no sparkles.
  const bool win = f.entry.Arg(0) == "win";
  const Rgb c = win ? Hex(0xE03020) : Hex(0x5070A0);
  cairo_move_to(cr, 2, f.h * 0.2);
  cairo_line_to(cr, f.w - 2, f.h * 0.2);
  cairo_line_to(cr, f.w - 18, f.h * 0.5);
  cairo_line_to(cr, f.w - 2, f.h * 0.8);
  cairo_line_to(cr, 2, f.h * 0.8);
  cairo_line_to(cr, 18, f.h * 0.5);
  cairo_close_path(cr);
  FillShaded(cr, c, 0, 0, f.w, 2);
  DrawText(cr, f.entry.Arg(1), f.w / 2.0, f.h / 2.0, f.h * 0.5, win ? Hex(0xFFE040) : Hex(0xE0E8F0),
           TextAlign::kCentre, true, 3, Darker(c, 0.6));
  if (win) {
    Sparkle(cr, 30, f.h * 0.2, 9, 1);
    Sparkle(cr, f.w - 30, f.h * 0.8, 9, 1);
  }
}

void HitRate(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  RoundedRect(cr, 1, 1, f.w - 2, f.h - 2, 10);
  SetColour(cr, Hex(0x1A2430), 0.8);
  cairo_fill_preserve(cr);
  SetColour(cr, Hex(0xF0C040));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    // Three lines at y 17, 44 and 71, in fixed pixels, so the box needs a height of at least about
    // 80.
    DrawText(cr, f.entry.Arg(i), 10, 17 + i * 27, 14, Hex(0xF0E0B0), TextAlign::kLeft, true);
  }
}

void Crown(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const double w = f.w, h = f.h;
  cairo_move_to(cr, 3, h - 4);
  cairo_line_to(cr, 2, h * 0.3);
  cairo_line_to(cr, w * 0.3, h * 0.6);
  cairo_line_to(cr, w / 2, 2);
  cairo_line_to(cr, w * 0.7, h * 0.6);
  cairo_line_to(cr, w - 2, h * 0.3);
  cairo_line_to(cr, w - 3, h - 4);
  cairo_close_path(cr);
  FillShaded(cr, Hex(0xF6C820), 0, 0, w, 1.2);
  for (double x : {0.25, 0.5, 0.75}) {
    Ellipse(cr, w * x, h * 0.78, 2.5, 2.5);
    // The exact comparison works because x is the literal 0.5 from the list, not a computed value.
    SetColour(cr, x == 0.5 ? Hex(0xE02030) : Hex(0x3070E0));
    cairo_fill(cr);
  }
}

void TipBox(const ArtFrame& f) {
  RoundedRect(f.cr, 1, 1, f.w - 2, f.h - 2, 8);
  SetColour(f.cr, Hex(0xFFF8D8), 0.95);
  cairo_fill_preserve(f.cr);
  SetColour(f.cr, Hex(0xA07030));
  cairo_set_line_width(f.cr, 1.5);
  cairo_stroke(f.cr);
}

void Waiting(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  // The text fills the first 248 pixels; the scene shows the dots one by one
  // by cropping at 260, 272, 284 and 295.
  RoundedRect(cr, 0, 0, 250, f.h, f.h / 2.0);
  SetColour(cr, Hex(0x000000), 0.55);
  cairo_fill(cr);
  DrawText(cr, f.entry.Arg(0), 125, f.h / 2.0, 17, Hex(0xFFF0B0), TextAlign::kCentre, true, 2, Hex(0x402000));
  for (int i = 0; i < 4; ++i) {
    // Centres at 255, 267, 279 and 291 with radius 3.5 end at 258.5, 270.5, 282.5 and 294.5, each
    // just before its crop, while the next dot starts after it. Changing the spacing means
    // changing the crops too.
    Ellipse(cr, 255 + i * 12, f.h / 2.0 + 6, 3.5, 3.5);
    SetColour(cr, Hex(0xFFE060));
    cairo_fill(cr);
  }
}

// --- the boss level ------------------------------------------------------------------

void UfoBase(const ArtFrame& f) {
  EllipseGlow(f.cr, f.w, f.h, Hex(0xB0FFA0), Hex(0x30C050), 0.8);
}

void Lid(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  // Must be 1 or more, because (n - 1) % 3 is negative for 0. Numbers 1 to 3 put the hatch at
  // 0.24, 0.5 and 0.76 of the width.
  const int n = std::stoi(f.entry.Arg(0, "1"));
  const Rgb colours[3] = {Hex(0xE05050), Hex(0x50A0E0), Hex(0xE0C040)};
  const Rgb c = colours[(n - 1) % 3];
  // Drawn over the saucer at its centre: hatches 1-3 sit left, middle and
  // right on the underside of its body.
  const double x = f.w * (0.5 + 0.26 * (n - 2)), y = f.h * 0.64;
  Ellipse(cr, x, y, f.w * 0.1, f.h * 0.045);
  FillShaded(cr, c, x - f.w * 0.1, y - f.h * 0.045, f.w * 0.2, 1.5);
  // Brightens from 0.3 to 1 and back once per cycle, so the lamp is never fully dark.
  const double blink = 0.3 + 0.7 * std::fabs(std::sin(f.Phase() * kPi));
  Ellipse(cr, x, y - f.h * 0.005, f.w * 0.03, f.h * 0.015);
  SetColour(cr, Hex(0xFFFFC0), blink);
  cairo_fill(cr);
}

void Credits(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  RoundedRect(cr, 2, 2, f.w - 4, f.h - 4, 18);
  FillVertical(cr, Hex(0x2A1A40), Hex(0x502A60), 2, f.h - 2);
  DrawText(cr, "HOOKGAME", f.w / 2.0, f.h * 0.4, 34, Hex(0xFFD040), TextAlign::kCentre, true, 3, Hex(0x603000));
  DrawText(cr, f.entry.Arg(0), f.w / 2.0, f.h * 0.75, 18, Hex(0xE0D0FF), TextAlign::kCentre, true);
  // The sparkles zigzag in fixed pixels, at x 30 to 290 and y 20 or 100, so they suit a picture
  // about 320 by 120.
  for (int i = 0; i < 5; ++i) Sparkle(cr, 30 + i * 65, 20 + (i % 2) * 80, 6, 0.9);
}

constexpr ArtRecipe kRecipes[] = {
    {"hook", Hook},           {"sign", Sign},         {"arrow", Arrow},     {"gemframe", GemFrame},
    {"digits", Digits},       {"glyph", Glyph},       {"label", Label},     {"halo", Halo},
    {"clock", Clock},         {"board", Board},       {"countdown", Countdown}, {"resultbox", ResultBox},
    {"button", Button},       {"banner", Banner},     {"hitrate", HitRate}, {"crown", Crown},
    {"tipbox", TipBox},       {"waiting", Waiting},   {"ufobase", UfoBase}, {"lid", Lid},
    {"credits", Credits},
};

}  // namespace

std::span<const ArtRecipe> HudArt() { return kRecipes; }

// Gives other source files access to ButtonFace, which the unnamed namespace hides, so their
// buttons share its four states with their own base colour.
void DrawButtonFace(cairo_t* cr, double w, double h, int frame, Rgb base) { ButtonFace(cr, w, h, frame, base); }
