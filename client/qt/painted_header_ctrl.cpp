/*
 * Paints header sections itself instead of leaving them to the Qt style. The base class's
 * paintEvent calls paintSection for the visible sections, and the strip left over to their right
 * is then filled in the same face colour. SetSortColumn and the mouse handlers only change the
 * sort and pressed state and ask the viewport to update; the next paint reads that state. Titles
 * and their alignment come from the model's header data.
 */
#include "client/qt/painted_header_ctrl.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

#include "client/qt/qt_colors.h"
#include "client/report_list.h"

namespace {

// A line as the desktop draws one: every pixel from `from` up to, but not
// including, `to`.
void LineTo(QPainter& p, QPoint from, QPoint to, const QColor& color) {
  // Bresenham's line: `err` carries the distance from the ideal line, and one pass may step both
  // axes. From (0,0) to (2,1) it paints (0,0) and (1,1), then stops on (2,1) unpainted.
  int x = from.x();
  int y = from.y();
  const int dx = std::abs(to.x() - x);
  const int dy = -std::abs(to.y() - y);
  const int sx = x < to.x() ? 1 : -1;
  const int sy = y < to.y() ? 1 : -1;
  int err = dx + dy;
  while (x != to.x() || y != to.y()) {
    p.fillRect(x, y, 1, 1, color);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace

PaintedHeaderCtrl::PaintedHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(true);
  setHighlightSections(false);
}

void PaintedHeaderCtrl::SetSortColumn(int column, bool ascending) {
  sortColumn_ = column;
  sortAscending_ = ascending;
  viewport()->update();
}

void PaintedHeaderCtrl::mousePressEvent(QMouseEvent* event) {
  QHeaderView::mousePressEvent(event);
  // A press on a divider resizes; only a press inside a cell pushes it.
  const int at = logicalIndexAt(event->position().toPoint());
  const int x = event->position().toPoint().x();
  // In a 100 pixel cell starting at 0, x from 3 to 97 counts as inside; 0 to 2 and 98 to 99 belong
  // to the dividers. Past the last section `at` is -1, which leaves nothing pressed.
  const bool onDivider = at >= 0 && (x - sectionViewportPosition(at) < 3 ||
                                     sectionViewportPosition(at) + sectionSize(at) - x < 3);
  pressed_ = event->button() == Qt::LeftButton && !onDivider ? at : -1;
  viewport()->update();
}

void PaintedHeaderCtrl::mouseReleaseEvent(QMouseEvent* event) {
  QHeaderView::mouseReleaseEvent(event);
  pressed_ = -1;
  viewport()->update();
}

void PaintedHeaderCtrl::paintEvent(QPaintEvent* event) {
  QHeaderView::paintEvent(event);
  // Past the last column the header is plain button face too.
  const int end = length() - offset();
  if (end >= viewport()->width()) return;
  QPainter painter(viewport());
  painter.fillRect(QRect(end, 0, viewport()->width() - end, viewport()->height()), SysQColor(SysColor::kBtnFace));
}

void PaintedHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  painter->save();
  painter->setClipRect(rect);
  painter->fillRect(rect, SysQColor(SysColor::kBtnFace));
  painter->setFont(font());
  const int s = painter->fontMetrics().horizontalAdvance(QLatin1Char(' '));

  // Windows-style edges: right and bottom are one past the last pixel.
  int left = rect.left();
  int top = rect.top();
  int right = rect.left() + rect.width();
  const int bottom = rect.top() + rect.height();
  if (logicalIndex == pressed_) {
    top += 2;
    left += 1;
    right += 1;
  }

  const QString title = model() != nullptr ? model()->headerData(logicalIndex, orientation()).toString() : QString();
  const int format = model() != nullptr ? model()->headerData(logicalIndex, orientation(), Qt::UserRole).toInt() : 0;
  const bool sorted = logicalIndex == sortColumn_;
  // QRect takes an inclusive bottom-right corner, hence the -1s. With s = 4 and a cell from 0 to
  // 100 the text covers 8 to 91, or 8 to 67 when sorted, which keeps it clear of the triangle,
  // whose leftmost pixel is 79.
  QRect text(QPoint(left + 2 * s, top), QPoint(right - 2 * s - (sorted ? 6 * s : 0) - 1, bottom - 1));
  if (!text.isEmpty() && !title.isEmpty()) {
    Qt::Alignment align = Qt::AlignVCenter;
    align |= format == ReportColumn::kCenter ? Qt::AlignHCenter
             : format == ReportColumn::kRight ? Qt::AlignRight
                                              : Qt::AlignLeft;
    painter->setPen(SysQColor(SysColor::kMenuText));
    painter->drawText(text, static_cast<int>(align) | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(title, Qt::ElideRight, text.width()));
  }

  if (sorted) {
    // `right` has already moved with a pressed cell, so the triangle shifts one pixel sideways but
    // not down.
    const int r = right;
    const int b = bottom;
    const QColor lit = SysQColor(SysColor::kBtnHighlight);
    const QColor dark = SysQColor(SysColor::kBtnShadow);
    if (sortAscending_) {
      // LineTo leaves out its end pixel, so the lower right corner, where this line ends, is
      // painted by the start of the next one.
      LineTo(*painter, {r - 4 * s, 2 * s - 1}, {r - 3 * s, b - 2 * s}, lit);
      LineTo(*painter, {r - 3 * s, b - 2 * s}, {r - 5 * s - 2, b - 2 * s}, lit);
      LineTo(*painter, {r - 5 * s - 1, b - 2 * s - 1}, {r - 4 * s, 2 * s - 2}, dark);
    } else {
      LineTo(*painter, {r - 3 * s, 2 * s - 1}, {r - 4 * s - 1, b - 2 * s + 1}, lit);
      LineTo(*painter, {r - 4 * s - 1, b - 2 * s}, {r - 5 * s - 1, 2 * s - 1}, dark);
      LineTo(*painter, {r - 5 * s - 1, 2 * s - 1}, {r - 3 * s, 2 * s - 1}, dark);
    }
  }
  painter->restore();
}
