/*
 * Paints push buttons, scroll bars and splitter bars from skin pictures over a base style. Each
 * drawing override tries its picture first and hands the call to QProxyStyle when the element is
 * not one it treats or the picture is missing, so a skin may cover only some widgets. Button
 * states come from SkinStateOf, while scroll bars work out a state for each part. The pixmaps are
 * shared and read-only.
 */
#include "client/skin/qt/skin_style.h"

#include <QAbstractButton>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>

// QProxyStyle takes ownership of the base style, so the caller must not delete it or give it to
// another proxy.
SkinStyle::SkinStyle(QStyle* base, std::shared_ptr<const SkinPixmaps> pixmaps,
                     std::optional<ColorRef> buttonText, int scrollBarWidth, QPixmap splitterVertical,
                     QPixmap splitterHorizontal)
    : QProxyStyle(base),
      pixmaps_(std::move(pixmaps)),
      buttonText_(buttonText),
      scrollBarWidth_(scrollBarWidth),
      splitterVertical_(std::move(splitterVertical)),
      splitterHorizontal_(std::move(splitterHorizontal)) {}

// The first match wins: a checked button counts as pressed even under the mouse, and a disabled
// one shows neither.
SkinState SkinStateOf(const QStyleOption& option) {
  if (!(option.state & QStyle::State_Enabled)) return SkinState::kDisabled;
  if (option.state & (QStyle::State_Sunken | QStyle::State_On)) return SkinState::kPressed;
  if (option.state & QStyle::State_MouseOver) return SkinState::kHover;
  return SkinState::kNormal;
}

void SkinStyle::polish(QWidget* widget) {
  QProxyStyle::polish(widget);
  // The hover cells of buttons and scroll bars need hover events.
  if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QScrollBar*>(widget)) {
    widget->setAttribute(Qt::WA_Hover, true);
  }
}

void SkinStyle::unpolish(QWidget* widget) {
  if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QScrollBar*>(widget)) {
    widget->setAttribute(Qt::WA_Hover, false);
  }
  QProxyStyle::unpolish(widget);
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
  // The picture is painted inside the condition, and only for the two button panels. A false
  // result means nothing was drawn and the base style takes over below.
  if ((element == PE_PanelButtonCommand || element == PE_PanelButtonBevel) &&
      PaintSkinPicture(*painter, pixmaps_->button, option->rect, static_cast<int>(SkinStateOf(*option)))) {
    return;
  }
  if (element == PE_FrameFocusRect && !pixmaps_->button.IsNull() && qobject_cast<const QAbstractButton*>(widget)) {
    return;  // the skin's button pictures show the state themselves
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
  if (element == CE_PushButtonLabel && buttonText_) {
    // The option is const, so the colour goes into a copy. setColor without a group sets it for
    // all colour groups, so disabled labels get the skin's colour too.
    QStyleOptionButton label = *qstyleoption_cast<const QStyleOptionButton*>(option);
    label.palette.setColor(QPalette::ButtonText, SkinQColor(*buttonText_));
    QProxyStyle::drawControl(element, &label, painter, widget);
    return;
  }
  if (element == CE_Splitter) {
    // A horizontal splitter's bars stand upright.
    const bool tall = option->state & State_Horizontal;
    const QPixmap& tile = tall ? splitterVertical_ : splitterHorizontal_;
    if (!tile.isNull()) {
      // The last argument is the offset into the tile, which ties the pattern to the painter's
      // origin and not to the bar's corner: with a tile 8 wide, a bar starting at x 10 begins at
      // the tile's column 2.
      painter->drawTiledPixmap(option->rect, tile, option->rect.topLeft());
      return;
    }
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const {
  if (control == CC_ScrollBar && DrawScrollBar(option, painter, widget)) return;
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// All or nothing: track, thumb and arrows are checked before the first paint, so on false the base
// style draws a whole bar and skin and base parts are not mixed.
bool SkinStyle::DrawScrollBar(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (!bar || pixmaps_->scrollTrack.IsNull() || pixmaps_->scrollThumb.IsNull() ||
      pixmaps_->scrollArrows.IsNull()) {
    return false;
  }
  const bool horizontal = bar->orientation == Qt::Horizontal;
  PaintSkinPicture(*painter, horizontal ? pixmaps_->scrollTrackTurned : pixmaps_->scrollTrack, bar->rect);

  // The option's flags describe the whole bar, and activeSubControls tells which part they
  // concern. With the down arrow held, that arrow gets column 2 while the thumb and the up arrow
  // keep column 0.
  const auto stateOf = [&](SubControl part) {
    if (!(bar->state & State_Enabled)) return SkinState::kDisabled;
    if ((bar->activeSubControls & part) && (bar->state & State_Sunken)) return SkinState::kPressed;
    if ((bar->activeSubControls & part) && (bar->state & State_MouseOver)) return SkinState::kHover;
    return SkinState::kNormal;
  };
  const ScrollArrow sub = horizontal ? ScrollArrow::kLeft : ScrollArrow::kUp;
  const ScrollArrow add = horizontal ? ScrollArrow::kRight : ScrollArrow::kDown;
  // The rectangles come from the base style, so the pictures sit where it places the parts. In the
  // arrow picture the state is the column and the direction the row: down is row 1, left row 2.
  PaintSkinPicture(*painter, pixmaps_->scrollArrows, subControlRect(CC_ScrollBar, bar, SC_ScrollBarSubLine, widget),
                   static_cast<int>(stateOf(SC_ScrollBarSubLine)), static_cast<int>(sub));
  PaintSkinPicture(*painter, pixmaps_->scrollArrows, subControlRect(CC_ScrollBar, bar, SC_ScrollBarAddLine, widget),
                   static_cast<int>(stateOf(SC_ScrollBarAddLine)), static_cast<int>(add));
  // With an empty range there is nothing to scroll, so the track stays without a thumb.
  if (bar->maximum > bar->minimum) {
    PaintSkinPicture(*painter, horizontal ? pixmaps_->scrollThumbTurned : pixmaps_->scrollThumb,
                     subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget),
                     static_cast<int>(stateOf(SC_ScrollBarSlider)));
  }
  return true;
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  // The extent is the width of a vertical bar and the height of a horizontal one.
  if (metric == PM_ScrollBarExtent && !pixmaps_->scrollTrack.IsNull()) return scrollBarWidth_;
  return QProxyStyle::pixelMetric(metric, option, widget);
}
