/*
 * Ties a WindowScene to an engine host view: attaching points the scene router's cursor at this
 * view, and destruction undoes that before the host shuts down.
 */
#include "engine/host/qt/window_scene_view.h"

#include <QMouseEvent>

#include "engine/host/input_router.h"
#include "engine/host/window_scene.h"

// The base is built before host_, so its constructor may keep the reference but must not use the
// host yet.
WindowSceneView::WindowSceneView(QWidget* parent) : EngineHostView(host_, parent), host_(*this) {
  setFocusPolicy(Qt::ClickFocus);
}

WindowSceneView::~WindowSceneView() {
  if (WindowScene* scene = host_.GetScene()) {
    if (InputRouter* router = scene->GetRouter()) router->SetCursorSink(nullptr);
  }
  host_.OnDestroy();
}

void WindowSceneView::AttachScene(WindowScene* scene) {
  if (scene == nullptr) return;
  host_.AttachScene(scene, width(), height());
  if (InputRouter* router = scene->GetRouter()) router->SetCursorSink(&Cursor());
}

void WindowSceneView::mousePressEvent(QMouseEvent* event) {
  EngineHostView::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) setFocus(Qt::MouseFocusReason);
}
