/*
 * Translates Qt widget events into the engine's input structures and hands them to the host at
 * once, in the GUI thread. Painting goes the other way: the host fills a buffer owned by the
 * widget, which is then drawn in one piece. Input that has no engine counterpart, such as extra
 * mouse buttons or keys without a code, is dropped here.
 */
#include "engine/host/qt/engine_host_view.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include "platform/qt/input_translate.h"

namespace {

MouseButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return MouseButton::kLeft;
    case Qt::RightButton:
      return MouseButton::kRight;
    case Qt::MiddleButton:
      return MouseButton::kMiddle;
    default:
      return MouseButton::kNone;
  }
}

MouseInput InputOf(MouseAction action, const QMouseEvent& event) {
  MouseInput input;
  input.action = action;
  input.button = ButtonOf(event.button());
  input.flags = platform::MouseFlags(event.buttons(), event.modifiers());
  input.x = static_cast<int>(event.position().x());
  input.y = static_cast<int>(event.position().y());
  return input;
}

}  // namespace

EngineHostView::EngineHostView(HostWindowEvents& host, QWidget* parent) : QWidget(parent), host_(host) {
  // Without tracking, Qt reports moves only while a button is held, and the host would see no
  // hovering.
  setMouseTracking(true);
  // Every pixel comes from the host's frame.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void EngineHostView::InvalidateRect(const platform::Rect& rect) {
  // QRect takes a width and height, not the right and bottom edges. update() schedules a paint and
  // does not draw at once.
  update(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

// Asks for the cursor's position at the time of the call, so it works without a mouse event. It
// compares with the widget's rectangle alone, so a window lying on top makes no difference.
bool EngineHostView::CursorInside() const { return rect().contains(mapFromGlobal(QCursor::pos())); }

void EngineHostView::paintEvent(QPaintEvent* /*event*/) {
  if (frame_.size() != size()) {
    frame_ = QImage(size(), QImage::Format_ARGB32);
    frame_.fill(Qt::black);
  }
  // A widget with no width or height gives a null image, which has no pixels to hand out.
  if (frame_.isNull()) return;
  PixelBuffer target;
  // The pointer is good for this paint; a later change of size replaces the image and its memory.
  target.pixels = frame_.bits();
  target.width = frame_.width();
  target.height = frame_.height();
  host_.OnPaint(target);
  QPainter painter(this);
  painter.drawImage(0, 0, frame_);
}

void EngineHostView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  host_.OnSize(event->size().width(), event->size().height());
}

void EngineHostView::mouseMoveEvent(QMouseEvent* event) {
  host_.OnMouse(InputOf(MouseAction::kMove, *event));
  // Windows asks for the cursor on every move over the window.
  host_.OnSetCursor();
}

void EngineHostView::Button(MouseAction action, const QMouseEvent& event) {
  if (ButtonOf(event.button()) != MouseButton::kNone) host_.OnMouse(InputOf(action, event));
}

void EngineHostView::mousePressEvent(QMouseEvent* event) { Button(MouseAction::kDown, *event); }

// Qt sends this event in place of the second press, so without it the host would get a release
// with no press before it.
void EngineHostView::mouseDoubleClickEvent(QMouseEvent* event) { Button(MouseAction::kDown, *event); }

void EngineHostView::mouseReleaseEvent(QMouseEvent* event) { Button(MouseAction::kUp, *event); }

void EngineHostView::wheelEvent(QWheelEvent* event) {
  MouseInput input;
  input.action = MouseAction::kWheel;
  input.flags = platform::MouseFlags(event->buttons(), event->modifiers());
  const QPoint at = event->position().toPoint();
  input.x = at.x();
  input.y = at.y();
  input.wheelDelta = platform::WheelDelta(*event);
  host_.OnMouse(input);
}

// Keys without a virtual-key code are not passed on.
void EngineHostView::Key(const QKeyEvent& event) {
  const platform::KeyInput key = platform::TranslateKey(event);
  if (key.key == 0) return;
  host_.OnKey(event.type() == QEvent::KeyRelease ? KeyAction::kUp : KeyAction::kDown, key.key, key.repeat,
              key.flags);
}

void EngineHostView::keyPressEvent(QKeyEvent* event) {
  Key(*event);
  // Accepted even when Key dropped it, so the key does not travel on to the parent widget.
  event->accept();
}

void EngineHostView::keyReleaseEvent(QKeyEvent* event) {
  Key(*event);
  event->accept();
}
