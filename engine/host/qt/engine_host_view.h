#pragma once
// The Qt widget under both engine views: it paints the host's finished frame
// (the engine's B, G, R, A rows are QImage::Format_ARGB32 on little-endian
// machines, so nothing is converted), hands its size, mouse and keys in the
// engine's shape to the host, and shows the router's cursor through its sink.
// GUI thread only.

#include <QImage>
#include <QWidget>

#include "engine/host/host_input.h"
#include "engine/host/qt/widget_cursor_sink.h"
#include "platform/rect.h"

class EngineHostView : public QWidget {
 protected:
  // The host is usually a member of the derived view: it is only used once events arrive.
  EngineHostView(HostWindowEvents& host, QWidget* parent);

  // The window side of both hosts' window interfaces.
  void InvalidateRect(const platform::Rect& rect);
  bool CursorInside() const;
  CursorSink& Cursor() { return cursor_; }

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void Button(MouseAction action, const QMouseEvent& event);
  void Key(const QKeyEvent& event);

  HostWindowEvents& host_;
  WidgetCursorSink cursor_{*this};
  QImage frame_;  // kept at the widget's size, black where the host writes nothing
};
