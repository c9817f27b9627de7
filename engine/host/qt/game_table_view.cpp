#include "engine/host/qt/game_table_view.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include "engine/host/game_base.h"
#include "engine/host/qt/forward_input.h"
#include "engine/host/qt/frame_painter.h"

CZQGameTableView::CZQGameTableView(QWidget* parent) : QWidget(parent), host_(*this) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Every pixel comes from the game's frame.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

CZQGameTableView::~CZQGameTableView() {
  if (GameBase* game = host_.GetGame()) {
    if (InputRouter* router = game->GetRouter()) router->SetCursorSink(nullptr);
  }
  host_.OnDestroy();
}

int CZQGameTableView::AttachGame(GameBase* game) {
  if (!host_.AttachGame(game)) return 0;
  if (InputRouter* router = game->GetRouter()) router->SetCursorSink(&cursor_);
  return 1;
}

void CZQGameTableView::Invalidate(const platform::Rect& rect) {
  update(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

ScreenPoint CZQGameTableView::ScreenPosition() const {
  const QPoint at = mapToGlobal(QPoint(0, 0));
  return {at.x(), at.y()};
}

bool CZQGameTableView::IsCursorInside() const { return rect().contains(mapFromGlobal(QCursor::pos())); }

void CZQGameTableView::SetCursorScreenPos(int x, int y) { QCursor::setPos(x, y); }

void CZQGameTableView::ShowChatNotice(const std::string& text) {
  if (chatNotice_) chatNotice_(text);
}

void CZQGameTableView::QuitMainWindow() {
  // Posted, as the quit message was: the loop ends after what is under way.
  QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void CZQGameTableView::paintEvent(QPaintEvent* /*event*/) {
  PaintFrame(*this, frame_, [this](PixelBuffer& target) { host_.OnPaint(target); });
}

void CZQGameTableView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  host_.OnSize(event->size().width(), event->size().height());
}

void CZQGameTableView::mouseMoveEvent(QMouseEvent* event) {
  host_input::Move(host_, *event);
  // Windows asks for the cursor on every move over the window.
  host_.OnSetCursor();
}

void CZQGameTableView::mousePressEvent(QMouseEvent* event) { host_input::Press(host_, *event); }

void CZQGameTableView::mouseDoubleClickEvent(QMouseEvent* event) { host_input::Press(host_, *event); }

void CZQGameTableView::mouseReleaseEvent(QMouseEvent* event) { host_input::Release(host_, *event); }

void CZQGameTableView::wheelEvent(QWheelEvent* event) { host_input::Wheel(host_, *event); }

void CZQGameTableView::keyPressEvent(QKeyEvent* event) {
  host_input::Key(host_, *event);
  event->accept();
}

void CZQGameTableView::keyReleaseEvent(QKeyEvent* event) {
  host_input::Key(host_, *event);
  event->accept();
}
