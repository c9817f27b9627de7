#pragma once
// The style of every widget while a skin is loaded: push buttons, scroll bars
// and splitter bars drawn from the skin's pictures, everything else as the
// base style draws it. A new style is made for each skin, so switching skins
// re-polishes every widget.

#include <memory>

#include <QPixmap>
#include <QProxyStyle>

#include "client/skin/qt/skin_pixmaps.h"

class SkinStyle : public QProxyStyle {
 public:
  // `splitterVertical` and `splitterHorizontal` tile tall and wide splitter
  // bars; either may be null.
  SkinStyle(QStyle* base, std::shared_ptr<const SkinPixmaps> pixmaps, std::optional<ColorRef> buttonText,
            int scrollBarWidth, QPixmap splitterVertical, QPixmap splitterHorizontal);

  void polish(QWidget* widget) override;
  void unpolish(QWidget* widget) override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

 private:
  bool DrawScrollBar(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;

  std::shared_ptr<const SkinPixmaps> pixmaps_;
  std::optional<ColorRef> buttonText_;
  int scrollBarWidth_;
  QPixmap splitterVertical_;
  QPixmap splitterHorizontal_;
};

// The cell of a state strip that the option's state picks.
SkinState SkinStateOf(const QStyleOption& option);
