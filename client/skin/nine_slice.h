#pragma once
// How a skin picture covers a rectangle: its corners are copied as they are,
// its edges stretched along one direction and its middle in both, so a frame
// or a button keeps crisp corners at any size. A picture with states holds
// them as equal cells of a grid.

#include <vector>

#include "client/skin/skin_definition.h"
#include "platform/rect.h"

struct SlicePiece {
  platform::Rect source;
  platform::Rect target;
};

// The cell (column, row) of a picture cut into columns x rows equal cells;
// out-of-range indexes are clamped to the grid.
platform::Rect SkinCell(int imageWidth, int imageHeight, int columns, int rows, int column, int row);

// The pieces that cover `target` with `source`; margins wider than the source
// or the target are reduced evenly, and pieces without area are left out.
// Without `centre` only the edges and corners are given (a frame's border).
std::vector<SlicePiece> NineSlice(const platform::Rect& source, const SkinMargins& margins,
                                  const platform::Rect& target, bool centre = true);
