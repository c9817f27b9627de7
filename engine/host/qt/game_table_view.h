#pragma once
// The Qt view that hosts a game in the game pane: an engine host view around
// the game's engine side (GameTableHost) that also places the cursor, passes
// on chat notices and ends the main window. GUI thread only, after the UI
// thread's loop exists.

#include <functional>
#include <string>

#include "engine/host/game_host_window.h"
#include "engine/host/game_table_host.h"
#include "engine/host/qt/engine_host_view.h"

class GameTableView : public EngineHostView, public GameHostWindow {
 public:
  explicit GameTableView(QWidget* parent = nullptr);
  // Cleans the game up, as the window's destruction does.
  ~GameTableView() override;

  // 1, or 0 when the game refuses; the router's cursor is shown here from then on.
  int AttachGame(GameBase* game);
  void SetAutoStart(int flag) { host_.SetAutoStart(flag); }
  void OnInitialUpdate() { host_.OnInitialUpdate(); }
  void OnGameEntered() { host_.OnGameEntered(); }
  GameTableHost& Host() { return host_; }
  // Where the game's chat notices go; without a handler they are not shown.
  void SetChatNoticeHandler(std::function<void(const std::string&)> handler) {
    chatNotice_ = std::move(handler);
  }

  // GameHostWindow
  void Invalidate(const platform::Rect& rect) override { InvalidateRect(rect); }
  ScreenPoint ScreenPosition() const override;
  bool IsCursorInside() const override { return CursorInside(); }
  void SetCursorScreenPos(int x, int y) override;
  void ShowChatNotice(const std::string& text) override;
  void QuitMainWindow() override;

 private:
  GameTableHost host_;
  std::function<void(const std::string&)> chatNotice_;
};
