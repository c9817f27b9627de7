#include "engine/host/qt/game_table_view.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include "engine/host/game_base.h"
#include "platform/qt/input_translate.h"
#include "platform/qt/qt_cursor.h"

namespace {

uint32_t Flags(const QMouseEvent& event) { return platform::MouseFlags(event.buttons(), event.modifiers()); }

int X(const QMouseEvent& event) { return static_cast<int>(event.position().x()); }
int Y(const QMouseEvent& event) { return static_cast<int>(event.position().y()); }

}  // namespace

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
  if (InputRouter* router = game->GetRouter()) router->SetCursorSink(this);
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

void CZQGameTableView::ShowSystemCursor(std::string_view name) { setCursor(platform::SystemCursorShape(name)); }

void CZQGameTableView::ShowCursorPicture(const ResourceManager::CursorHandle& cursor) {
  if (cursor) setCursor(platform::ToQCursor(*cursor));
}

void CZQGameTableView::paintEvent(QPaintEvent* /*event*/) {
  if (frame_.size() != size()) {
    frame_ = QImage(size(), QImage::Format_ARGB32);
    frame_.fill(Qt::black);
  }
  if (frame_.isNull()) return;
  PixelBuffer target;
  target.pixels = frame_.bits();
  target.width = frame_.width();
  target.height = frame_.height();
  host_.OnPaint(target);
  QPainter painter(this);
  painter.drawImage(0, 0, frame_);
}

void CZQGameTableView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  host_.OnSize(event->size().width(), event->size().height());
}

void CZQGameTableView::mouseMoveEvent(QMouseEvent* event) {
  host_.OnMouseMove(Flags(*event), X(*event), Y(*event));
  // Windows asks for the cursor on every move over the window.
  host_.OnSetCursor();
}

void CZQGameTableView::Press(QMouseEvent* event) {
  switch (event->button()) {
    case Qt::LeftButton:
      host_.OnLeftButtonDown(Flags(*event), X(*event), Y(*event));
      break;
    case Qt::RightButton:
      host_.OnRightButtonDown(Flags(*event), X(*event), Y(*event));
      break;
    case Qt::MiddleButton:
      host_.OnMiddleButtonDown(Flags(*event), X(*event), Y(*event));
      break;
    default:
      break;
  }
}

void CZQGameTableView::mousePressEvent(QMouseEvent* event) { Press(event); }

// The second press of a double click is a press like the first: the router
// tells double clicks apart itself.
void CZQGameTableView::mouseDoubleClickEvent(QMouseEvent* event) { Press(event); }

void CZQGameTableView::mouseReleaseEvent(QMouseEvent* event) {
  switch (event->button()) {
    case Qt::LeftButton:
      host_.OnLeftButtonUp(Flags(*event), X(*event), Y(*event));
      break;
    case Qt::RightButton:
      host_.OnRightButtonUp(Flags(*event), X(*event), Y(*event));
      break;
    case Qt::MiddleButton:
      host_.OnMiddleButtonUp(Flags(*event), X(*event), Y(*event));
      break;
    default:
      break;
  }
}

void CZQGameTableView::wheelEvent(QWheelEvent* event) {
  const QPoint at = event->position().toPoint();
  host_.OnMouseWheel(platform::MouseFlags(event->buttons(), event->modifiers()), platform::WheelDelta(*event),
                     at.x(), at.y());
}

void CZQGameTableView::keyPressEvent(QKeyEvent* event) {
  const platform::KeyInput key = platform::TranslateKey(*event);
  if (key.key != 0) host_.OnKeyDown(key.key, key.repeat, key.flags);
  event->accept();
}

void CZQGameTableView::keyReleaseEvent(QKeyEvent* event) {
  const platform::KeyInput key = platform::TranslateKey(*event);
  if (key.key != 0) host_.OnKeyUp(key.key, key.repeat, key.flags);
  event->accept();
}
