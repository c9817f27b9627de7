/*
 * Works out where a sprite lands on the screen and how segments meet there. Nothing is kept
 * between calls except the radius of a rotated sprite, which is cached in the caller's transform.
 * Screen y grows downwards, so the point rotation flips it before turning and flips it back
 * afterwards.
 */
#include "engine/render/blitter_geometry.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159;  // the program's pi: the pixel truncations depend on it
constexpr double kEpsilon = 1e-7;

double RoundHalfAway(double v) { return v > 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5); }

int Sign(double v) {
  if (std::fabs(v) < kEpsilon) return 0;
  return v > 0 ? 1 : -1;
}

// p is collinear with segment a-b (its orientation value is 0) and lies between its ends.
bool Touches(int orientation, PointD p, PointD a, PointD b) {
  if (orientation != 0) return false;
  // The vectors from p to the two ends point opposite ways when p lies between them, giving a
  // negative dot product; at an end it is 0, which the tolerance admits.
  double dot = (a.x - p.x) * (b.x - p.x) + (a.y - p.y) * (b.y - p.y);
  return std::fabs(dot) < kEpsilon || dot <= 0;
}

}  // namespace

double AngleRadians(double degrees) { return degrees * kPi / 180; }

double RotatedRadius(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  // Integer halves: 10 x 5 gives 5 and 3, so sqrt(34) + 0.5 = 6.33 and a stored radius of 6.
  double a = (width + 1) / 2;
  double b = (height + 1) / 2;
  return std::sqrt(a * a + b * b) + 0.5;
}

platform::Rect RotatedBounds(EntityTransform& transform) {
  if (transform.angle != 0) {
    // A radius above 0 is reused as it stands, so a changed size counts here only after the radius
    // is reset.
    if (transform.radius <= 0) {
      transform.radius = static_cast<int>(RotatedRadius(transform.width, transform.height));
    }
    int r = transform.radius;
    return {transform.drawX - r, transform.drawY - r, transform.drawX + r, transform.drawY + r};
  }
  int left = transform.drawX - (transform.width + 1) / 2;
  int top = transform.drawY - (transform.height + 1) / 2;
  return {left, top, left + transform.width, top + transform.height};
}

platform::Rect ClipToRect(const PixelBuffer& target, const EntityTransform& transform) {
  platform::Rect clip;
  platform::IntersectRect(&clip, transform.clip, platform::Rect{0, 0, target.width, target.height});
  return clip;
}

PointD RotatePoint(double px, double py, double cx, double cy, double angle, int direction) {
  if (angle == 0) return {px, py};
  double theta = AngleRadians(angle);
  double c = std::cos(theta);
  double s = std::sin(theta);
  double dy = cy - py;  // upwards
  double dx = px - cx;
  double r;
  double t;
  if (direction == 1) {
    r = c * dy + s * dx;
    t = c * dx - s * dy;
  } else {
    r = c * dy - s * dx;
    t = c * dx + s * dy;
  }
  return {cx + RoundHalfAway(t), cy - RoundHalfAway(r)};
}

PointI RotatePointDir(int px, int py, int cx, int cy, double angle, int direction) {
  PointD p = RotatePoint(px, py, cx, cy, angle, direction);
  return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

int IntersectSegments(PointD a, PointD b, PointD c, PointD d, PointD* out) {
  double o1 = (c.y - a.y) * (b.x - a.x) - (b.y - a.y) * (c.x - a.x);
  double o2 = (d.y - a.y) * (b.x - a.x) - (d.x - a.x) * (b.y - a.y);
  double o3 = (a.y - c.y) * (d.x - c.x) - (d.y - c.y) * (a.x - c.x);
  double o4 = (b.y - c.y) * (d.x - c.x) - (b.x - c.x) * (d.y - c.y);
  int s1 = Sign(o1), s2 = Sign(o2), s3 = Sign(o3), s4 = Sign(o4);
  // The ends lie strictly on opposite sides, so o2 - o1 below cannot be 0. For (0,0)-(4,0) and
  // (1,-1)-(1,3), o1 = -4 and o2 = 12 give the point (1, 0).
  if (s1 * s2 < 0 && s3 * s4 < 0) {
    // The raw values, not their signs: the signs would always give the midpoint of c-d.
    if (out) *out = {(c.x * o2 - d.x * o1) / (o2 - o1), (c.y * o2 - d.y * o1) / (o2 - o1)};
    return 1;
  }
  if (Touches(s1, c, a, b) || Touches(s2, d, a, b) || Touches(s3, a, c, d) ||
      Touches(s4, b, c, d)) {
    return 2;
  }
  return 0;
}
