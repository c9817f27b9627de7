#pragma once
// Qt mouse and key events handed to an engine host in the engine's shape.
// Both engine views use it; `Host` has the host's On... input operations.

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/qt/input_translate.h"

namespace host_input {

inline uint32_t Flags(const QMouseEvent& event) {
  return platform::MouseFlags(event.buttons(), event.modifiers());
}
inline int X(const QMouseEvent& event) { return static_cast<int>(event.position().x()); }
inline int Y(const QMouseEvent& event) { return static_cast<int>(event.position().y()); }

template <class Host>
void Move(Host& host, const QMouseEvent& event) {
  host.OnMouseMove(Flags(event), X(event), Y(event));
}

// A press, or the second press of a double click: the router tells double clicks apart itself.
template <class Host>
void Press(Host& host, const QMouseEvent& event) {
  switch (event.button()) {
    case Qt::LeftButton:
      host.OnLeftButtonDown(Flags(event), X(event), Y(event));
      break;
    case Qt::RightButton:
      host.OnRightButtonDown(Flags(event), X(event), Y(event));
      break;
    case Qt::MiddleButton:
      host.OnMiddleButtonDown(Flags(event), X(event), Y(event));
      break;
    default:
      break;
  }
}

template <class Host>
void Release(Host& host, const QMouseEvent& event) {
  switch (event.button()) {
    case Qt::LeftButton:
      host.OnLeftButtonUp(Flags(event), X(event), Y(event));
      break;
    case Qt::RightButton:
      host.OnRightButtonUp(Flags(event), X(event), Y(event));
      break;
    case Qt::MiddleButton:
      host.OnMiddleButtonUp(Flags(event), X(event), Y(event));
      break;
    default:
      break;
  }
}

template <class Host>
void Wheel(Host& host, const QWheelEvent& event) {
  const QPoint at = event.position().toPoint();
  host.OnMouseWheel(platform::MouseFlags(event.buttons(), event.modifiers()), platform::WheelDelta(event), at.x(),
                    at.y());
}

// Keys without a virtual-key code are not passed on.
template <class Host>
void Key(Host& host, const QKeyEvent& event) {
  const platform::KeyInput key = platform::TranslateKey(event);
  if (key.key == 0) return;
  if (event.type() == QEvent::KeyRelease) {
    host.OnKeyUp(key.key, key.repeat, key.flags);
  } else {
    host.OnKeyDown(key.key, key.repeat, key.flags);
  }
}

}  // namespace host_input
