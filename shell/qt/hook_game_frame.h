#pragma once
// The game's frame logic over the platform's: the panes the notifications
// reach, and the hero-mode rule for the user's close.

#include "client/game_frame.h"

class HookGameApp;
class SkinLibrary;

class HookGameFrame : public GameFrame {
 public:
  HookGameFrame(HookGameApp& app, FrameWindowSide& window, SkinLibrary& skin);

  // Not owned; until set, the platform frame's empty ones.
  void SetPanes(TableViewEvents* table, PlayerListEvents* players) {
    table_ = table;
    players_ = players;
  }
  TableViewEvents& GetTableView() override { return table_ ? *table_ : GameFrame::GetTableView(); }
  PlayerListEvents& GetPlayerView() override { return players_ ? *players_ : GameFrame::GetPlayerView(); }

  // A close the user asked for in a hero round not yet won, while the
  // server still answers: the box says why, and the window stays (true).
  // The program's own closes never come here.
  bool RefuseUserClose();

  intptr_t HandleMessage(platform::Message& message) override;

 private:
  HookGameApp& app_;
  FrameWindowSide& window_;
  TableViewEvents* table_ = nullptr;
  PlayerListEvents* players_ = nullptr;
};
