#pragma once
// How one owner-drawn menu item is measured and drawn, in the classic 3-D
// style or the flat style with an icon column and a tinted selection.

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

enum class MenuStyle { kClassic, kFlat };

// A palette device always gets the classic style; otherwise the flat style
// when the 3-D face colour and the menu colour differ.
MenuStyle ChooseMenuStyle(bool paletteDevice);

// The menu bar's height, what a separator is half of.
constexpr int kMenuBarHeight = 19;

// `textWidth`: the item's text in the menu font.
QSize MeasureMenuItem(bool separator, int textWidth);

struct MenuItemLook {
  QRect rect;
  QString text;  // label, then a tab and the accelerator
  bool separator = false;
  bool selected = false;
  bool disabled = false;
  bool checked = false;
  bool bullet = false;  // a radio item: a bullet instead of a check mark
  bool isDefault = false;
  const QImage* icon = nullptr;
};

void DrawMenuItem(QPainter& painter, MenuStyle style, const MenuItemLook& item, const QFont& menuFont);

// The top-left corner of the box a check mark or an icon sits in.
QPoint MenuIconBoxCorner(const QRect& item);
