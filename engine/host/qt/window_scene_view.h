#pragma once
// A child window that shows a WindowScene: the chat's text window, control
// bar and emoticon windows derive from it. An engine host view around the
// scene's host (a left press also takes the keyboard focus); the scene's
// timers run from AttachScene until the window goes. GUI thread only, after
// the UI thread's loop exists.

#include "engine/host/qt/engine_host_view.h"
#include "engine/host/scene_window.h"
#include "engine/host/window_scene_host.h"

class WindowScene;

class WindowSceneView : public EngineHostView, public SceneWindow {
 public:
  explicit WindowSceneView(QWidget* parent = nullptr);
  // The scene hears of it first (OnHostDestroy); then the timers end.
  ~WindowSceneView() override;

  // Called by each chat window once it exists: the scene is set up at the
  // client size and starts.
  void AttachScene(WindowScene* scene);
  WindowSceneHost& Host() { return host_; }

  // SceneWindow
  void Invalidate(const platform::Rect& rect) override { InvalidateRect(rect); }
  bool IsCursorInside() const override { return CursorInside(); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  WindowSceneHost host_;
};
