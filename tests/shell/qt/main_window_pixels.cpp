#include "tests/shell/qt/main_window_pixels.h"

#include <gtest/gtest.h>

#include <QString>

#include "client/qt/skin_splitter_wnd.h"
#include "shell/main_frame_layout.h"

namespace {

constexpr int kBorder = SkinSplitterWnd::kBorder;
constexpr int kBar = SkinSplitterWnd::kBarSize;

QImage Bitmap(const MainWindowShot& shot, const char* file) {
  QImage image(QString::fromStdString(shot.skinFolder + file));
  EXPECT_FALSE(image.isNull()) << file;
  return image.convertToFormat(QImage::Format_RGB32);
}

// The bitmap's pixel for a point of a splitter whose top left is `origin`:
// bars are tiled on the splitter's grid.
QRgb Tile(const QImage& bitmap, QPoint origin, int x, int y) {
  return bitmap.pixel((x - origin.x()) % bitmap.width(), (y - origin.y()) % bitmap.height()) | 0xFF000000;
}

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000; }

}  // namespace

void ExpectMainWindowPixels(const MainWindowShot& shot) {
  const QImage& image = shot.image;
  ASSERT_FALSE(image.isNull());
  const QImage vertical = Bitmap(shot, "splitterver.bmp");
  const QImage horizontal = Bitmap(shot, "splitterhor.bmp");
  const QImage operate = Bitmap(shot, "operate2bk.bmp");
  if (vertical.isNull() || horizontal.isNull() || operate.isNull()) return;
  const QPoint outer = shot.outerSplitter;
  const int gameWidth = GetTableViewWidth(shot.screenWidth, shot.smallScreen);
  const RightColumnHeights heights = GetRightColumnHeights(shot.smallScreen);

  // The dialog bar: one colour over the whole width, right above the panes.
  const QRgb face = At(image, image.width() / 2, outer.y() - kDialogBarHeight / 2);
  for (int y : {outer.y() - kDialogBarHeight, outer.y() - 1})
    for (int x : {outer.x(), image.width() / 2, image.width() - outer.x() - 1})
      EXPECT_EQ(At(image, x, y), face) << "dialog bar at " << x << "," << y;
  EXPECT_NE(At(image, image.width() / 2, outer.y() - kDialogBarHeight - 1), face) << "the bar is 28 pixels high";

  // The game pane covers its cell, border and all (the layout's width and
  // 2); right after it the vertical bar tiled with the skin's bitmap.
  const int gameRight = outer.x() + gameWidth + 2 * kBorder;  // first column after the pane
  for (int y : {outer.y(), outer.y() + 100, outer.y() + 333}) {
    EXPECT_NE(At(image, outer.x(), y), face) << "the game pane's first column, row " << y;
    EXPECT_NE(At(image, gameRight - 1, y), face) << "the game pane's last column, row " << y;
    for (int x = gameRight; x < gameRight + kBar; ++x)
      EXPECT_EQ(At(image, x, y), Tile(vertical, outer, x, y)) << "vertical bar at " << x << "," << y;
  }

  // The right column: the inner splitter over its whole cell, each pane over
  // its own, the horizontal bars right between them.
  const QPoint inner(gameRight + kBar, outer.y());
  const int paneLeft = inner.x();
  const int paneRight = image.width() - outer.x();  // first column after the panes
  const int operateTop = inner.y();
  const int operateHeight = heights.operateBar + 2 * kBorder;
  const int scoreTop = operateTop + operateHeight + kBar;
  const int playersTop = scoreTop + heights.scoreBoard + 2 * kBorder + kBar;
  const int chatTop = playersTop + heights.playerList + 2 * kBorder + kBar;
  for (int barTop : {scoreTop - kBar, playersTop - kBar, chatTop - kBar}) {
    for (int x : {paneLeft, paneLeft + 10, paneLeft + 101}) {
      for (int y = barTop; y < barTop + kBar; ++y)
        EXPECT_EQ(At(image, x, y), Tile(horizontal, inner, x, y)) << "horizontal bar at " << x << "," << y;
    }
  }

  // The operate bar: its own tiling of "Operate2BK" out to its cell's edges,
  // around four buttons 55 x 36, centred in its height, spread evenly.
  const QPoint operate0(paneLeft, operateTop);
  for (int x : {paneLeft, paneRight - 1})
    for (int y : {operateTop, operateTop + operateHeight - 1})
      EXPECT_EQ(At(image, x, y), Tile(operate, operate0, x, y)) << "operate bar's corner " << x << "," << y;
  const int gap = (paneRight - paneLeft - 4 * 55) / 5;
  const int buttonTop = operateTop + (operateHeight - 36) / 2;
  for (int y : {operateTop + 1, buttonTop - 1, operateTop + 25, operateTop + operateHeight - 2}) {
    EXPECT_EQ(At(image, paneLeft + gap - 1, y), Tile(operate, operate0, paneLeft + gap - 1, y))
        << "operate bar left of the first button, row " << y;
  }
  for (int i = 0; i < 4; ++i) {
    const int x = paneLeft + gap + i * (55 + gap) + 27;
    EXPECT_EQ(At(image, x, buttonTop - 1), Tile(operate, operate0, x, buttonTop - 1)) << "above button " << i;
    EXPECT_NE(At(image, x, buttonTop), Tile(operate, operate0, x, buttonTop)) << "button " << i << "'s top edge";
  }

  // The score board's 24-pixel strip, the first tab selected.
  const QRgb strip = qRgb(0x54, 0x5C, 0x7F);
  for (int y : {scoreTop, scoreTop + 23}) EXPECT_EQ(At(image, paneRight - 3, y), strip) << "strip row " << y;
  EXPECT_NE(At(image, paneRight - 3, scoreTop + 24), strip) << "the strip is 24 pixels high";
  EXPECT_EQ(At(image, paneLeft + 14, scoreTop + 21), qRgb(0x66, 0x70, 0x9B)) << "the selected first tab";

  // The player list on the game's green below its header.
  EXPECT_EQ(At(image, paneLeft + 20, playersTop + 60), qRgb(0xCC, 0xE8, 0xCF)) << "the player list";
  // The chat takes the rest, right below the last bar.
  EXPECT_NE(At(image, paneLeft + 20, chatTop), face) << "the chat's first row";
}
