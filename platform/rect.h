#pragma once
// Rectangles with the Windows rules: right and bottom are exclusive.

#include <algorithm>

namespace platform {

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

inline bool IsRectEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

inline bool PtInRect(const Rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// No overlap gives the all-zero rectangle and false.
inline bool IntersectRect(Rect* out, const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (IsRectEmpty(r)) {
    *out = Rect{};
    return false;
  }
  *out = r;
  return true;
}

// Empty inputs are ignored; two empty inputs give the all-zero rectangle and false.
inline bool UnionRect(Rect* out, const Rect& a, const Rect& b) {
  bool ea = IsRectEmpty(a);
  bool eb = IsRectEmpty(b);
  if (ea && eb) {
    *out = Rect{};
    return false;
  }
  if (ea) {
    *out = b;
  } else if (eb) {
    *out = a;
  } else {
    *out = Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
  }
  return true;
}

inline void OffsetRect(Rect* r, int dx, int dy) {
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
}

inline void InflateRect(Rect* r, int dx, int dy) {
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
}

}  // namespace platform
