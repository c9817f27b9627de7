/*
 * Checks the game pane's width and the right column's row heights over a table of screen sizes.
 */
#include "shell/main_frame_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(MainFrameLayout, GamePaneWidthAndRightColumnByScreen) {
  struct Case {
    int width, height;
    int gamePane, playerList;
  };
  // A small screen is one at most 600 pixels high.
  const Case cases[] = {
      {1024, 768, 778, 168}, {1280, 1024, 964, 168}, {1366, 768, 1026, 168},
      {1920, 1080, 1426, 168}, {800, 600, 632, 104}, {1023, 768, 778, 168},
  };
  for (const Case& c : cases) {
    // Both functions take this flag, not the height: 800x600 gives true and a 104-pixel player
    // list, 1024x768 false and 168.
    const bool small = c.height <= 600;
    EXPECT_EQ(GetTableViewWidth(c.width, small), c.gamePane) << c.width << "x" << c.height;
    const RightColumnHeights rows = GetRightColumnHeights(small);
    EXPECT_EQ(rows.playerList, c.playerList);
    EXPECT_EQ(rows.operateBar, 50);
    EXPECT_EQ(rows.scoreBoard, 147);
  }
}

}  // namespace
