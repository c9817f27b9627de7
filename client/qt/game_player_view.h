#pragma once
// The list of the people at the table as a pane: a report list filling the
// view, the own row in bold, portraits beside the players' names, a click
// puts the name into the chat input, a double click asks for the user's
// details, and the context menu shows the user's figures and commands. The
// rows' logic is PlayerList's; the game's pane derives from this view.

#include <QWidget>

#include <cstdint>

#include "client/player_list.h"
#include "client/table_frame.h"

class ColumnListCtrl;
class GameClientApp;
class OwnerDrawMenu;
class PortraitLists;

class GamePlayerView : public QWidget, public PlayerListEvents {
 public:
  // `portraits` are the application's lists (not owned, may be null).
  GamePlayerView(GameClientApp& app, PlayerListHost& host, const PortraitLists* portraits,
                 QWidget* parent = nullptr);
  ~GamePlayerView() override;

  // The first update: the user's colours.
  virtual void OnInitialUpdate();
  // The game was entered: columns and every row anew.
  virtual int OnGameEntered();
  virtual void OnUserJoined(const PlayerRecord& record);
  virtual void UpdatePlayerResults(std::span<const uint8_t> result);
  void AddUserRow(const PlayerRecord& record) override;
  void RemoveUserRow(const PlayerRecord& record) override;
  void RemoveUser(const PlayerRecord& record) override;
  void UpdateScoreRows(std::span<const uint8_t> data) override;
  void RefillPlayerRows() override;
  void ShowRequestPopup(int32_t userId) override;
  virtual void SetupColumns();

  ColumnListCtrl& List() { return *list_; }
  PlayerList& Rows() { return rows_; }
  // The row and user the last double click or context menu was for.
  int LastRow() const { return lastRow_; }
  int32_t LastUserId() const { return lastUserId_; }

  // Menu resource 130's popup, filled in for the row.
  void BuildContextMenu(int row, OwnerDrawMenu& menu);
  // A command of the context menu, for the remembered user.
  virtual void OnMenuCommand(uint32_t command);

 protected:
  virtual void OnRowClicked(int row);
  virtual void OnRowDoubleClicked(int row);
  // Shows the menu at the screen point and carries out the chosen command.
  virtual void ShowContextMenu(int row, QPoint screenPoint);
  // The game's pane adds its own items here.
  virtual void OnPrepareContextMenu(int row, OwnerDrawMenu& popup);

  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Remember(int row);

  GameClientApp& app_;
  const PortraitLists* portraits_;
  ColumnListCtrl* list_;
  PlayerList rows_;
  int lastRow_ = -1;
  int32_t lastUserId_ = 0;
};
