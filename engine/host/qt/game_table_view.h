#pragma once
// The Qt view that hosts a game in the game pane: it paints the game's
// finished frame (the engine's B, G, R, A buffer is ARGB32, so nothing is
// converted), hands its size, mouse and keys in the engine's shape to the
// engine side of the view (GameTableHost), and shows the router's cursor.
// GUI thread only, after the UI thread's loop exists.

#include <functional>
#include <string>

#include <QImage>
#include <QWidget>

#include "engine/host/game_host_window.h"
#include "engine/host/game_table_host.h"
#include "engine/host/qt/widget_cursor_sink.h"

class CZQGameTableView : public QWidget, public GameHostWindow {
 public:
  explicit CZQGameTableView(QWidget* parent = nullptr);
  // Cleans the game up, as the window's destruction does.
  ~CZQGameTableView() override;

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
  void Invalidate(const platform::Rect& rect) override;
  ScreenPoint ScreenPosition() const override;
  bool IsCursorInside() const override;
  void SetCursorScreenPos(int x, int y) override;
  void ShowChatNotice(const std::string& text) override;
  void QuitMainWindow() override;

 protected:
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
  GameTableHost host_;
  WidgetCursorSink cursor_{*this};
  QImage frame_;  // the device-size copy of the game's frame that is painted
  std::function<void(const std::string&)> chatNotice_;
};
