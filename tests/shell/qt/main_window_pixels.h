#pragma once
// What a screenshot of the whole main window must show, pixel by pixel,
// worked out from the layout's own rules, not from where the widgets are:
// the dialog bar across the top, the game pane at its width, the 5-pixel
// bars tiled with the skin's bitmaps, the right column's panes at their
// heights, each pane over its cell's border.

#include <QImage>
#include <QPoint>

#include <string>

struct MainWindowShot {
  QImage image;
  QPoint outerSplitter;  // its top left in the window
  int screenWidth = 0;
  bool smallScreen = false;
  std::string skinFolder;  // native, with the trailing '/'
};

void ExpectMainWindowPixels(const MainWindowShot& shot);
