#pragma once
// The main frame's splitter: thin bars (5 pixels) painted in one of five
// styles with flat colours or the skin's bitmaps, and a one-pixel border
// around each pane drawn as the style says (splitter_drawing.h).

#include <QPixmap>
#include <QSplitter>

#include "client/text_helpers.h"

class SkinSplitterWnd : public QSplitter {
 public:
  static constexpr int kBarSize = 5;
  static constexpr int kBorder = 1;

  explicit SkinSplitterWnd(Qt::Orientation orientation, QWidget* parent = nullptr);

  void SetBarStyle(int style);
  int BarStyle() const { return style_; }
  void SetBarColor(ColorRef color);
  ColorRef BarColor() const { return barColor_; }
  // Tiled over tall bars and over wide bars.
  void SetBarBitmaps(const QPixmap& vertical, const QPixmap& horizontal);
  // Drawn at each bar's top-left corner in style 3.
  void SetCornerBitmap(const QPixmap& corner);
  // Where a pane lies in its cell: inside the cell's border, or over it, so
  // that the pane has the whole cell and no border line shows around it.
  enum class PaneFit { kInsideBorder, kOverBorder };
  void AddPane(QWidget* pane, PaneFit fit = PaneFit::kInsideBorder);

  const QPixmap& BarBitmapFor(const QSize& bar) const;
  const QPixmap& CornerBitmap() const { return corner_; }

 protected:
  QSplitterHandle* createHandle() override;

 private:
  void Repaint();

  int style_ = 0;
  ColorRef barColor_;
  QPixmap vertical_;
  QPixmap horizontal_;
  QPixmap corner_;
};
