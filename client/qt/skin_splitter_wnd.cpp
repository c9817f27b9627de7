/*
 * Draws a splitter's bars and pane borders from a style number, a colour and bitmaps held by
 * SkinSplitterWnd. QSplitter asks createHandle for its bars, and AddPane wraps each pane in a
 * PaneCell. Both child types keep a pointer to the splitter and read its current settings at paint
 * time, where PlanSplitterDrawing decides what to draw. The setters therefore only store their
 * values and call Repaint.
 */
#include "client/qt/skin_splitter_wnd.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

#include "client/qt/qt_colors.h"
#include "client/splitter_drawing.h"

namespace {

// The right and bottom lines own the shared corners: in a 4 x 3 frame the top line covers x 0 to
// 2, the right line all of x 3, and the bottom line starts at x 0.
void Frame3d(QPainter& p, const QRect& r, ColorRef topLeft, ColorRef bottomRight) {
  const QColor tl = ToQColor(topLeft);
  const QColor br = ToQColor(bottomRight);
  p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), tl);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), tl);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
}

// Copies of the bitmap aligned to the splitter's grid: the first at the
// phase of the rectangle's place in the splitter.
void TileBitmap(QPainter& p, const QPixmap& bitmap, const QRect& rect, QPoint inSplitter) {
  const std::optional<TilePhase> phase = TilePhaseAt(inSplitter.x(), inSplitter.y(), bitmap.width(), bitmap.height());
  if (!phase) return;
  p.drawTiledPixmap(rect, bitmap, QPoint(phase->x, phase->y));
}

void DrawBitmapAt(QPainter& p, const QPixmap& bitmap, QPoint at) {
  if (bitmap.width() > 0) p.drawPixmap(at, bitmap);
}

class SkinSplitterHandle : public QSplitterHandle {
 public:
  SkinSplitterHandle(Qt::Orientation orientation, SkinSplitterWnd* parent)
      : QSplitterHandle(orientation, parent), owner_(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    const SplitterDrawing plan = PlanSplitterDrawing(owner_->BarStyle(), SplitterPart::kBar, owner_->BarColor());
    if (plan.DrawsNothing()) return;
    QPainter p(this);
    // The layers go from bottom to top: toolkit look, fill, tiles, corner bitmap. A later one
    // covers what is already there.
    if (plan.toolkit) {
      QStyleOption opt;
      opt.initFrom(this);
      opt.rect = rect();
      if (orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
      style()->drawControl(QStyle::CE_Splitter, &opt, &p, owner_);
    }
    if (plan.fill) p.fillRect(rect(), ToQColor(*plan.fill));
    // pos() is the bar's place in the splitter, so the tiles stay on the splitter's grid when the
    // bar is dragged.
    if (plan.tileBitmap) TileBitmap(p, owner_->BarBitmapFor(size()), rect(), pos());
    if (plan.cornerBitmap) DrawBitmapAt(p, owner_->CornerBitmap(), {0, 0});
  }

 private:
  SkinSplitterWnd* owner_;
};

// Holds one pane inside the splitter's border, or over it, and draws that border.
class PaneCell : public QWidget {
 public:
  PaneCell(QWidget* pane, SkinSplitterWnd::PaneFit fit, SkinSplitterWnd* owner) : QWidget(owner), owner_(owner) {
    auto* layout = new QVBoxLayout(this);
    // With no margin the pane lies over the border, as a child widget is painted on top of its
    // parent.
    const int margin = fit == SkinSplitterWnd::PaneFit::kInsideBorder ? SkinSplitterWnd::kBorder : 0;
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    layout->addWidget(pane);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const SplitterDrawing plan = PlanSplitterDrawing(owner_->BarStyle(), SplitterPart::kBorder, owner_->BarColor());
    if (!plan.frame) return;
    QPainter p(this);
    Frame3d(p, rect(), plan.frame->first, plan.frame->second);
  }

 private:
  SkinSplitterWnd* owner_;
};

}  // namespace

SkinSplitterWnd::SkinSplitterWnd(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent), barColor_(GetSysColor(SysColor::kBtnShadow)) {
  setHandleWidth(kBarSize);
  setChildrenCollapsible(false);
  setOpaqueResize(true);
}

void SkinSplitterWnd::Repaint() {
  update();
  for (int i = 0; i < count(); ++i) {
    if (QSplitterHandle* bar = handle(i)) bar->update();
    if (QWidget* cell = widget(i)) cell->update();
  }
}

void SkinSplitterWnd::SetBarStyle(int style) {
  style_ = style;
  Repaint();
}

void SkinSplitterWnd::SetBarColor(ColorRef color) {
  barColor_ = color;
  Repaint();
}

void SkinSplitterWnd::SetBarBitmaps(const QPixmap& vertical, const QPixmap& horizontal) {
  vertical_ = vertical;
  horizontal_ = horizontal;
  Repaint();
}

void SkinSplitterWnd::SetCornerBitmap(const QPixmap& corner) {
  corner_ = corner;
  Repaint();
}

// The cell's layout makes the pane a child of the cell, and addWidget makes the cell a child of
// the splitter, so both are deleted with the splitter.
void SkinSplitterWnd::AddPane(QWidget* pane, PaneFit fit) { addWidget(new PaneCell(pane, fit, this)); }

const QPixmap& SkinSplitterWnd::BarBitmapFor(const QSize& bar) const {
  // A 200 x 6 bar takes the horizontal bitmap and a 6 x 200 one the vertical; a square bar also
  // takes the vertical one.
  return bar.width() > bar.height() ? horizontal_ : vertical_;
}

QSplitterHandle* SkinSplitterWnd::createHandle() { return new SkinSplitterHandle(orientation(), this); }
