/*
 * Filters out pane resizes that change nothing and maps a cursor state number to a cursor.
 */
#include "client/view_rules.h"

bool ViewSize::Update(int width, int height) {
  // The stored size starts at 0 x 0, so the first real size counts.
  if (width == 0 || height == 0 || (width == width_ && height == height_)) return false;
  width_ = width;
  height_ = height;
  return true;
}

std::optional<TableCursor> CursorOfState(int state) {
  switch (state) {
    case 0: return TableCursor::kArrow;
    case 1: return TableCursor::kHand;
    case 2: return TableCursor::kSizeAll;
    default: return std::nullopt;
  }
}
