#pragma once
// Sprite geometry shared by the blitter, the screen layers and the hit test.
// Angles are degrees; a positive angle turns counter-clockwise on the screen.

#include "engine/core/entity_transform.h"
#include "engine/core/pixel_buffer.h"
#include "platform/rect.h"

struct PointD {
  double x = 0.0;
  double y = 0.0;
};

struct PointI {
  int x = 0;
  int y = 0;
};

// The angle in radians, with the program's own value of pi.
double AngleRadians(double degrees);

// Half the diagonal: sqrt(((w+1)/2)^2 + ((h+1)/2)^2) + 0.5 with integer halves,
// 0 when either side is not positive. Callers keep the integer part.
double RotatedRadius(int width, int height);

// The area a sprite may cover: the square of side 2 x radius about the draw
// position when rotated (storing the radius first when it is 0 or less), else
// the sprite's own rectangle.
platform::Rect RotatedBounds(EntityTransform& transform);

// The transform's clip rectangle (target coordinates) cut to the target.
platform::Rect ClipToRect(const PixelBuffer& target, const EntityTransform& transform);

// Turns (px, py) about (cx, cy); direction 1 counter-clockwise on the screen,
// 0 clockwise. The offsets are rounded half away from zero.
PointD RotatePoint(double px, double py, double cx, double cy, double angle, int direction);
PointI RotatePointDir(int px, int py, int cx, int cy, double angle, int direction);

// 1 when segments a-b and c-d cross (the crossing point goes to `out` when
// given), 2 when an end of one touches the other, else 0.
int IntersectSegments(PointD a, PointD b, PointD c, PointD d, PointD* out);
