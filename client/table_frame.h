#pragma once
// The main frame as the table notifications reach it: its window, the table
// view, the player list, the platform chat view (a frame may have none) and
// the notice boxes, which need a main window to belong to. The frame's
// window side implements it and names itself to the notify handler.

#include <cstdint>
#include <span>
#include <string>

#include "client/lobby_records.h"
#include "platform/message.h"

// A modeless countdown notice; the game window closes when it goes away.
struct TableNotice {
  std::string text;
  std::string okCaption = "确定";
  std::string cancelCaption = "取消";
  uint32_t seconds = 30;
  uint32_t type = 0x41;
  int extraWidth = 0;
  int extraHeight = 0;
  bool okOnly = false;
  bool focusOk = false;
  // With a link, OK opens it (with the user's sign added when `signLink`).
  std::string link;
  bool signLink = false;
};

// The game pane's view.
class TableViewEvents {
 public:
  virtual ~TableViewEvents() = default;
  virtual void OnTableReset() = 0;
  virtual void OnPlayerSatDown(const PlayerRecord& record) = 0;
  virtual void OnUserLeft(const PlayerRecord& record) = 0;
  virtual void OnTableInfo() = 0;
};

// The player list.
class PlayerListEvents {
 public:
  virtual ~PlayerListEvents() = default;
  // The score notification whole (row count at +0, 52-byte rows from +20).
  virtual void UpdateScoreRows(std::span<const uint8_t> data) = 0;
  virtual void AddUserRow(const PlayerRecord& record) = 0;
  virtual void RemoveUserRow(const PlayerRecord& record) = 0;
  virtual void RemoveUser(const PlayerRecord& record) = 0;
  virtual void RefillPlayerRows() = 0;
  // The looker-on `userId` asks to look at the own cards.
  virtual void ShowRequestPopup(int32_t userId) = 0;
};

// The chat lines of the table notifications: the platform's own chat view
// shows them (this game's frame has none); a game's handler may give its own.
class TableChatNotices {
 public:
  virtual ~TableChatNotices() = default;
  virtual void ShowPlayerSays(std::span<const uint8_t> record) = 0;
  virtual void ShowServerText(std::span<const uint8_t> record) = 0;
  virtual void ShowPlayerCall(std::span<const uint8_t> record) = 0;
  virtual void ShowWatchEnded(int32_t userId) = 0;
  virtual void ShowPlayerEntered(const PlayerRecord& record) = 0;
  virtual void ShowPlayerLeft(const PlayerRecord& record) = 0;
  virtual void ShowTableInfo() = 0;
};

class TableFrame {
 public:
  virtual ~TableFrame() = default;
  virtual platform::TargetHandle GetWindowHandle() const = 0;
  virtual TableViewEvents& GetTableView() = 0;
  virtual PlayerListEvents& GetPlayerView() = 0;
  virtual TableChatNotices* GetChatView() { return nullptr; }
  // Whether a player who has left may close the game window.
  virtual void SetLeaverMayClose(bool allowed) = 0;
  virtual void ShowNotice(const TableNotice& notice) = 0;
};
