/*
 * Forwards three table events to up to two receivers in a fixed order, so the score board updates
 * after the game has handled the same event.
 */
#include "client/qt/table_pane_view.h"

void TablePaneView::OnPlayerSatDown(const PlayerRecord& record) {
  if (game_) game_->OnPlayerSatDown(record);
  if (board_) board_->AddPlayerRow(record);
}

void TablePaneView::OnUserLeft(const PlayerRecord& record) {
  if (game_) game_->OnUserLeft(record);
  if (board_) board_->RebuildRows(record);
}

void TablePaneView::OnTableInfo() {
  if (game_) game_->OnTableInfo();
  if (board_) board_->RefreshRows();
}
