/*
 * Checks menu drawing by pixels, first with single items drawn on a bare image and then with a
 * whole popup built from the player menu. The system colour scheme is state shared by all tests
 * here: it decides the style a popup chooses and the colours that both styles paint with.
 * Single-item tests pass the style themselves, so it can differ from what the scheme would choose.
 * Expected colours are read from the scheme in force, which must therefore be set before drawing
 * and comparing.
 */
#include "client/qt/owner_draw_popup.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "client/qt/gui_fonts.h"
#include "client/qt/owner_draw_menu.h"
#include "client/system_colors.h"
#include "tests/client/qt/qt_test_support.h"

namespace {

class MenuDrawingTest : public ::testing::Test {
 protected:
  // A test may leave the flat scheme set, and the next one may rely on the classic colours without
  // setting them.
  void TearDown() override { SetColorScheme(ClassicColorScheme()); }

  // One item drawn alone at 120 x 19 on a magenta ground.
  QImage Draw(MenuStyle style, const MenuItemLook& look) {
    QImage image(120, 19, QImage::Format_RGB32);
    // Magenta has a grey value of 127, so ground left unpainted is not counted by DarkPixels(),
    // whose limit is 90.
    image.fill(QColor(255, 0, 255));
    QPainter painter(&image);
    MenuItemLook at = look;
    // The caller's rectangle is replaced in a copy, so a test fills in just the look and can draw
    // the same one again.
    at.rect = QRect(0, 0, 120, 19);
    DrawMenuItem(painter, style, at, MenuFont());
    return image;
  }

  int DarkPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 90;
    return n;
  }

  QApplication& app = TestApp();
};

TEST_F(MenuDrawingTest, StyleFollowsTheMenuAndFaceColoursAndThePaletteDevice) {
  SetColorScheme(ClassicColorScheme());
  EXPECT_EQ(ChooseMenuStyle(false), MenuStyle::kClassic);
  EXPECT_EQ(ChooseMenuStyle(true), MenuStyle::kClassic);
  SetColorScheme(FlatColorScheme());
  EXPECT_EQ(ChooseMenuStyle(false), MenuStyle::kFlat);
  // A palette device gets the classic style even when the scheme's colours would call for the flat
  // one.
  EXPECT_EQ(ChooseMenuStyle(true), MenuStyle::kClassic);
}

TEST_F(MenuDrawingTest, SeparatorsAreHalfAMenuBarItemsTextPlusTwoIconsHigh) {
  // A separator ignores the text width and reports 0, leaving the width to the other items.
  EXPECT_EQ(MeasureMenuItem(true, 50), QSize(0, kMenuBarHeight / 2));
  EXPECT_EQ(MeasureMenuItem(false, 50), QSize(50 + 33, 19));
}

TEST_F(MenuDrawingTest, CheckMarkIsSevenThreePixelStrokesInBothStyles) {
  struct Case {
    MenuStyle style;
    QPoint offset;
  };
  // The mark's place inside the icon box depends on the style: one pixel further right in the flat
  // one.
  for (const Case& c : {Case{MenuStyle::kClassic, {4, 4}}, Case{MenuStyle::kFlat, {5, 4}}}) {
    MenuItemLook look;
    look.text = QStringLiteral("checked");
    look.checked = true;
    const QImage image = Draw(c.style, look);
    SaveShot(image, c.style == MenuStyle::kFlat ? "menu_check_flat" : "menu_check_classic");
    const QPoint mark = MenuIconBoxCorner(QRect(0, 0, 120, 19)) + c.offset;
    // Each number is the first row of a column's stroke, so the mark goes down to column 2 and up
    // again to column 6. Column 2 covers rows 4 to 6 and column 6 covers rows 0 to 2.
    static constexpr int kStart[] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i) {
      const int x = mark.x() + i;
      const int y = mark.y() + kStart[i];
      for (int k = 0; k < 3; ++k) EXPECT_EQ(PixelColorRef(image, x, y + k), GetSysColor(SysColor::kMenuText)) << i;
      EXPECT_NE(PixelColorRef(image, x, y + 3), GetSysColor(SysColor::kMenuText)) << i;
      // A stroke that starts at row 0 has the pixel above it outside the mark's own area, so that
      // pixel is not tested.
      if (kStart[i] > 0) {
        EXPECT_NE(PixelColorRef(image, x, y - 1), GetSysColor(SysColor::kMenuText)) << i;
      }
    }
    // Nothing at the column right of the mark.
    EXPECT_NE(PixelColorRef(image, mark.x() + 7, mark.y() + 2), GetSysColor(SysColor::kMenuText));
  }
}

TEST_F(MenuDrawingTest, FlatSelectionIsTintedAndFramedClassicLeavesTheCheckBoxOut) {
  SetColorScheme(FlatColorScheme());
  MenuItemLook look;
  look.text = QStringLiteral("pick");
  const QImage plain = Draw(MenuStyle::kFlat, look);
  // Column 3 lies in the icon part and column 110 well right of the short text, so both show the
  // plain ground.
  EXPECT_EQ(PixelColorRef(plain, 3, 9), GetSysColor(SysColor::kBtnFace));  // the icon column
  EXPECT_EQ(PixelColorRef(plain, 110, 9), GetSysColor(SysColor::kMenu));
  look.selected = true;
  const QImage selected = Draw(MenuStyle::kFlat, look);
  EXPECT_EQ(PixelColorRef(selected, 110, 9), LightenColor(GetSysColor(SysColor::kHighlight), 0.7));
  EXPECT_EQ(PixelColorRef(selected, 3, 9), LightenColor(GetSysColor(SysColor::kHighlight), 0.7));
  // The left edge and the top right corner belong to the frame, which has the full highlight
  // colour and not the lightened one.
  EXPECT_EQ(PixelColorRef(selected, 0, 9), GetSysColor(SysColor::kHighlight));
  EXPECT_EQ(PixelColorRef(selected, 119, 0), GetSysColor(SysColor::kHighlight));

  SetColorScheme(ClassicColorScheme());
  look.checked = true;
  const QImage classic = Draw(MenuStyle::kClassic, look);
  // With a check mark the classic highlight begins at column 21, and column 20 still has the face
  // colour. Without one, as drawn below, it begins at column 0.
  EXPECT_EQ(PixelColorRef(classic, 16 + 5, 9), GetSysColor(SysColor::kHighlight));
  EXPECT_EQ(PixelColorRef(classic, 16 + 4, 9), GetSysColor(SysColor::kBtnFace));
  look.checked = false;
  EXPECT_EQ(PixelColorRef(Draw(MenuStyle::kClassic, look), 0, 9), GetSysColor(SysColor::kHighlight));
}

TEST_F(MenuDrawingTest, TheDefaultItemIsBoldInBothStyles) {
  for (MenuStyle style : {MenuStyle::kClassic, MenuStyle::kFlat}) {
    MenuItemLook look;
    look.text = QStringLiteral("详细信息");
    const int normal = DarkPixels(Draw(style, look));
    look.isDefault = true;
    // Bold strokes cover more pixels. The margin of 10 keeps a chance difference of a few pixels
    // from passing as bold.
    EXPECT_GT(DarkPixels(Draw(style, look)), normal + 10);
  }
}

// The player list's menu with every kind of item, in both styles, as a
// person sees it.
TEST_F(MenuDrawingTest, PlayerMenuScreenshots) {
  for (bool flat : {false, true}) {
    // The scheme comes first because the popup chooses its style from it, as the check on Style()
    // shows.
    SetColorScheme(flat ? FlatColorScheme() : ClassicColorScheme());
    OwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenuById(kPlayerMenuResource));
    OwnerDrawMenu& popup = *menu.GetSubMenu(0);
    ImageList icons(QSize(16, 16));
    QImage face(16, 16, QImage::Format_ARGB32);
    face.fill(QColor(40, 140, 60));
    icons.Add(face);
    const QString name = QStringLiteral("老矿工[金手指]");
    popup.ModifyItem(&name, 1900, &icons, 0);
    popup.SetDefaultItem(1901);
    popup.SetItemText(1902, QStringLiteral("级别：长工"), 0);
    popup.SetItemText(1903, QStringLiteral("积分：120分\tF3"), 0);
    popup.CheckItem(32782, true);
    popup.EnableItem(32782, false);
    popup.EnableItem(1905, false);
    // The popup widget is made after the edits to the menu, so the texts, icon and states set
    // above are the ones it shows.
    OwnerDrawPopup shown(popup);
    EXPECT_EQ(shown.Style(), flat ? MenuStyle::kFlat : MenuStyle::kClassic);
    shown.adjustSize();
    // Actions stand in the order of the menu's items, so index 2 is command 1901, the default
    // item, and index 1 is a separator.
    shown.setActiveAction(shown.actions().at(2));
    const QImage shot = shown.grab().toImage();
    SaveShot(shot, flat ? "player_menu_flat" : "player_menu_classic");
    const QRect selected = shown.actionGeometry(shown.actions().at(2));
    EXPECT_EQ(selected.height(), 19);
    EXPECT_EQ(shown.actionGeometry(shown.actions().at(1)).height(), kMenuBarHeight / 2);
    // Each text fits between its start and the box's end an icon width before the right.
    QFont bold = MenuFont();
    bold.setBold(true);
    for (int i = 0; i < popup.ItemCount(); ++i) {
      const QRect item = shown.actionGeometry(shown.actions().at(i));
      // An accelerator after the tab is left out, so "积分：120分\tF3" is measured without its F3.
      const QString label = popup.Item(i).text.section(QLatin1Char('\t'), 0, 0);
      const int needed = QFontMetrics(popup.Item(i).command == 1901 ? bold : MenuFont()).horizontalAdvance(label);
      if (popup.Item(i).IsSeparator()) continue;
      // The text starts 25 pixels in and 16 are kept free at the right, so an item 100 wide has 59
      // for its label. The default item is measured in bold, which is wider.
      EXPECT_GE(item.width() - 25 - 16, needed) << i;
    }
    // Four pixels in from the right edge misses both the frame and the text, leaving the
    // selection's fill.
    const QColor fill = shot.pixelColor(selected.right() - 4, selected.center().y());
    const ColorRef want = flat ? LightenColor(GetSysColor(SysColor::kHighlight), 0.7) : GetSysColor(SysColor::kHighlight);
    EXPECT_EQ(static_cast<ColorRef>(fill.red() | fill.green() << 8 | fill.blue() << 16), want);
  }
}

}  // namespace
