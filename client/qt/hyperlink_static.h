#pragma once
// A static text shown as a link: the link colour, the visited colour once
// visited, the hover colour while the mouse is over it (the mouse is held
// until it leaves), a hand cursor and the link text as its tooltip.

#include <QCursor>
#include <QLabel>

#include <optional>

#include "client/text_helpers.h"

class HyperlinkStatic : public QLabel {
 public:
  static constexpr ColorRef kLinkColor = 0xEE0000;
  static constexpr ColorRef kVisitedColor = 0x8B1A55;
  // For the hover colour: the desktop's highlight colour.
  static constexpr int64_t kSystemHighlight = -1;

  explicit HyperlinkStatic(const QString& text, QWidget* parent = nullptr);

  // The text the tooltip shows; the label's text when empty.
  void SetLinkText(const QString& link);
  QString LinkText() const { return link_.isEmpty() ? text() : link_; }
  void SetColours(ColorRef link, ColorRef visited, int64_t hover = kSystemHighlight);
  void SetVisited(bool visited);
  void SetUnderline(bool underline);
  // Size the label to its text, keeping it in place as its alignment says.
  void SetAdjustSize(bool adjust);
  void SetLinkCursor(const QCursor& cursor);

  bool IsHovering() const { return hovering_; }
  // The colour the text is drawn in now.
  ColorRef TextColor() const;
  // Where the mouse is, in the label's coordinates.
  void OnMouseMove(const QPoint& point);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void AdjustSize();

  ColorRef linkColor_ = kLinkColor;
  ColorRef visitedColor_ = kVisitedColor;
  std::optional<ColorRef> hoverColor_;
  bool hovering_ = false;
  bool visited_ = false;
  bool underline_ = false;
  bool adjust_ = false;
  QString link_;
};
