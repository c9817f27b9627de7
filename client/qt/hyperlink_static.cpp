/*
 * Draws a label's text in a colour picked from its state: hovering wins over visited, and visited
 * over plain. Mouse moves drive the hover state through a mouse grab. The setters store a value
 * and then repaint, or refit the label to its text when that is switched on.
 */
#include "client/qt/hyperlink_static.h"

#include <QMouseEvent>
#include <QPainter>

#include "client/qt/gui_fonts.h"
#include "client/qt/qt_colors.h"

HyperlinkStatic::HyperlinkStatic(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setFont(DefaultGuiFont());
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
  setToolTip(LinkText());
}

void HyperlinkStatic::SetLinkText(const QString& link) {
  link_ = link;
  setToolTip(LinkText());
}

void HyperlinkStatic::SetColours(ColorRef link, ColorRef visited, int64_t hover) {
  linkColor_ = link;
  visitedColor_ = visited;
  // An empty optional means the highlight colour is looked up whenever the text colour is asked
  // for, so it follows the system colour. Other values are narrowed to a ColorRef.
  hoverColor_ = hover == kSystemHighlight ? std::nullopt : std::optional<ColorRef>(static_cast<ColorRef>(hover));
  update();
}

void HyperlinkStatic::SetVisited(bool visited) {
  visited_ = visited;
  update();
}

void HyperlinkStatic::SetUnderline(bool underline) {
  underline_ = underline;
  QFont linkFont = font();
  linkFont.setUnderline(underline);
  setFont(linkFont);
  AdjustSize();
}

void HyperlinkStatic::SetAdjustSize(bool adjust) {
  adjust_ = adjust;
  AdjustSize();
}

void HyperlinkStatic::SetLinkCursor(const QCursor& cursor) { setCursor(cursor); }

ColorRef HyperlinkStatic::TextColor() const {
  if (hovering_) return hoverColor_.value_or(GetSysColor(SysColor::kHighlight));
  return visited_ ? visitedColor_ : linkColor_;
}

void HyperlinkStatic::OnMouseMove(const QPoint& point) {
  if (!hovering_) {
    hovering_ = true;
    repaint();
    // The grab keeps move events coming once the pointer is outside the label; without it the
    // branch below would not learn that the pointer has left.
    grabMouse();
  } else if (!rect().contains(point)) {
    hovering_ = false;
    releaseMouse();
    repaint();
  }
}

void HyperlinkStatic::mouseMoveEvent(QMouseEvent* event) {
  QLabel::mouseMoveEvent(event);
  OnMouseMove(event->position().toPoint());
}

void HyperlinkStatic::AdjustSize() {
  if (!adjust_) return;
  const QSize extent = fontMetrics().size(Qt::TextSingleLine, text());
  const QRect old = geometry();
  int x = old.x();
  int y = old.y();
  // Centres the text's box on the old one: a label 20 high with text 12 high moves down by 4.
  if (alignment() & Qt::AlignVCenter) y = old.y() + (old.height() - extent.height()) / 2;
  if (alignment() & Qt::AlignHCenter) {
    x = old.x() + (old.width() - extent.width()) / 2;
  } else if (alignment() & Qt::AlignRight) {
    x = old.x() + old.width() - extent.width();
  }
  setGeometry(x, y, extent.width(), extent.height());
}

void HyperlinkStatic::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(ToQColor(TextColor()));
  painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, text());
}
