#pragma once
// The rules every pane of the main frame shares: a size change counts only
// when the new size is real and differs from the last one (a minimised pane
// keeps its size), and the game pane's cursor follows its cursor state.

#include <optional>

class ViewSize {
 public:
  // True, and the size kept, when both are non-zero and not the stored ones.
  bool Update(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_ = 0;
  int height_ = 0;
};

enum class TableCursor { kArrow, kHand, kSizeAll };

// 0 arrow, 1 hand, 2 size-all; any other state leaves the cursor as it is.
std::optional<TableCursor> CursorOfState(int state);
