/*
 * Turns colour stops into a list of solid bands and paints them. Draw asks BuildBands for the
 * visible range; without a phase that goes straight to BuildLinearBands, which calls
 * InterpolateSegment for the stretch between two stops. With a phase the whole gradient is built,
 * rotated and then cut. A band stores only its width, so its position is the sum of the widths
 * before it and the order of the list matters.
 */
#include "client/gradient_painter.h"

#include <algorithm>
#include <cstdlib>

namespace {

int Channel(ColorRef c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// Cuts a band list of length n, laid from 0, to [start, end).
GradientBands Cut(const GradientBands& bands, int start, int end) {
  GradientBands out;
  int pos = 0;
  for (const GradientBand& band : bands) {
    const int from = std::max(pos, start);
    const int to = std::min(pos + band.width, end);
    if (to > from) out.push_back({band.color, to - from});
    pos += band.width;
    if (pos >= end) break;
  }
  return out;
}

}  // namespace

void GradientPainter::SetStops(std::vector<ColorRef> colors) {
  stops_ = std::move(colors);
  // Three stops give two weights of 50. With fewer than two stops there is no segment, and the
  // second test keeps the division away from zero.
  weights_.assign(stops_.size() > 1 ? stops_.size() - 1 : 0,
                  stops_.size() > 1 ? 100.0 / static_cast<double>(stops_.size() - 1) : 0.0);
}

void GradientPainter::InterpolateSegment(GradientBands& out, ColorRef from, ColorRef to, int n, int a, int b,
                                         int limit) {
  int deltas[3];
  int steps = 0;
  for (int c = 0; c < 3; ++c) {
    deltas[c] = Channel(to, c * 8) - Channel(from, c * 8);
    steps = std::max(steps, std::abs(deltas[c]));
  }
  // One step per unit of the largest channel difference, but no more than the pixels or the limit.
  // The floor of 1 covers equal colours and an empty segment, where the division below would
  // otherwise be by zero.
  steps = std::max(std::min({steps, limit, n}), 1);
  const double width = static_cast<double>(n) / steps;
  for (int j = 0; j < steps; ++j) {
    const int begin = static_cast<int>(j * width);
    // The last band ends at n itself, so rounding loses no pixel: 10 pixels in 4 steps have edges
    // 0, 2, 5, 7, 10.
    const int end = j == steps - 1 ? n : static_cast<int>((j + 1) * width);
    if (end <= a) continue;
    ColorRef color = 0;
    for (int c = 0; c < 3; ++c) {
      // Multiplying before dividing keeps the fraction: a difference of 10 in 4 steps adds 0, 2,
      // 5, 7. The colour `to` is not reached here; the next segment starts with it.
      const int v = Channel(from, c * 8) + j * deltas[c] / steps;
      color |= static_cast<ColorRef>(v & 0xFF) << (c * 8);
    }
    const int cutBegin = std::max(begin, a);
    const int cutEnd = std::min(end, b);
    if (cutEnd > cutBegin) out.push_back({color, cutEnd - cutBegin});
    if (end >= b) break;
  }
}

GradientBands GradientPainter::BuildLinearBands(int n, int start, int end, int limit) const {
  if (end == -1) end = n;
  GradientBands out;
  if (stops_.empty()) return out;
  if (stops_.size() == 1) {
    out.push_back({stops_[0], end - start});
    return out;
  }
  const int segments = static_cast<int>(stops_.size()) - 1;
  const int segmentLimit = std::max(limit / segments, 1);
  double sum = 0;
  int segmentStart = 0;
  for (int i = 0; i < segments; ++i) {
    sum += weights_[i];
    // Edges come from the running sum, so rounding does not build up: four stops over 100 pixels
    // end segments at 33, 66 and 100.
    const int segmentEnd = i == segments - 1 ? n : static_cast<int>(sum * n * 0.01);
    if (segmentEnd > start) {
      const int length = segmentEnd - segmentStart;
      // The requested range is shifted to count from the segment's own start.
      InterpolateSegment(out, stops_[i], stops_[i + 1], length, std::max(start - segmentStart, 0),
                         std::min(end - segmentStart, length), segmentLimit);
    }
    if (segmentEnd >= end) break;
    segmentStart = segmentEnd;
  }
  return out;
}

GradientBands GradientPainter::BuildBands(int phase, int n, int start, int end, int limit) const {
  if (end == -1) end = n;
  // With n at 0 the loop would not end and the remainder would divide by zero. A phase of -30 over
  // 100 becomes 70.
  if (n != 0) {
    while (phase < 0) phase += n;
    phase %= n;
  }
  if (phase == 0 || stops_.size() < 2) return BuildLinearBands(n, start, end, limit);
  const GradientBands whole = BuildLinearBands(n, 0, -1, limit);
  if (whole.size() < 2) return {{stops_[0], end - start}};
  // The gradient from the phase point to the end, then from the beginning up
  // to the phase point.
  GradientBands rotated;
  // Holds what lies before the phase point, to be appended last. A band across that point is
  // split: widths 4, 4, 4 at phase 6 give 2, 4, 4, 2.
  GradientBands head;
  int pos = 0;
  for (const GradientBand& band : whole) {
    if (pos + band.width <= phase) {
      head.push_back(band);
    } else if (pos < phase) {
      head.push_back({band.color, phase - pos});
      rotated.push_back({band.color, pos + band.width - phase});
    } else {
      rotated.push_back(band);
    }
    pos += band.width;
  }
  rotated.insert(rotated.end(), head.begin(), head.end());
  return Cut(rotated, start, end);
}

void GradientPainter::Draw(GradientTarget& target, const platform::Rect& rect, int start, int end,
                           int phase) const {
  if (stops_.empty()) return;
  if (target.BitsPerPixel() < 8) {
    target.FillSolid(rect, stops_[0]);
    return;
  }
  const bool vertical = direction_ == kTopToBottom || direction_ == kBottomToTop;
  const int length = vertical ? rect.Height() : rect.Width();
  if (end == -1) end = length;
  const GradientBands bands =
      BuildBands(phase, static_cast<int>(static_cast<float>(length) * scale_), start, end, kNoStepLimit);
  int pos = start;
  for (const GradientBand& band : bands) {
    platform::Rect slice = rect;
    switch (direction_) {
      case kLeftToRight: slice.left = rect.left + pos; slice.right = slice.left + band.width; break;
      // The reversed directions measure from the far edge, so position 0 touches rect.right or
      // rect.bottom.
      case kRightToLeft: slice.right = rect.right - pos; slice.left = slice.right - band.width; break;
      case kTopToBottom: slice.top = rect.top + pos; slice.bottom = slice.top + band.width; break;
      case kBottomToTop: slice.bottom = rect.bottom - pos; slice.top = slice.bottom - band.width; break;
    }
    target.FillSolid(slice, band.color);
    pos += band.width;
  }
}
