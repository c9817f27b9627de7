#pragma once
// A child window that shows a WindowScene: the chat's text window, control
// bar and emoticon windows derive from it. It paints the scene's surface,
// hands its size and input to the scene (a left press also takes the
// keyboard focus) and shows the scene router's cursor; the scene's timers run
// from AttachScene until the window goes. GUI thread only, after the UI
// thread's loop exists.

#include <QImage>
#include <QWidget>

#include "engine/host/qt/widget_cursor_sink.h"
#include "engine/host/scene_window.h"
#include "engine/host/window_scene_host.h"

class WindowScene;

class CRvtWnd : public QWidget, public SceneWindow {
 public:
  explicit CRvtWnd(QWidget* parent = nullptr);
  // The scene hears of it first (OnHostDestroy); then the timers end.
  ~CRvtWnd() override;

  // Called by each chat window once it exists: the scene is set up at the
  // client size and starts.
  void AttachScene(WindowScene* scene);
  WindowSceneHost& Host() { return host_; }

  // SceneWindow
  void Invalidate(const platform::Rect& rect) override;
  bool IsCursorInside() const override;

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
  WindowSceneHost host_;
  WidgetCursorSink cursor_{*this};
  QImage frame_;
};
