#pragma once
// The game pane: the engine's game table view whose table hooks tell the
// game scene and then the score board. Both are reached through the small
// interfaces below, so the framework needs no game or shell header; either
// may be missing, and then its part is skipped.

#include "client/table_frame.h"
#include "engine/host/qt/game_table_view.h"

class TablePaneGame {
 public:
  virtual ~TablePaneGame() = default;
  virtual void OnPlayerSatDown(const PlayerRecord& record) = 0;
  virtual void OnUserLeft(const PlayerRecord& record) = 0;
  virtual void OnTableInfo() = 0;
};

class TablePaneScoreBoard {
 public:
  virtual ~TablePaneScoreBoard() = default;
  virtual void AddPlayerRow(const PlayerRecord& record) = 0;
  virtual void RebuildRows(const PlayerRecord& record) = 0;
  virtual void RefreshRows() = 0;
};

class TablePaneView : public GameTableView, public TableViewEvents {
 public:
  explicit TablePaneView(QWidget* parent = nullptr) : GameTableView(parent) {}

  // Not owned; null for none.
  void SetGame(TablePaneGame* game) { game_ = game; }
  void SetScoreBoard(TablePaneScoreBoard* board) { board_ = board; }

  void OnTableReset() override {}
  void OnPlayerSatDown(const PlayerRecord& record) override;
  void OnUserLeft(const PlayerRecord& record) override;
  void OnTableInfo() override;

 private:
  TablePaneGame* game_ = nullptr;
  TablePaneScoreBoard* board_ = nullptr;
};
