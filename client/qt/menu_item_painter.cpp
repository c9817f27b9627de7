/*
 * Paints one menu item in layers, clipped to its rectangle: background and selection, then the
 * icon box with an icon or a mark, then the label and accelerator. A separator gets only its
 * background and an etched line. The helpers take half-open edges and build on Fill, which ignores
 * empty areas. The caller picks the style and passes it in; the sizes from MeasureMenuItem and the
 * offsets used in drawing rest on the same icon constants and must change together.
 */
#include "client/qt/menu_item_painter.h"

#include <QPainter>

#include <algorithm>

#include "client/qt/owner_draw_menu.h"
#include "client/qt/qt_colors.h"

namespace {

constexpr int kIconW = OwnerDrawMenu::kIconWidth;
constexpr int kIconH = OwnerDrawMenu::kIconHeight;

// Rectangles below are in the Windows way: right and bottom one past the end.
void Fill(QPainter& p, int l, int t, int r, int b, const QColor& c) {
  if (r > l && b > t) p.fillRect(QRect(l, t, r - l, b - t), c);
}

void Frame(QPainter& p, int l, int t, int r, int b, const QColor& c) {
  Fill(p, l, t, r, t + 1, c);
  Fill(p, l, b - 1, r, b, c);
  Fill(p, l, t, l + 1, b, c);
  Fill(p, r - 1, t, r, b, c);
}

// The top and left strips stop one pixel short, so the top-right and bottom-left corners take the
// bottomRight colour.
void Frame3d(QPainter& p, int l, int t, int r, int b, const QColor& topLeft, const QColor& bottomRight) {
  Fill(p, l, t, r - 1, t + 1, topLeft);
  Fill(p, l, t, l + 1, b - 1, topLeft);
  Fill(p, r - 1, t, r, b, bottomRight);
  Fill(p, l, b - 1, r, b, bottomRight);
}

void EtchedLine(QPainter& p, int l, int r, int y) {
  Fill(p, l, y, r, y + 1, SysQColor(SysColor::kBtnShadow));
  Fill(p, l, y + 1, r, y + 2, SysQColor(SysColor::kBtnHighlight));
}

void CheckMark(QPainter& p, QPoint at, const QColor& c) {
  // The top of each 3-pixel-high column: the stroke falls from 2 to 4 over three columns, then
  // climbs to 0, which makes a mark 7 wide and 7 high.
  static constexpr int kStart[] = {2, 3, 4, 3, 2, 1, 0};
  for (int i = 0; i < 7; ++i) Fill(p, at.x() + i, at.y() + kStart[i], at.x() + i + 1, at.y() + kStart[i] + 3, c);
}

void Bullet(QPainter& p, QPoint at, const QColor& c) {
  // Saved because the render hint, pen and brush change here while the caller goes on drawing with
  // the same painter.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawEllipse(QRect(at.x(), at.y(), 6, 6));
  p.restore();
}

void Icon(QPainter& p, const QImage& icon, QPoint at, bool disabled) {
  if (!disabled) {
    p.drawImage(at, icon);
    return;
  }
  // Greyed: the icon's shape in the shadow colour.
  QImage grey = icon.convertToFormat(QImage::Format_ARGB32);
  const QRgb shadow = SysQColor(SysColor::kBtnShadow).rgb();
  // Alpha above 127 becomes solid shadow and the rest fully clear, so soft edges turn hard.
  for (int y = 0; y < grey.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
    for (int x = 0; x < grey.width(); ++x)
      line[x] = qAlpha(line[x]) > 127 ? shadow : 0;
  }
  p.drawImage(at, grey);
}

void Text(QPainter& p, const MenuItemLook& item, int left, int right, int dx, int dy, const QColor& c) {
  const QRect box(left + dx, item.rect.top() + dy, right - left, item.rect.height());
  // The label is the part before the first tab, the accelerator what follows the last one; without
  // a tab only the label is drawn.
  const QString label = item.text.section(QLatin1Char('\t'), 0, 0);
  const qsizetype lastTab = item.text.lastIndexOf(QLatin1Char('\t'));
  p.setPen(c);
  p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
  if (lastTab >= 0)
    p.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, item.text.mid(lastTab + 1));
}

}  // namespace

MenuStyle ChooseMenuStyle(bool paletteDevice) {
  if (paletteDevice) return MenuStyle::kClassic;
  return GetSysColor(SysColor::kBtnFace) != GetSysColor(SysColor::kMenu) ? MenuStyle::kFlat : MenuStyle::kClassic;
}

QSize MeasureMenuItem(bool separator, int textWidth) {
  if (separator) return {0, kMenuBarHeight / 2};
  // With icons 16 by 15, a text 50 wide gives 50 + 32 + 1 = 83, and the height is max(19, 15 + 4)
  // = 19.
  return {textWidth + 2 * kIconW + 1, std::max(kMenuBarHeight, kIconH + 4)};
}

QPoint MenuIconBoxCorner(const QRect& item) {
  // For an item 25 high this is (25 - 15 - 4) / 2 = 3, so the box starts 4 pixels down. Items too
  // low for the box are clamped to 0.
  const int d = std::max(0, (item.height() - kIconH - 4) / 2);
  return {item.left() + 1, item.top() + d + 1};
}

void DrawMenuItem(QPainter& p, MenuStyle style, const MenuItemLook& item, const QFont& menuFont) {
  const int l = item.rect.left();
  const int t = item.rect.top();
  // QRect::right() is one less than left plus width, so the half-open edges are computed from the
  // sizes.
  const int r = l + item.rect.width();
  const int b = t + item.rect.height();
  const QColor face = SysQColor(SysColor::kBtnFace);  // A
  const QColor menu = SysQColor(SysColor::kMenu);     // B
  const QColor highlight = SysQColor(SysColor::kHighlight);
  const bool flat = style == MenuStyle::kFlat;
  // Two pixels past the right edge of the icon box, so the flat style's column encloses the box.
  const int column = l + kIconW + 5;
  p.save();
  p.setClipRect(item.rect);

  if (item.separator) {
    if (flat) {
      Fill(p, l, t, column, b, face);
      Fill(p, column, t, r, b, menu);
      EtchedLine(p, column + 4, r, t + (b - t) / 2);
    } else {
      Fill(p, l, t, r, b, face);
      EtchedLine(p, l, r, t + (b - t) / 2);
    }
    p.restore();
    return;
  }

  // Background and selection.
  if (flat) {
    if (item.selected) {
      Fill(p, l, t, r, b, ToQColor(LightenColor(GetSysColor(SysColor::kHighlight), 0.7)));
      Frame(p, l, t, r, b, highlight);
    } else {
      Fill(p, l, t, column, b, face);
      Fill(p, column, t, r, b, menu);
      Frame(p, l, t, r, b, menu);
      Frame(p, l, t, column, b, face);
    }
  } else {
    Fill(p, l, t, r, b, face);
    if (item.selected) {
      const bool boxed = item.icon != nullptr || item.checked;
      // The highlight starts to the right of the box when the box has contents, so the icon or
      // mark keeps the face colour around it.
      Fill(p, boxed ? l + kIconW + 5 : l, t, r, b, highlight);
    }
  }

  // The icon box: an icon, or a check mark or bullet for a checked item.
  const QPoint corner = MenuIconBoxCorner(item.rect);
  const int boxR = l + kIconW + 3;
  const int boxB = corner.y() + kIconH + 2;
  if (item.icon != nullptr) {
    if (!flat) Frame(p, corner.x(), corner.y(), boxR, boxB, face);
    if (item.checked) {
      // A selected item skips the light fill, so the background already painted stays visible
      // behind the icon.
      if (!item.selected) Fill(p, corner.x(), corner.y(), boxR, boxB, SysQColor(SysColor::k3dLight));
      Frame3d(p, corner.x(), corner.y(), boxR, boxB, SysQColor(SysColor::kBtnShadow), SysQColor(SysColor::kBtnHighlight));
    }
    Icon(p, *item.icon, {l + 2, corner.y() + 1}, item.disabled);
  } else if (item.checked) {
    const QColor mark = SysQColor(SysColor::kMenuText);
    if (flat) {
      Fill(p, corner.x(), corner.y(), boxR, boxB, ToQColor(LightenColor(GetSysColor(SysColor::kHighlight), 0.85)));
      Frame(p, corner.x(), corner.y(), boxR, boxB, highlight);
    } else {
      Fill(p, corner.x(), corner.y(), boxR, boxB,
           item.selected ? SysQColor(SysColor::kMenu) : SysQColor(SysColor::k3dLight));
      Frame3d(p, corner.x(), corner.y(), boxR, boxB, SysQColor(SysColor::kBtnShadow), SysQColor(SysColor::kBtnHighlight));
    }
    if (item.bullet) {
      Bullet(p, corner + QPoint(5, 4), mark);
    } else {
      CheckMark(p, corner + (flat ? QPoint(5, 4) : QPoint(4, 4)), mark);
    }
  }

  // The label and the accelerator.
  QFont font = menuFont;
  font.setBold(item.isDefault);
  p.setFont(font);
  const int textL = l + kIconW + 9;
  const int textR = r - kIconW;
  const QColor disabledText = ToQColor(OwnerDrawMenu::kDisabledTextColor);
  if (flat) {
    Text(p, item, textL, textR, 0, 0, item.disabled ? disabledText : SysQColor(SysColor::kMenuText));
  } else if (item.disabled && !item.selected) {
    // The light copy, one pixel down and right, goes first so that the grey text lies over it and
    // looks engraved.
    Text(p, item, textL, textR, 1, 1, SysQColor(SysColor::kBtnHighlight));
    Text(p, item, textL, textR, 0, 0, disabledText);
  } else if (item.disabled) {
    Text(p, item, textL, textR, 0, 0, face);
  } else {
    Text(p, item, textL, textR, 0, 0,
         item.selected ? SysQColor(SysColor::kHighlightText) : SysQColor(SysColor::kMenuText));
  }
  p.restore();
}
