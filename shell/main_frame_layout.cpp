/*
 * Computes pane sizes from the screen's width and the small-screen flag.
 */
#include "shell/main_frame_layout.h"

// Width 1024 gives 739 + 40 = 779, cut to 778, or 794 when small.
int GetTableViewWidth(int screenWidth, bool smallScreen) {
  const int width = (screenWidth * 13 / 18 + 40) / 2 * 2;
  return smallScreen ? width + 16 : width;
}

RightColumnHeights GetRightColumnHeights(bool smallScreen) {
  RightColumnHeights heights;
  if (smallScreen) heights.playerList = 104;
  return heights;
}
