/*
 * Feeds mouse positions directly to a 120 x 20 link and checks which of its colours applies, then
 * draws it and looks for that colour in the pixels.
 */
#include "client/qt/hyperlink_static.h"

#include <gtest/gtest.h>

#include "client/system_colors.h"
#include "tests/client/qt/qt_test_support.h"

namespace {

TEST(HyperlinkStatic, HoverColourFromEnteringUntilTheMouseLeavesTheText) {
  TestApp();
  SetColorScheme(ClassicColorScheme());
  HyperlinkStatic link(QStringLiteral("open the page"));
  link.resize(120, 20);
  link.show();
  EXPECT_EQ(link.TextColor(), HyperlinkStatic::kLinkColor);
  EXPECT_EQ(link.toolTip(), QStringLiteral("open the page"));

  link.OnMouseMove({10, 10});
  EXPECT_TRUE(link.IsHovering());
  EXPECT_EQ(link.TextColor(), GetSysColor(SysColor::kHighlight));
  link.OnMouseMove({100, 15});  // still inside
  EXPECT_TRUE(link.IsHovering());
  link.OnMouseMove({130, 15});  // outside the client rectangle
  EXPECT_FALSE(link.IsHovering());
  EXPECT_EQ(link.TextColor(), HyperlinkStatic::kLinkColor);

  link.SetVisited(true);
  EXPECT_EQ(link.TextColor(), HyperlinkStatic::kVisitedColor);
  // The arguments are the link, visited and hover colours, with blue in the high byte. The link is
  // still marked visited, so the next check also shows that hovering wins over visited.
  link.SetColours(0x0000FF, 0x00FF00, 0xFF0000);
  link.OnMouseMove({5, 5});
  EXPECT_EQ(link.TextColor(), 0xFF0000u);
  const QImage shot = link.grab().toImage();
  SaveShot(shot, "hyperlink_hover");
  // The darkest pixel of the text is of the hover colour's hue (blue).
  int darkest = 256 * 3;
  // The search starts at 768, above the 765 of a white pixel, so the first pixel is always taken.
  // Smoothed edges mix with the ground, hence a margin of 80 and not an exact colour.
  QColor ink;
  for (int x = 0; x < shot.width(); ++x)
    for (int y = 0; y < shot.height(); ++y) {
      const QColor c = shot.pixelColor(x, y);
      if (c.red() + c.green() + c.blue() < darkest) {
        darkest = c.red() + c.green() + c.blue();
        ink = c;
      }
    }
  EXPECT_GT(ink.blue(), ink.red() + 80);
  EXPECT_GT(ink.blue(), ink.green() + 80);
  // Moving to x = -1, left of the rectangle, ends the hover before the link is destroyed.
  link.OnMouseMove({-1, 5});
}

}  // namespace
