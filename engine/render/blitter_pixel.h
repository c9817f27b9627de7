#pragma once
// Inside the blitter: how the workers read source pixels and write target
// pixels. Pixels travel as one uint32_t, B in the low byte and A in the top.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace blit {

inline uint32_t Load(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

inline void Store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

inline int AlphaOf(uint32_t pixel) { return static_cast<int>(pixel >> 24); }

// (s x a + d x (255 - a)) >> 8 for B, G and R at once; the result has alpha 0.
inline uint32_t MixColour(uint32_t s, uint32_t d, uint32_t a) {
  uint32_t ia = 255 - a;
  uint32_t rb = (((s & 0xFF00FF) * a + (d & 0xFF00FF) * ia) >> 8) & 0xFF00FF;
  uint32_t g = ((((s >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * ia) >> 8) & 0xFF;
  return rb | g << 8;
}

// A COLORREF (R in the low byte) as a B, G, R pixel.
inline uint32_t ColourRefToPixel(uint32_t c) {
  return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// A source region in its own coordinates: (0, 0) is its top-left pixel.
struct SourceRegion {
  const uint8_t* pixels = nullptr;  // the region's top-left pixel
  int stride = 0;                   // pixels per row of the buffer
  int width = 0;
  int height = 0;
  const uint8_t* palette = nullptr;  // 256 x R, G, B for palette pictures
  uint32_t colourKey = 256;          // a palette index; 256 keys nothing
  int minAlpha = 1;                  // pixels with a smaller alpha are not drawn
};

struct Source32 {
  static constexpr int kBytes = 4;
  const SourceRegion& r;
  const uint8_t* Row(int y) const { return r.pixels + static_cast<size_t>(y) * r.stride * kBytes; }
  bool Kept(const uint8_t* row, int x) const { return AlphaOf(Texel(row, x)) >= r.minAlpha; }
  uint32_t Texel(const uint8_t* row, int x) const { return Load(row + x * kBytes); }
};

inline uint32_t PaletteColour(const uint8_t* palette, unsigned index) {
  const uint8_t* p = palette + index * 3;
  return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

struct SourceIndexed {
  static constexpr int kBytes = 1;
  const SourceRegion& r;
  const uint8_t* Row(int y) const { return r.pixels + static_cast<size_t>(y) * r.stride; }
  bool Kept(const uint8_t* row, int x) const { return row[x] != r.colourKey; }
  uint32_t Texel(const uint8_t* row, int x) const {
    return PaletteColour(r.palette, row[x]) | 0xFF000000u;
  }
};

// Two bytes per pixel: palette index, then alpha.
struct SourceIndexedAlpha {
  static constexpr int kBytes = 2;
  const SourceRegion& r;
  const uint8_t* Row(int y) const { return r.pixels + static_cast<size_t>(y) * r.stride * kBytes; }
  bool Kept(const uint8_t* row, int x) const {
    return row[2 * x] != r.colourKey && row[2 * x + 1] >= r.minAlpha;
  }
  uint32_t Texel(const uint8_t* row, int x) const {
    return PaletteColour(r.palette, row[2 * x]) | uint32_t{row[2 * x + 1]} << 24;
  }
};

// Painters: what a kept source pixel does to its target pixel. k is the
// opacity factor: 0 to 254, or 256 for full opacity (a' = a).

// Alpha over the target; an empty target takes the colour and a'.
struct PaintOver {
  int k;
  void operator()(uint8_t* p, uint32_t s) const {
    uint32_t a = (static_cast<uint32_t>(AlphaOf(s)) * k) >> 8;
    uint32_t d = Load(p);
    if (AlphaOf(d) == 0) {
      Store(p, (s & 0xFFFFFF) | a << 24);
      return;
    }
    uint32_t da = d >> 24;
    Store(p, MixColour(s, d, a) | (da > a ? da : a) << 24);
  }
};

// Alpha over the back colour; the target becomes opaque.
struct PaintOverBack {
  int k;
  uint32_t back;  // B, G, R
  void operator()(uint8_t* p, uint32_t s) const {
    uint32_t a = (static_cast<uint32_t>(AlphaOf(s)) * k) >> 8;
    Store(p, MixColour(s, back, a) | 0xFF000000u);
  }
};

// Alpha over opaque target pixels only.
struct PaintOntoOpaque {
  int k;
  void operator()(uint8_t* p, uint32_t s) const {
    uint32_t d = Load(p);
    if (AlphaOf(d) != 255) return;
    uint32_t a = (static_cast<uint32_t>(AlphaOf(s)) * k) >> 8;
    Store(p, MixColour(s, d, a) | 0xFF000000u);
  }
};

struct PaintOntoOpaqueBack {
  int k;
  uint32_t back;
  void operator()(uint8_t* p, uint32_t s) const {
    if (AlphaOf(Load(p)) != 255) return;
    uint32_t a = (static_cast<uint32_t>(AlphaOf(s)) * k) >> 8;
    Store(p, MixColour(s, back, a) | 0xFF000000u);
  }
};

// Sources without alpha at full opacity: the pixel as it is.
struct PaintCopy {
  void operator()(uint8_t* p, uint32_t s) const { Store(p, s); }
};

// Sources without alpha at partial opacity: k over the target, opaque result.
struct PaintFade {
  int k;
  void operator()(uint8_t* p, uint32_t s) const {
    Store(p, MixColour(s, Load(p), k) | 0xFF000000u);
  }
};

struct PaintFadeBack {
  int k;
  uint32_t back;
  void operator()(uint8_t* p, uint32_t s) const { Store(p, MixColour(s, back, k) | 0xFF000000u); }
};

struct PaintInvert {
  void operator()(uint8_t* p, uint32_t) const { Store(p, ~Load(p) | 0xFF000000u); }
};

}  // namespace blit
