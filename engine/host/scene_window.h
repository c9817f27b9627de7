#pragma once
// What an engine scene's host needs of the window it draws into: repaints and
// whether the mouse is over it. The window toolkit implements it; tests record it.

#include "platform/rect.h"

class SceneWindow {
 public:
  virtual ~SceneWindow() = default;
  // Schedules a repaint of the client rectangle, without erasing it first.
  virtual void Invalidate(const platform::Rect& rect) = 0;
  // Whether the mouse cursor is over the window.
  virtual bool IsCursorInside() const = 0;
};
