#pragma once
// What the engine's game host needs of the window it runs in. The engine
// never includes a window toolkit: the view that shows the game implements
// this, and tests record it.

#include <string>

#include "engine/host/scene_window.h"
#include "platform/rect.h"

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

class GameHostWindow : public SceneWindow {
 public:
  // The client area's top-left corner on the screen.
  virtual ScreenPoint ScreenPosition() const = 0;
  // Puts the mouse cursor at a screen position.
  virtual void SetCursorScreenPos(int x, int y) = 0;
  // The application's chat notice (GBK text).
  virtual void ShowChatNotice(const std::string& text) = 0;
  // Closes the program's main window as the player's own close does.
  virtual void QuitMainWindow() = 0;
};
