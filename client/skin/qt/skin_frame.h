#pragma once
// The main frame's skinned decoration: the window manager's frame is dropped
// and the frame draws the skin's border itself, with a caption bar (title,
// skin menu button, minimise, maximise or restore, close) in the place of
// the menu bar. Dragging the caption moves the window, dragging the border
// resizes it, a double click on the caption maximises or restores.

#include <QAbstractButton>
#include <QWidget>

#include "client/skin/skin_definition.h"

class QMainWindow;
class SkinEngine;

class SkinCaptionButton : public QAbstractButton {
 public:
  SkinCaptionButton(const SkinEngine& engine, CaptionButton kind, QWidget* parent);
  void SetKind(CaptionButton kind);
  CaptionButton Kind() const { return kind_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const SkinEngine& engine_;
  CaptionButton kind_;
};

class SkinCaptionBar : public QWidget {
 public:
  SkinCaptionBar(SkinEngine& engine, QMainWindow* frame, bool withMenuButton);
  QSize sizeHint() const override;
  // After a skin change or a change of the frame's state.
  void Refresh();
  SkinCaptionButton* MenuButton() const { return menu_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Place();

  SkinEngine& engine_;
  QMainWindow* frame_;
  SkinCaptionButton* menu_ = nullptr;
  SkinCaptionButton* minimise_;
  SkinCaptionButton* maximise_;
  SkinCaptionButton* close_;
};

class SkinFrameDecoration : public QObject {
 public:
  // Owned by the frame.
  SkinFrameDecoration(SkinEngine& engine, QMainWindow* frame, bool withMenuButton);
  SkinCaptionBar* Caption() const { return caption_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refresh();
  void PaintBorder();
  // The window edges under a point of the frame, none inside the border.
  Qt::Edges EdgesAt(const QPoint& pos) const;

  SkinEngine& engine_;
  QMainWindow* frame_;
  SkinCaptionBar* caption_;
};
