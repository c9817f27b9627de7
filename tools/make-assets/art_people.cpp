// The miners in their poses, the frozen miner, portraits and emoticons.

#include <cmath>

#include "tools/make-assets/art.h"

namespace {

// Draws the figures of the asset set with Cairo, one function for each kind of picture, and hands
// them out as a table that pairs a key with its function. A recipe reads its variant from the
// entry's arguments and its motion from the frame number or from Phase, turned into an angle. The
// miner takes the longest path: the arguments choose a Look and fill a Pose, Miner paints the body
// from both, and Winch is painted over it. The other recipes paint straight onto the context.
// Parts are laid back to front, so the order of the calls decides what covers what.
constexpr double kPi = 3.14159265358979323846;

// Colours and sex of a figure, shared by the full miner and the small portrait so that both match;
// the flag picks braid, fringe and cheeks over the moustache in Miner.
struct Look {
  Rgb shirt, overalls, helmet, hair;
  bool woman;
};

// Any name other than "woman" gives the man, so a misspelt argument draws him instead of failing.
Look LookOf(const std::string& who) {
  if (who == "woman") return {Hex(0xE85A8A), Hex(0x4A70C0), Hex(0xFF8CB0), Hex(0x5A3018), true};
  return {Hex(0xD84030), Hex(0x3A5AA8), Hex(0xF6C81E), Hex(0x3A2410), false};
}

struct Pose {
  double bob = 0;             // the whole body up (negative) or down
  // The hand positions have no default, so whoever builds a Pose must set all four before Miner
  // reads them. They are absolute and don't follow bob by themselves.
  double handLx, handLy;      // hands, in picture pixels
  double handRx, handRy;
  bool eyesClosed = false;
  int mouth = 0;              // 0 smile, 1 open grin, 2 frown, 3 o
  bool tears = false;
  double headDrop = 0;        // the head sinks (losing)
  double crank = 0;           // the winch crank's angle
};

// Strokes the same line twice: first 2 px wider in a darker shade, then in the real colour, which
// leaves a 1 px outline along each side. The path is built again because cairo_stroke clears it.
void Limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb c) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  SetColour(cr, Darker(c, 0.5));
  cairo_set_line_width(cr, width + 2);
  cairo_stroke(cr);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  SetColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// The crank angle is in radians and grows clockwise on screen, since y points down. The handle
// sits 12 px from the drum's centre; MinerArt repeats that radius to place the hands, so both must
// change together.
void Winch(cairo_t* cr, double crank) {
  // Two posts, the drum with its rope and the crank.
  for (double x : {kMinerDrumX - 13, kMinerDrumX + 13}) {
    cairo_rectangle(cr, x - 2.5, kMinerDrumY - 14, 5, 26);
    FillShaded(cr, Hex(0x8A5A2A), x - 2.5, kMinerDrumY - 14, 26, 0.8);
  }
  cairo_rectangle(cr, kMinerDrumX - 18, kMinerDrumY + 10, 36, 5);
  FillShaded(cr, Hex(0x6A4020), kMinerDrumX - 18, kMinerDrumY + 8, 36, 0.8);
  Ellipse(cr, kMinerDrumX, kMinerDrumY, 9, 9);
  FillShaded(cr, Hex(0xB08050), kMinerDrumX - 9, kMinerDrumY - 9, 18, 1);
  for (int i = -2; i <= 2; ++i) {  // the wound rope
    cairo_move_to(cr, kMinerDrumX - 8, kMinerDrumY + i * 3);
    cairo_line_to(cr, kMinerDrumX + 8, kMinerDrumY + i * 3 + 1);
  }
  SetColour(cr, Hex(0x5A4A30));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  const double hx = kMinerDrumX + 12 * std::cos(crank), hy = kMinerDrumY + 12 * std::sin(crank);
  Limb(cr, kMinerDrumX, kMinerDrumY, hx, hy, 2.5, Hex(0x909090));
  Ellipse(cr, hx, hy, 2.5, 2.5);
  SetColour(cr, Hex(0x303030));
  cairo_fill(cr);
}

// Paints one miner from back to front: legs, body, arms, head, helmet, face. Shoulders, body and
// head move with bob, while the hands go exactly where the pose puts them and the arms stretch to
// reach them.
void Miner(cairo_t* cr, const Look& look, const Pose& pose) {
  const double y = pose.bob;
  // The head stands over the picture's centre column, the body a pixel right of it.
  const double hipX = kMinerFigureX + 1, hipY = 76 + y;
  // Legs and boots.
  Limb(cr, hipX - 5, hipY, hipX - 6, 93, 7, look.overalls);
  Limb(cr, hipX + 5, hipY, hipX + 8, 93, 7, look.overalls);
  for (double x : {hipX - 8, hipX + 9}) {
    RoundedRect(cr, x - 6, 90, 12, 6, 2.5);
    FillShaded(cr, Hex(0x4A2A18), x - 6, 88, 12, 0.8);
  }
  // Body: shirt with overalls on top.
  RoundedRect(cr, hipX - 13, 48 + y, 26, 32, 7);
  FillShaded(cr, look.shirt, hipX - 13, 48 + y, 32, 1);
  RoundedRect(cr, hipX - 10, 60 + y, 20, 20, 4);
  FillShaded(cr, look.overalls, hipX - 10, 60 + y, 24, 1);
  for (double x : {hipX - 6, hipX + 6}) {
    Ellipse(cr, x, 62 + y, 1.6, 1.6);
    SetColour(cr, Hex(0xF0D040));
    cairo_fill(cr);
  }
  // Arms to the hands.
  const double shoulderY = 53 + y;
  Limb(cr, hipX - 10, shoulderY, pose.handLx, pose.handLy, 6, look.shirt);
  Limb(cr, hipX + 10, shoulderY, pose.handRx, pose.handRy, 6, look.shirt);
  for (auto [hx, hy] : {std::pair{pose.handLx, pose.handLy}, std::pair{pose.handRx, pose.handRy}}) {
    Ellipse(cr, hx, hy, 3.5, 3.5);
    FillShaded(cr, Hex(0xF6C8A0), hx - 3.5, hy - 3.5, 7, 0.8);
  }
  // Head.
  const double headX = hipX - 1, headY = 34 + y + pose.headDrop;
  if (look.woman) {  // a braid down the back
    // Drawn before the head, whose 13 px radius then hides the braid's start 9 px from the centre.
    cairo_move_to(cr, headX + 9, headY);
    cairo_curve_to(cr, headX + 20, headY + 8, headX + 14, headY + 20, headX + 19, headY + 28);
    SetColour(cr, look.hair);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
  }
  Ellipse(cr, headX, headY, 13, 13);
  FillShaded(cr, Hex(0xF6C8A0), headX - 13, headY - 13, 26, 1);
  // Helmet with a lamp.
  cairo_new_path(cr);
  // With y pointing down, the angles from pi to 2 pi run over the top, giving a dome; closing the
  // path adds its flat lower edge.
  cairo_arc(cr, headX, headY - 2, 14, kPi, 2 * kPi);
  cairo_close_path(cr);
  FillShaded(cr, look.helmet, headX - 14, headY - 16, 28, 1);
  RoundedRect(cr, headX - 17, headY - 3, 34, 4, 2);
  FillShaded(cr, Darker(look.helmet, 0.1), headX - 17, headY - 4, 34, 0.8);
  Ellipse(cr, headX - 5, headY - 10, 4, 3.5);
  SetColour(cr, Hex(0xFFF8C0));
  cairo_fill(cr);
  if (look.woman) {  // fringe and cheeks
    Ellipse(cr, headX + 6, headY + 1, 6, 3);
    SetColour(cr, look.hair);
    cairo_fill(cr);
  } else {  // a moustache
    Ellipse(cr, headX - 2, headY + 6, 5, 2);
    SetColour(cr, look.hair);
    cairo_fill(cr);
  }
  // Eyes, looking towards the winch.
  for (double dx : {-6.0, 1.0}) {
    if (pose.eyesClosed) {
      cairo_move_to(cr, headX + dx - 2, headY + 2);
      cairo_line_to(cr, headX + dx + 2, headY + 2);
      SetColour(cr, Hex(0x202020));
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    } else {
      Ellipse(cr, headX + dx, headY + 1.5, 1.8, 2.4);
      SetColour(cr, Hex(0x202020));
      cairo_fill(cr);
    }
  }
  if (look.woman) {
    for (double dx : {-9.0, 5.0}) {
      Ellipse(cr, headX + dx, headY + 5, 2.5, 1.5);
      SetColour(cr, Hex(0xFF8080), 0.6);
      cairo_fill(cr);
    }
  }
  // Mouth.
  SetColour(cr, Hex(0x802020));
  cairo_set_line_width(cr, 1.4);
  const double mx = headX - 2, my = headY + 9;
  switch (pose.mouth) {
    case 0:
      // An arc through the lower part of the circle curves up at the ends as a smile; the frown
      // further down uses the upper part, from 1.2 to 1.8 pi. Their centres are moved in opposite
      // directions to keep both mouths at about the same height.
      cairo_arc(cr, mx, my - 2, 3, 0.2 * kPi, 0.8 * kPi);
      cairo_stroke(cr);
      break;
    case 1:
      cairo_arc(cr, mx, my - 1, 4, 0, kPi);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case 2:
      cairo_arc(cr, mx, my + 2, 3, 1.2 * kPi, 1.8 * kPi);
      cairo_stroke(cr);
      break;
    // Takes 3 and any other number as the round mouth.
    default:
      Ellipse(cr, mx, my, 2, 2.5);
      cairo_fill(cr);
      break;
  }
  if (pose.tears) {
    for (double dx : {-6.0, 1.0}) {
      Ellipse(cr, headX + dx, headY + 7, 1.5, 2.5);
      SetColour(cr, Hex(0x60B0FF));
      cairo_fill(cr);
    }
  }
}

// Starts from a resting stance, left hand on the crank and right hand at the hip, and lets the
// named pose override parts of it. An unknown pose name therefore still gives a complete picture,
// standing still.
void MinerArt(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const Look look = LookOf(f.entry.Arg(0));
  const std::string pose = f.entry.Arg(1);
  const double t = f.Phase() * 2 * kPi;
  Pose p;
  // Pulling turns the crank twice while Phase goes from 0 to 1, so the loop closes on whole turns.
  // Other poses hold it at 0.6 radians, which puts the handle about 9.9 px right of the drum's
  // centre and 6.8 px below it.
  const double crank = pose == "pull" ? t * 2 : 0.6;
  const double crankX = kMinerDrumX + 12 * std::cos(crank), crankY = kMinerDrumY + 12 * std::sin(crank);
  const double hip = kMinerFigureX + 1;
  p.handLx = crankX;
  p.handLy = crankY;
  p.handRx = hip - 12;
  p.handRy = 70;
  p.crank = crank;
  if (pose == "breathe" || pose == "blink") {
    p.bob = std::sin(t) * 1.2;
    // The free hand rides with the body, while the left one stays on the resting crank, so only
    // its arm stretches.
    p.handRy = 70 + p.bob;
    p.eyesClosed = pose == "blink" && (f.frame == 2 || f.frame == 3);
  } else if (pose == "pull") {
    p.bob = std::sin(t * 2) * 1.5;
    p.handRx = crankX + 4;
    p.handRy = crankY + 2;
    p.mouth = 3;
  } else if (pose == "win") {
    // The absolute value keeps bob at or below zero, so the miner hops up twice per cycle and
    // doesn't sink under the resting height. At the top bob is -6 and the hands, which add it,
    // stand at 18 instead of 24.
    p.bob = -std::fabs(std::sin(t)) * 6;
    p.handLx = hip - 18;
    p.handLy = 24 + p.bob;
    p.handRx = hip + 18;
    p.handRy = 24 + p.bob;
    p.mouth = 1;
  } else if (pose == "lose") {
    p.bob = 2;
    p.handLx = hip - 12;
    p.handLy = 80;
    p.handRx = hip + 12;
    p.handRy = 80;
    p.mouth = 2;
    p.tears = f.frame % 2 == 0;
    // Adds to the bob of 2, so the head hangs 4 to 6 px below its resting place and nods slowly.
    p.headDrop = 3 + std::sin(t);
    p.eyesClosed = true;
  } else if (pose == "ready") {
    p.handRx = hip + 22;
    p.handRy = 34 + std::sin(t) * 6;  // waving
    p.mouth = 1;
  }
  // The winch comes second so that its handle lies over the hands gripping it. It must get the
  // same angle that placed them.
  Miner(cr, look, p);
  Winch(cr, p.crank);
}

// Paints only the ice, not a miner; the fill is translucent, so whatever lies beneath shows
// through.
void Frozen(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const double w = f.w, h = f.h;
  RoundedRect(cr, 4, 4, w - 8, h - 8, 10);
  cairo_pattern_t* ice = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgba(ice, 0, 0.85, 0.97, 1, 0.75);
  cairo_pattern_add_color_stop_rgba(ice, 1, 0.45, 0.75, 0.95, 0.6);
  cairo_set_source(cr, ice);
  // Keeps the rounded path after filling so that the white outline can be stroked along it.
  cairo_fill_preserve(cr);
  // Gives up this function's reference only; the context holds its own for as long as the pattern
  // is its source.
  cairo_pattern_destroy(ice);
  SetColour(cr, Hex(0xFFFFFF), 0.9);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  SetColour(cr, Hex(0xFFFFFF), 0.7);
  cairo_move_to(cr, w * 0.2, h * 0.15);
  cairo_line_to(cr, w * 0.1, h * 0.45);
  cairo_move_to(cr, w * 0.3, h * 0.12);
  cairo_line_to(cr, w * 0.22, h * 0.3);
  cairo_stroke(cr);
  // Places are fractions of the picture's size, one per frame and repeating after four: frame 5
  // takes the second, at 0.3 of the width and 0.7 of the height.
  const double spots[4][2] = {{0.75, 0.2}, {0.3, 0.7}, {0.8, 0.75}, {0.5, 0.35}};
  Sparkle(cr, w * spots[f.frame % 4][0], h * spots[f.frame % 4][1], 8, 1);
}

// Draws portrait n: odd numbers use the woman's look and even ones the man's, while 2 and 3 change
// some colours and add a detail. std::stoi throws if the argument doesn't start with a number.
void Portrait(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const int n = std::stoi(f.entry.Arg(0, "0"));
  // The portrait lists take teal as transparent in bitmaps; an icon carries
  // its own transparency.
  const std::string& name = f.entry.name;
  // The length is tested first because size() - 4 would wrap round for a shorter name. The
  // comparison is case-sensitive, so only a lower-case ending leaves the teal out.
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ico") != 0) {
    cairo_rectangle(cr, 0, 0, f.w, f.h);
    SetColour(cr, Hex(0x008080));
    cairo_fill(cr);
  }
  const Look look = LookOf(n % 2 ? "woman" : "man");
  cairo_save(cr);
  // Everything up to the restore is laid out on a 32 x 32 grid and stretched to the picture, line
  // widths included; a 64 px portrait doubles it all.
  cairo_scale(cr, f.w / 32.0, f.h / 32.0);
  Ellipse(cr, 16, 36, 14, 10);
  FillShaded(cr, n == 2 ? Hex(0x40A040) : look.shirt, 2, 26, 28, 0.8);
  Ellipse(cr, 16, 17, 9, 9.5);
  FillShaded(cr, Hex(0xF6C8A0), 7, 7, 18, 0.8);
  cairo_arc(cr, 16, 14, 10, kPi, 2 * kPi);
  cairo_close_path(cr);
  FillShaded(cr, n == 3 ? Hex(0x7A4020) : look.helmet, 6, 4, 20, 0.8);
  if (n == 2) {
    Ellipse(cr, 16, 24, 7, 4);
    SetColour(cr, Hex(0x6A4020));
    cairo_fill(cr);
  }
  if (n == 3) {
    Star(cr, 24, 8, 4, 1.5, 4);
    SetColour(cr, Hex(0xFF4080));
    cairo_fill(cr);
  }
  for (double x : {12.5, 19.5}) {
    Ellipse(cr, x, 18, 1.3, 1.6);
    SetColour(cr, Hex(0x202020));
    cairo_fill(cr);
  }
  cairo_arc(cr, 16, 20.5, 2.5, 0.2 * kPi, 0.8 * kPi);
  SetColour(cr, Hex(0x802020));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Draws one emoticon. Heart and gold are complete pictures and return early; the other kinds share
// a round face, then choose eyes, mouth and extras in turn. An unknown kind ends up as a yellow
// face with open eyes and a smile.
void Face(const ArtFrame& f) {
  cairo_t* cr = f.cr;
  const std::string kind = f.entry.Arg(0);
  const double w = f.w, h = f.h, cx = w / 2, cy = h / 2;
  const double t = f.Phase() * 2 * kPi;
  if (kind == "heart") {
    const double s = 1 + 0.12 * std::sin(t);
    cairo_save(cr);
    // Moving the origin to the middle before scaling makes the heart beat about its centre,
    // between 0.88 and 1.12 of its size.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, 0, 9);
    cairo_curve_to(cr, -16, -2, -8, -14, 0, -5);
    cairo_curve_to(cr, 8, -14, 16, -2, 0, 9);
    FillShaded(cr, Hex(0xF03050), -12, -12, 24, 1);
    cairo_restore(cr);
    return;
  }
  if (kind == "gold") {
    Ellipse(cr, cx, cy + 2, 12, 9);
    FillShaded(cr, Hex(0xE8B520), 2, 4, 26, 1);
    Sparkle(cr, cx - 5 + f.frame * 3, cy - 2, 5, 1);
    return;
  }
  const Rgb skin = kind == "monkey" ? Hex(0xC88040) : kind == "angry" ? Hex(0xFF7050) : Hex(0xFFD040);
  // Every face moves a little: the laughing one bounces.
  const double bounce = kind == "laugh" ? std::fabs(std::sin(t)) * -2 : std::sin(t) * 1.0;
  Ellipse(cr, cx, cy + bounce, 13, 13);
  FillShaded(cr, skin, cx - 13, cy - 13 + bounce, 26, 1);
  const double ey = cy - 3 + bounce;
  if (kind == "monkey") {
    Ellipse(cr, cx, cy + 3, 8, 6);
    SetColour(cr, Hex(0xF6D0A0));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy - 6, 11, 1.1 * kPi, 1.9 * kPi);  // the golden circlet
    SetColour(cr, Hex(0xF6D040));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  SetColour(cr, Hex(0x202020));
  if (kind == "cool") {
    RoundedRect(cr, cx - 10, ey - 3, 9, 5, 2);
    RoundedRect(cr, cx + 1, ey - 3, 9, 5, 2);
    cairo_fill(cr);
  } else if (kind == "laugh" || kind == "shy" || (kind == "smile" && f.frame == 2)) {
    // Arched lines stand for closed eyes; for the smile they appear in frame 2 alone, as a blink.
    // Each arc is stroked before the next begins, since cairo_arc would otherwise join them with a
    // line.
    for (int s : {-1, 1}) {
      cairo_arc(cr, cx + s * 5, ey + 1, 2.5, 1.1 * kPi, 1.9 * kPi);
      cairo_set_line_width(cr, 1.4);
      cairo_stroke(cr);
    }
  } else {
    const double r = kind == "wow" ? 2.6 : 1.8;
    for (int s : {-1, 1}) {
      Ellipse(cr, cx + s * 5, ey, r, r + 0.6);
      cairo_fill(cr);
    }
  }
  if (kind == "angry") {
    // The brows drop from 6 px above the eye line at the outer ends to 3 px at the inner ones,
    // which makes the scowl.
    cairo_move_to(cr, cx - 9, ey - 6);
    cairo_line_to(cr, cx - 2, ey - 3);
    cairo_move_to(cr, cx + 9, ey - 6);
    cairo_line_to(cr, cx + 2, ey - 3);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  const double my = cy + 5 + bounce;
  SetColour(cr, Hex(0x802020));
  cairo_set_line_width(cr, 1.4);
  if (kind == "laugh") {
    cairo_arc(cr, cx, my - 1, 5, 0, kPi);
    cairo_close_path(cr);
    cairo_fill(cr);
  } else if (kind == "cry" || kind == "angry") {
    cairo_arc(cr, cx, my + 3, 4, 1.15 * kPi, 1.85 * kPi);
    cairo_stroke(cr);
  } else if (kind == "wow") {
    Ellipse(cr, cx, my + 1, 2.5, 3.2);
    cairo_fill(cr);
  } else {
    cairo_arc(cr, cx, my - 2, 4.5, 0.2 * kPi, 0.8 * kPi);
    cairo_stroke(cr);
  }
  if (kind == "cry") {
    Ellipse(cr, cx - 6, ey + 4 + f.frame * 2, 1.6, 2.6);
    // The right tear runs two frames ahead of the left and wraps after four. In frame 0 they hang
    // 4 and 8 px below the eye line on the left and right, in frame 3 at 10 and 6.
    Ellipse(cr, cx + 6, ey + 4 + ((f.frame + 2) % 4) * 2, 1.6, 2.6);
    SetColour(cr, Hex(0x50A0FF));
    cairo_fill(cr);
  } else if (kind == "shy") {
    for (int s : {-1, 1}) Ellipse(cr, cx + s * 8, cy + 2, 3, 2);
    SetColour(cr, Hex(0xFF6060), 0.6 + 0.1 * f.frame);
    cairo_fill(cr);
  } else if (kind == "sweat") {
    Ellipse(cr, cx + 10, cy - 8 + f.frame, 2, 3);
    SetColour(cr, Hex(0x70C0FF));
    cairo_fill(cr);
  } else if (kind == "bye") {
    const double hx = cx + 11, hy = cy - 8 + std::sin(t) * 2;
    Ellipse(cr, hx, hy, 4, 4);
    FillShaded(cr, skin, hx - 4, hy - 4, 8, 0.8);
  }
}

// Pairs each key with its drawing function; a new kind of picture needs its line here to be handed
// out.
constexpr ArtRecipe kRecipes[] = {
    {"miner", MinerArt},
    {"frozen", Frozen},
    {"portrait", Portrait},
    {"face", Face},
};

}  // namespace

// The span only points at the table, which has static storage and so outlives every caller.
std::span<const ArtRecipe> PeopleArt() { return kRecipes; }
