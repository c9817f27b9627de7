#pragma once
// What a skin splitter draws for each of its parts, by bar style.
//
//   style | border                          | bar
//   0     | 3-D: shadow / highlight         | the toolkit's bar
//   1     | 3-D: grey text / highlight      | the toolkit's bar, filled with the bar colour
//   2     | nothing                         | the toolkit's bar, the bar bitmap tiled over it
//   3     | nothing                         | as 2, then the corner bitmap at the top-left
//   4     | 3-D in the bar colour           | the toolkit's bar, filled with the bar colour
//   other | nothing                         | nothing
//
// Other parts (split boxes, intersections) get the toolkit's drawing in
// styles 0 to 4 and nothing otherwise.

#include <optional>

#include "client/text_helpers.h"

enum class SplitterPart { kSplitBox = 0, kBar = 1, kIntersection = 2, kBorder = 3 };

struct SplitterDrawing {
  bool toolkit = false;
  // A 3-D rectangle: top and left in the first colour, bottom and right in the second.
  std::optional<std::pair<ColorRef, ColorRef>> frame;
  std::optional<ColorRef> fill;
  bool tileBitmap = false;
  bool cornerBitmap = false;

  bool DrawsNothing() const { return !toolkit && !frame && !fill && !tileBitmap && !cornerBitmap; }
};

SplitterDrawing PlanSplitterDrawing(int style, SplitterPart part, ColorRef barColor);

// Where in the bitmap a tiling that is aligned to the window's grid starts
// for a rectangle at (left, top); nothing for a bitmap without size.
struct TilePhase {
  int x = 0;
  int y = 0;
};
std::optional<TilePhase> TilePhaseAt(int left, int top, int bitmapWidth, int bitmapHeight);
