#include "engine/host/qt/game_table_view.h"

#include <QCursor>

#include "engine/host/game_base.h"
#include "engine/host/input_router.h"

GameTableView::GameTableView(QWidget* parent) : EngineHostView(host_, parent), host_(*this) {
  setFocusPolicy(Qt::StrongFocus);
}

GameTableView::~GameTableView() {
  if (GameBase* game = host_.GetGame()) {
    if (InputRouter* router = game->GetRouter()) router->SetCursorSink(nullptr);
  }
  host_.OnDestroy();
}

int GameTableView::AttachGame(GameBase* game) {
  if (!host_.AttachGame(game)) return 0;
  if (InputRouter* router = game->GetRouter()) router->SetCursorSink(&Cursor());
  return 1;
}

ScreenPoint GameTableView::ScreenPosition() const {
  const QPoint at = mapToGlobal(QPoint(0, 0));
  return {at.x(), at.y()};
}

void GameTableView::SetCursorScreenPos(int x, int y) { QCursor::setPos(x, y); }

void GameTableView::ShowChatNotice(const std::string& text) {
  if (chatNotice_) chatNotice_(text);
}

void GameTableView::QuitMainWindow() {
  // Closed as the player closes it, so the frame's own close runs (it leaves
  // the table and tells the lobby); ending the event loop would skip that.
  // Posted: the command comes from inside the chat's handler.
  QWidget* frame = window();
  QMetaObject::invokeMethod(frame, [frame] { frame->close(); }, Qt::QueuedConnection);
}
