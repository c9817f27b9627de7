#pragma once
// The line entity: a list of coloured points in layer coordinates, filled by an
// anti-aliased line routine and drawn by the screen point by point.

#include <cstdint>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/pixel_buffer.h"
#include "platform/rect.h"

struct LinePoint {
  int x = 0;
  int y = 0;
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t alpha = 0;
};

class LinePointList : public EntityKindData {
 public:
  // Points grow in one buffer, so a long line costs no allocation per point.
  std::vector<LinePoint> points;
  int maxX = 0;
  int minX = 0;
  int maxY = 0;
  int minY = 0;
  int boundsChanged = 0;
};

namespace LineEntity {

void Create(Entity& entity);
LinePointList* Data(const Entity& entity);
// The new point count; 0 without kind data. Alpha is 0.0 to 1.0.
int AddPoint(Entity& entity, int x, int y, int red, int green, int blue, double alpha);
void Clear(Entity& entity);
void FitToPoints(Entity& entity);
void DrawLine(Entity& entity, int x0, int y0, int x1, int y1, uint32_t colour, double alpha);

}  // namespace LineEntity

// Blends the points that lie in `area` (layer coordinates, right and bottom
// excluded) into `target`; layer point (x, y) lands on target pixel
// (x - offsetX, y - offsetY).
void DrawPointList(const PixelBuffer& target, int offsetX, int offsetY, const platform::Rect& area,
                   const LinePointList& list, double opacity);
