#pragma once
// Paints an engine frame on a widget. The engine's B, G, R, A rows are
// QImage::Format_ARGB32 on little-endian machines, so the host copies its
// finished frame straight into the image's bits.

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "engine/render/pixel_buffer.h"

// `frame` is kept at the widget's size (black where the host writes nothing);
// `copy` gets it as a PixelBuffer.
template <class Copy>
void PaintFrame(QWidget& widget, QImage& frame, Copy copy) {
  if (frame.size() != widget.size()) {
    frame = QImage(widget.size(), QImage::Format_ARGB32);
    frame.fill(Qt::black);
  }
  if (frame.isNull()) return;
  PixelBuffer target;
  target.pixels = frame.bits();
  target.width = frame.width();
  target.height = frame.height();
  copy(target);
  QPainter painter(&widget);
  painter.drawImage(0, 0, frame);
}
