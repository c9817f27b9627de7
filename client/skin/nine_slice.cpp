/*
 * Computes where parts of a skin picture go, without drawing them. SkinCell selects one cell of a
 * grid, and its result can serve as the source of NineSlice, which cuts source and target at the
 * same margins and pairs the parts.
 */
#include "client/skin/nine_slice.h"

#include <algorithm>
#include <cstdint>

namespace {

// The two edge widths along one direction, cut so they fit both lengths.
// Worked out in 64 bits: a skin.ini may give any int as a margin.
void FitEdges(int& first, int& second, int sourceLength, int targetLength) {
  // A negative margin counts as 0.
  first = std::max(first, 0);
  second = std::max(second, 0);
  const int64_t room = std::max(std::min(sourceLength, targetLength), 0);
  const int64_t total = int64_t{first} + second;
  if (total > room) {
    // Margins 30 and 10 with room for 20 become 20 * 30 / 40 = 15 and 20 - 15 = 5. Taking the
    // second as the remainder makes the two fill the room exactly despite rounding.
    first = static_cast<int>(room * first / total);
    second = static_cast<int>(room - first);
  }
}

}  // namespace

platform::Rect SkinCell(int imageWidth, int imageHeight, int columns, int rows, int column, int row) {
  // At least one column and row keeps the divisions and the clamp ranges below valid.
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  column = std::clamp(column, 0, columns - 1);
  row = std::clamp(row, 0, rows - 1);
  // The remainder is left over at the right: a width of 100 in 3 columns gives cells of 33, and
  // the last pixel column belongs to none.
  const int w = imageWidth / columns;
  const int h = imageHeight / rows;
  return {column * w, row * h, (column + 1) * w, (row + 1) * h};
}

std::vector<SlicePiece> NineSlice(const platform::Rect& source, const SkinMargins& margins,
                                  const platform::Rect& target, bool centre) {
  int left = margins.left, right = margins.right, top = margins.top, bottom = margins.bottom;
  FitEdges(left, right, source.Width(), target.Width());
  FitEdges(top, bottom, source.Height(), target.Height());
  // Neighbouring entries bound one piece. With margins of 10, a source 30 wide is cut at 0, 10,
  // 20, 30 and a target 100 wide at 0, 10, 90, 100, so only the middle stretches.
  const int sx[4] = {source.left, source.left + left, source.right - right, source.right};
  const int sy[4] = {source.top, source.top + top, source.bottom - bottom, source.bottom};
  const int tx[4] = {target.left, target.left + left, target.right - right, target.right};
  const int ty[4] = {target.top, target.top + top, target.bottom - bottom, target.bottom};
  std::vector<SlicePiece> pieces;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (!centre && row == 1 && col == 1) continue;
      SlicePiece piece{{sx[col], sy[row], sx[col + 1], sy[row + 1]},
                       {tx[col], ty[row], tx[col + 1], ty[row + 1]}};
      // A zero margin yields pieces without width or height, which are dropped here.
      if (platform::IsRectEmpty(piece.source) || platform::IsRectEmpty(piece.target)) continue;
      pieces.push_back(piece);
    }
  }
  return pieces;
}
