/*
 * Paints the stripes in their current colours and turns them one step per timer tick. Between
 * Start and Stop only the timer drives the motion; painting reads the stripes without changing
 * them.
 */
#include "client/qt/wait_bar.h"

#include <QPainter>

#include "client/qt/qt_colors.h"

WaitBar::WaitBar(QWidget* parent) : QWidget(parent) {
  // With this attribute Qt does not clear the widget first, so paintEvent has to cover its whole
  // area.
  setAttribute(Qt::WA_OpaquePaintEvent);
  stripes_.SetColors(0xFFFFFF, 0xFFFFFF);
  connect(&timer_, &QTimer::timeout, this, [this] {
    stripes_.Rotate();
    // repaint() paints at once, whereas update() would leave the step waiting for a later paint
    // event.
    repaint();
  });
}

void WaitBar::SetColors(ColorRef peak, ColorRef background) {
  stripes_.SetColors(peak, background);
  update();
}

void WaitBar::Start(int periodMs) {
  timer_.stop();
  timer_.start(periodMs);
}

void WaitBar::Stop() { timer_.stop(); }

void WaitBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const platform::Rect client{0, 0, width(), height()};
  painter.fillRect(rect(), ToQColor(stripes_.Background()));
  for (int i = 0; i < WaitBarStripes::kCount; ++i) {
    const platform::Rect r = WaitBarStripes::StripeRect(client, i);
    painter.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), ToQColor(stripes_.Colors()[i]));
  }
}
