#pragma once
// The main frame's pane sizes: the game pane's width from the screen's, and
// the right column's fixed heights (the chat takes the rest).

struct RightColumnHeights {
  int operateBar = 50;
  int scoreBoard = 147;
  int playerList = 168;
};

// (screen width x 13 / 18 + 40), rounded down to even; 16 more on a small screen.
int GetTableViewWidth(int screenWidth, bool smallScreen);
RightColumnHeights GetRightColumnHeights(bool smallScreen);

// The dialog bar across the top of the frame.
constexpr int kDialogBarHeight = 28;
