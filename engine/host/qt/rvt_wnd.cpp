/*
 * Joins a Qt widget to its scene host in both directions. Qt's size, mouse and key events go to
 * host_, which hands them to the attached scene. The other way, Invalidate only schedules an
 * update; Qt later calls paintEvent, where the scene's surface is copied into frame_ and drawn.
 */
#include "engine/host/qt/rvt_wnd.h"

#include <QCursor>
#include <QResizeEvent>

#include "engine/host/input_router.h"
#include "engine/host/qt/forward_input.h"
#include "engine/host/qt/frame_painter.h"
#include "engine/host/window_scene.h"

CRvtWnd::CRvtWnd(QWidget* parent) : QWidget(parent), host_(*this) {
  // Without tracking, Qt reports moves only while a button is held, so plain moves would not reach
  // the scene.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

CRvtWnd::~CRvtWnd() {
  // cursor_ goes with this widget, so a router that lives on must not keep its address.
  if (WindowScene* scene = host_.GetScene()) {
    if (InputRouter* router = scene->GetRouter()) router->SetCursorSink(nullptr);
  }
  host_.OnDestroy();
}

void CRvtWnd::AttachScene(WindowScene* scene) {
  if (scene == nullptr) return;
  host_.AttachScene(scene, width(), height());
  if (InputRouter* router = scene->GetRouter()) router->SetCursorSink(&cursor_);
}

void CRvtWnd::Invalidate(const platform::Rect& rect) {
  update(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

bool CRvtWnd::IsCursorInside() const { return rect().contains(mapFromGlobal(QCursor::pos())); }

void CRvtWnd::paintEvent(QPaintEvent* /*event*/) {
  PaintFrame(*this, frame_, [this](PixelBuffer& target) { host_.OnPaint(target); });
}

void CRvtWnd::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  host_.OnSize(event->size().width(), event->size().height());
}

void CRvtWnd::mouseMoveEvent(QMouseEvent* event) {
  host_input::Move(host_, *event);
  host_.OnSetCursor();
}

void CRvtWnd::mousePressEvent(QMouseEvent* event) {
  host_input::Press(host_, *event);
  if (event->button() == Qt::LeftButton) setFocus(Qt::MouseFocusReason);
}

void CRvtWnd::mouseDoubleClickEvent(QMouseEvent* event) { host_input::Press(host_, *event); }

void CRvtWnd::mouseReleaseEvent(QMouseEvent* event) { host_input::Release(host_, *event); }

void CRvtWnd::wheelEvent(QWheelEvent* event) { host_input::Wheel(host_, *event); }

void CRvtWnd::keyPressEvent(QKeyEvent* event) {
  host_input::Key(host_, *event);
  // Accepted even when Key() drops it, so the press does not travel on to the parent widget.
  event->accept();
}

void CRvtWnd::keyReleaseEvent(QKeyEvent* event) {
  host_input::Key(host_, *event);
  event->accept();
}
