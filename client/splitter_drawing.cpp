/*
 * Turns a bar style and a splitter part into a plain set of drawing steps, and finds where a
 * grid-aligned tiling starts. Nothing is painted here.
 */
#include "client/splitter_drawing.h"

#include "client/system_colors.h"

SplitterDrawing PlanSplitterDrawing(int style, SplitterPart part, ColorRef barColor) {
  SplitterDrawing d;
  if (style < 0 || style > 4) return d;
  if (part == SplitterPart::kBorder) {
    if (style == 0) d.frame = {GetSysColor(SysColor::kBtnShadow), GetSysColor(SysColor::kBtnHighlight)};
    if (style == 1) d.frame = {GetSysColor(SysColor::kGrayText), GetSysColor(SysColor::kBtnHighlight)};
    if (style == 4) d.frame = {barColor, barColor};
    // Returns before the toolkit flag is set, so a border in style 2 or 3 draws nothing.
    return d;
  }
  d.toolkit = true;
  if (part != SplitterPart::kBar) return d;
  if (style == 1 || style == 4) d.fill = barColor;
  d.tileBitmap = style == 2 || style == 3;
  d.cornerBitmap = style == 3;
  return d;
}

// For a left of -3 and a width of 8, the phase is 5.
std::optional<TilePhase> TilePhaseAt(int left, int top, int bitmapWidth, int bitmapHeight) {
  if (bitmapWidth <= 0 || bitmapHeight <= 0) return std::nullopt;
  // The remainder toward the grid's origin also for coordinates left of it.
  auto mod = [](int v, int m) { return ((v % m) + m) % m; };
  return TilePhase{mod(left, bitmapWidth), mod(top, bitmapHeight)};
}
