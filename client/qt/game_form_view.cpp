/*
 * Qt's resize events go through the virtual OnSize, which reports whether the size differs from
 * the last one; the table view repaints and stretches its background only then.
 */
#include "client/qt/game_form_view.h"

#include <QResizeEvent>

GameFormView::GameFormView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void GameFormView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  OnSize(event->size().width(), event->size().height());
}

GameTableViewBase::GameTableViewBase(QWidget* parent) : GameFormView(parent) { setCursor(Qt::ArrowCursor); }

void GameTableViewBase::SetCursorState(int state) {
  // An unknown state is still recorded, although the cursor on screen stays as it was.
  cursorState_ = state;
  const std::optional<TableCursor> cursor = CursorOfState(state);
  if (!cursor) return;
  switch (*cursor) {
    case TableCursor::kArrow: setCursor(Qt::ArrowCursor); break;
    case TableCursor::kHand: setCursor(Qt::PointingHandCursor); break;
    case TableCursor::kSizeAll: setCursor(Qt::SizeAllCursor); break;
  }
}

void GameTableViewBase::SetBackground(const QPixmap& picture) {
  background_ = picture;
  StretchBackground();
}

bool GameTableViewBase::OnSize(int width, int height) {
  if (!GameFormView::OnSize(width, height)) return false;
  update();
  StretchBackground();
  return true;
}

// Scales from the original picture each time, so repeated resizing does not add up losses. A
// picture set while the width is 0 waits for the next real size change.
void GameTableViewBase::StretchBackground() {
  if (background_.isNull() || ViewWidth() == 0) return;
  stretched_ = background_.scaled(ViewWidth(), ViewHeight(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
