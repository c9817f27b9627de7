#pragma once
// A colour gradient through any number of stops, built as bands of solid
// colour and painted band by band along one of four directions. The drawing
// goes through a small target, so the bands are tested without a window.

#include <cstdint>
#include <vector>

#include "client/text_helpers.h"
#include "platform/rect.h"

struct GradientBand {
  ColorRef color;
  int width;
  bool operator==(const GradientBand&) const = default;
};
using GradientBands = std::vector<GradientBand>;

class GradientTarget {
 public:
  virtual ~GradientTarget() = default;
  // Bits per pixel of the device (times its planes).
  virtual int BitsPerPixel() const = 0;
  virtual void FillSolid(const platform::Rect& rect, ColorRef color) = 0;
};

class GradientPainter {
 public:
  enum Direction { kLeftToRight = 0, kRightToLeft = 1, kTopToBottom = 2, kBottomToTop = 3 };
  // No limit on the steps of a segment.
  static constexpr int kNoStepLimit = 1 << 30;

  // The stops in order; each segment between two gets an equal share.
  void SetStops(std::vector<ColorRef> colors);
  void SetDirection(Direction direction) { direction_ = direction; }
  void SetLengthScale(float scale) { scale_ = scale; }

  // Fills the rectangle: the bands of [start, end) of the gradient (end -1:
  // the whole length) laid from `start`, the gradient starting at `phase`.
  void Draw(GradientTarget& target, const platform::Rect& rect, int start = 0, int end = -1,
            int phase = 0) const;

  // The bands of [start, end) of a gradient of length n that starts at
  // `phase` (brought into [0, n)) and wraps round.
  GradientBands BuildBands(int phase, int n, int start, int end, int limit) const;
  // The bands of [start, end) of the gradient from its first stop.
  GradientBands BuildLinearBands(int n, int start, int end, int limit) const;
  // The bands of [a, b) of the steps from colour `from` to `to` over n pixels.
  static void InterpolateSegment(GradientBands& out, ColorRef from, ColorRef to, int n, int a, int b,
                                 int limit);

 private:
  std::vector<ColorRef> stops_;
  std::vector<double> weights_;  // percent of the length, one per segment
  Direction direction_ = kLeftToRight;
  float scale_ = 1.0f;
};
