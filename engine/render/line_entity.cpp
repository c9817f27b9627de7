/*
 * Builds lines as lists of blended points and paints such lists. DrawLine turns a segment into
 * points through AddPoint, which tracks their bounds, and then calls FitToPoints once so that the
 * entity's position and size cover them. DrawPointList works on the finished list alone and clips
 * each point.
 */
#include "engine/render/line_entity.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

namespace LineEntity {

// Gives nullptr for an entity of another type, which the functions below treat as nothing to do.
LinePointList* Data(const Entity& entity) {
  if (entity.GetType() != kEntityLine) return nullptr;
  return dynamic_cast<LinePointList*>(entity.GetKindData());
}

void Create(Entity& entity) {
  auto record = std::make_unique<EntityDrawRecord>();
  record->typeCode = kEntityLine;
  record->kindCode = kDrawKindLines;
  record->extra = 2;
  record->kindData = std::make_unique<LinePointList>();
  entity.SetDrawRecord(std::move(record));
}

int AddPoint(Entity& entity, int x, int y, int red, int green, int blue, double alpha) {
  LinePointList* list = Data(entity);
  if (list == nullptr) return 0;
  // The first point sets the bounds outright. Clear leaves the old minimum and maximum in place,
  // so they must not be merged with new points.
  if (list->points.empty()) {
    list->minX = list->maxX = x;
    list->minY = list->maxY = y;
  } else {
    list->minX = std::min(list->minX, x);
    list->maxX = std::max(list->maxX, x);
    list->minY = std::min(list->minY, y);
    list->maxY = std::max(list->maxY, y);
  }
  list->points.push_back(LinePoint{x, y, uint8_t(blue), uint8_t(green), uint8_t(red),
                                   uint8_t(static_cast<int>(alpha * 255))});
  list->boundsChanged = 1;
  return static_cast<int>(list->points.size());
}

void Clear(Entity& entity) {
  LinePointList* list = Data(entity);
  if (list == nullptr) return;
  list->points.clear();
  entity.SetSize(0, 0);
  entity.Refresh();
}

// Places the entity so that its left edge falls on minX: for 10 to 14 the centre is 10 + 7 / 2 =
// 13 and the width 6, and 13 - (6 + 1) / 2 gives 10 again.
void FitToPoints(Entity& entity) {
  LinePointList* list = Data(entity);
  if (list == nullptr || !list->boundsChanged || list->points.empty()) return;
  entity.MoveTo(list->minX + (list->maxX - list->minX + 3) / 2, list->minY + (list->maxY - list->minY + 3) / 2);
  entity.SetSize(list->maxX - list->minX + 2, list->maxY - list->minY + 2);
  entity.Refresh();
  list->boundsChanged = 0;
}

void DrawLine(Entity& entity, int x0, int y0, int x1, int y1, uint32_t colour, double alpha) {
  if (Data(entity) == nullptr) return;
  const int red = colour & 0xFF;
  const int green = (colour >> 8) & 0xFF;
  const int blue = (colour >> 16) & 0xFF;
  // Also takes the single point, for which major would be zero in the division below.
  if (x0 == x1 || y0 == y1) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
      for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) AddPoint(entity, x, y, red, green, blue, 1.0);
    }
  } else {
    const bool alongX = std::abs(y0 - y1) < std::abs(x0 - x1);
    // (major, minor) of both ends, the start having the smaller major coordinate.
    int ma0 = alongX ? x0 : y0, mi0 = alongX ? y0 : x0;
    int ma1 = alongX ? x1 : y1, mi1 = alongX ? y1 : x1;
    if (ma1 < ma0) {
      std::swap(ma0, ma1);
      std::swap(mi0, mi1);
    }
    const int major = ma1 - ma0;
    const double k = double(mi1 - mi0) / major;
    auto add = [&](int ma, double mi, double a) {
      const int minor = static_cast<int>(mi);  // toward zero
      if (alongX) {
        AddPoint(entity, ma, minor, red, green, blue, a);
      } else {
        AddPoint(entity, minor, ma, red, green, blue, a);
      }
    };
    // Each step along the major axis shares the alpha between two neighbouring points. From (0, 0)
    // to (4, 2), k is 0.5, so step 1 puts half the alpha on (1, 0) and half on (1, 1). For a
    // falling line modf returns a negative fraction, hence the flipped signs.
    for (int i = 0; i <= major; ++i) {
      double whole = 0.0;
      const double frac = std::modf(i * k, &whole);
      if (k > 0) {
        add(ma0 + i, mi0 + whole, (1 - frac) * alpha);
        add(ma0 + i, mi0 + whole + 1, frac * alpha);
      } else {
        add(ma0 + i, mi0 + whole, (1 + frac) * alpha);
        add(ma0 + i, mi0 + whole - 1, -frac * alpha);
      }
    }
  }
  FitToPoints(entity);
}

}  // namespace LineEntity

void DrawPointList(const PixelBuffer& target, int offsetX, int offsetY, const platform::Rect& area,
                   const LinePointList& list, double opacity) {
  const int k = static_cast<int>(opacity * 255);
  for (const LinePoint& p : list.points) {
    if (!platform::PtInRect(area, p.x, p.y)) continue;
    const int tx = p.x - offsetX;
    const int ty = p.y - offsetY;
    // The area can be larger than the target, so the pixel itself is checked as well before
    // writing.
    if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) continue;
    uint8_t* d = target.pixels + (size_t(ty) * target.width + tx) * 4;
    // Full opacity skips the scaling, since 255 * 255 >> 8 is 254 and would make solid points
    // slightly transparent.
    const int a = k == 255 ? p.alpha : (p.alpha * k) >> 8;
    const uint8_t src[3] = {p.blue, p.green, p.red};
    for (int c = 0; c < 3; ++c) {
      d[c] = (k == 255 && a == 255) ? src[c] : static_cast<uint8_t>((src[c] * a + (255 - a) * d[c]) >> 8);
    }
    d[3] = 255;
  }
}
