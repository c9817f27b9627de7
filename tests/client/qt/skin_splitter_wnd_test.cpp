/*
 * Tests the splitter's bars by drawing whole splitters and comparing pixels. Each test builds
 * panes, sets a bar style and perhaps bitmaps, grabs the widget and looks at the area of handle 1.
 * Bitmap bars are checked against the source picture at the expected tile offset, and the other
 * styles against system colours or each other. The last test does this with a real skin in nested
 * splitters.
 */
#include "client/qt/skin_splitter_wnd.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QSplitterHandle>

#include "client/skin/qt/skin_engine.h"
#include "client/system_colors.h"
#include "tests/client/qt/asset_skins.h"
#include "tests/client/qt/qt_test_support.h"

namespace {

// Every pixel of its own colour, so that a copy shows where it came from.
QPixmap Numbered(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixelColor(x, y, QColor(40 * x, 15 * y, 200 - 10 * x));
  return QPixmap::fromImage(image);
}

QWidget* Pane(const char* text, QColor color) {
  auto* pane = new QLabel(QString::fromUtf8(text));
  // Needed for the Window colour set below to be painted as the label's background.
  pane->setAutoFillBackground(true);
  QPalette p = pane->palette();
  p.setColor(QPalette::Window, color);
  pane->setPalette(p);
  pane->setAlignment(Qt::AlignCenter);
  return pane;
}

class SkinSplitterTest : public ::testing::Test {
 protected:
  // Fixes the system colours before each test, since later checks compare pixels with GetSysColor.
  void SetUp() override { SetColorScheme(ClassicColorScheme()); }

  QImage Shot(QWidget& w) {
    w.show();
    // Lets pending layout and resize events run before the grab. The conversion to RGB32 makes the
    // pixels comparable with the RGB32 source pictures, alpha included.
    QApplication::processEvents();
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  // Two white panes, the first `first` pixels long, and the numbered bitmaps.
  static void TwoPanes(SkinSplitterWnd& splitter, QSize size, int first) {
    splitter.AddPane(Pane("one", Qt::white));
    splitter.AddPane(Pane("two", Qt::white));
    splitter.resize(size);
    const int length = splitter.orientation() == Qt::Horizontal ? size.width() : size.height();
    // The two sizes plus the bar add up to the full length, so the splitter has no reason to
    // rescale them and the first pane keeps the length asked for.
    splitter.setSizes({first, length - first - SkinSplitterWnd::kBarSize});
    splitter.SetBarBitmaps(Numbered(5, 16), Numbered(16, 5));
  }

  QApplication& app = TestApp();
};

TEST_F(SkinSplitterTest, TallBarTilesTheVerticalBitmapOnTheSplittersGrid) {
  SkinSplitterWnd splitter(Qt::Horizontal);
  // Asks for the bar at x = 203, and 203 % 5 = 3, so the bitmap starts inside a tile.
  TwoPanes(splitter, {400, 300}, 203);
  const QPixmap vertical = Numbered(5, 16);
  splitter.SetBarStyle(2);
  const QImage shot = Shot(splitter);
  SaveShot(shot, "splitter_phase");
  const QRect bar = splitter.handle(1)->geometry();
  ASSERT_EQ(bar.width(), SkinSplitterWnd::kBarSize);
  ASSERT_EQ(bar.height(), 300);
  const QImage source = vertical.toImage();
  // The tiles are counted from the splitter's top left corner, not the bar's. With the bar at 203,
  // its first column must come from source column 3; tiling from the bar's own edge would give
  // column 0.
  for (int y = 0; y < bar.height(); ++y)
    for (int x = 0; x < bar.width(); ++x)
      ASSERT_EQ(shot.pixel(bar.left() + x, bar.top() + y),
                source.pixel((bar.left() + x) % 5, (bar.top() + y) % 16))
          << x << "," << y;
  EXPECT_NE(bar.left() % 5, 0) << "a phase other than 0 shows the alignment";
}

TEST_F(SkinSplitterTest, WideBarTakesTheHorizontalBitmapAtItsTopsPhase) {
  SkinSplitterWnd splitter(Qt::Vertical);
  // Puts the bar at y = 103, where the row phase is 103 % 5 = 3.
  TwoPanes(splitter, {120, 300}, 103);
  const QPixmap horizontal = Numbered(16, 5);
  splitter.SetBarStyle(3);
  QPixmap corner(2, 2);
  corner.fill(Qt::red);
  splitter.SetCornerBitmap(corner);
  const QImage shot = Shot(splitter);
  const QRect bar = splitter.handle(1)->geometry();
  const QImage source = horizontal.toImage();
  // The 2 x 2 corner bitmap lies over the bar's top left, so (1, 1) is red and not the tile.
  EXPECT_EQ(shot.pixelColor(bar.left() + 1, bar.top() + 1), QColor(Qt::red));
  // Both probes lie clear of the corner. With the bar at 103, the first reads source column 4 and
  // row 106 % 5 = 1, the second column 5 and row 107 % 5 = 2.
  EXPECT_EQ(shot.pixel(bar.left() + 20, bar.top() + 3), source.pixel(20 % 16, (bar.top() + 3) % 5));
  EXPECT_EQ(shot.pixel(bar.left() + 37, bar.top() + 4), source.pixel(37 % 16, (bar.top() + 4) % 5));
}

TEST_F(SkinSplitterTest, StyleTwoWithoutBitmapsIsTheToolkitsBarAndAStyleOutOfRangeDrawsNothing) {
  // Builds a new splitter for each style, so nothing carries over between styles. Returns the
  // bar's picture and, if asked, the first pane's area with its frame.
  auto bar = [&](int style, QImage* border) {
    SkinSplitterWnd splitter(Qt::Horizontal);
    splitter.AddPane(Pane("a", Qt::white));
    splitter.AddPane(Pane("b", Qt::white));
    splitter.resize(200, 100);
    splitter.SetBarStyle(style);
    const QImage shot = Shot(splitter);
    if (border != nullptr) *border = shot.copy(splitter.widget(0)->geometry());
    return shot.copy(splitter.handle(1)->geometry());
  };
  QImage plainBorder;
  QImage styledBorder;
  const QImage toolkit = bar(0, &styledBorder);
  // Style 2 normally tiles a bitmap. With none set its bar must match style 0 pixel for pixel,
  // though the pane borders differ.
  EXPECT_EQ(bar(2, &plainBorder), toolkit);
  // Style 0 frames each pane in shadow and highlight, style 2 does not.
  EXPECT_EQ(PixelColorRef(styledBorder, 0, 0), GetSysColor(SysColor::kBtnShadow));
  EXPECT_EQ(PixelColorRef(styledBorder, styledBorder.width() - 1, 10), GetSysColor(SysColor::kBtnHighlight));
  EXPECT_NE(PixelColorRef(plainBorder, 0, 0), GetSysColor(SysColor::kBtnShadow));

  // Drawing nothing shows as one flat colour: every pixel must equal the first.
  const QImage nothing = bar(7, nullptr);
  const QRgb ground = nothing.pixel(0, 0);
  for (int y = 0; y < nothing.height(); ++y)
    for (int x = 0; x < nothing.width(); ++x) ASSERT_EQ(nothing.pixel(x, y), ground);
  const QImage filled = bar(4, nullptr);
  EXPECT_EQ(PixelColorRef(filled, 2, 50), GetSysColor(SysColor::kBtnShadow));
}

// The main frame's layout in the skin: the game pane, then four panes on the
// right, every bar in style 2 with the skin's splitter bitmaps.
TEST_F(SkinSplitterTest, FrameLayoutInASkinScreenshot) {
  SkinEngine engine;
  ASSERT_EQ(engine.LoadSkin(AssetSkinIni("skin1"), 1), 1);
  const QPixmap vertical = engine.GetBitmapRes("SplitterVerBK");
  const QPixmap horizontal = engine.GetBitmapRes("SplitterHorBK");
  ASSERT_FALSE(vertical.isNull());
  SkinSplitterWnd main(Qt::Horizontal);
  auto* right = new SkinSplitterWnd(Qt::Vertical);
  main.AddPane(Pane("game", QColor(0x33, 0x3C, 0x47)));
  // The right splitter becomes a child of main, which then deletes it.
  main.addWidget(right);
  for (const char* name : {"operate", "score", "players", "chat"}) right->AddPane(Pane(name, QColor(0xCC, 0xE8, 0xCF)));
  for (SkinSplitterWnd* s : {&main, right}) {
    s->SetBarStyle(2);
    s->SetBarBitmaps(vertical, horizontal);
  }
  main.resize(640, 420);
  main.setSizes({420, 215});
  right->setSizes({50, 120, 110, 125});
  const QImage shot = Shot(main);
  SaveShot(shot, "splitter_frame_skin");
  const QRect bar = main.handle(1)->geometry();
  // The real bitmap's size is not fixed here, so the expected pixel is taken modulo its width and
  // height, again counted from the splitter's corner.
  EXPECT_EQ(shot.pixel(bar.left() + 2, 200), vertical.toImage().pixel((bar.left() + 2) % vertical.width(), 200 % vertical.height()));
  engine.RemoveSkin();
}

}  // namespace
