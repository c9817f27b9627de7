#pragma once
// The game's player pane: the platform's player list on the game's green,
// with the look-permission item in its menu. The item names what it would
// do for a looker-on while the own user plays, but stays disabled, and its
// answer (like the request popup's) reaches the pane and is ignored.

#include <memory>

#include "client/qt/game_player_view.h"
#include "platform/message.h"

class PlayerView : public GamePlayerView {
 public:
  static constexpr ColorRef kListColour = 0xCFE8CC;

  PlayerView(GameClientApp& app, PlayerListHost& host, const PortraitLists* portraits, QWidget* parent = nullptr);
  ~PlayerView() override;

  void OnInitialUpdate() override;
  void OnMenuCommand(uint32_t command) override;
  // Where UM_REQUEST_ANSWER comes to the pane.
  platform::TargetHandle AnswerTarget() const;

 protected:
  void OnPrepareContextMenu(int row, OwnerDrawMenu& popup) override;

 private:
  void UpdateLookMenuItem(int row, OwnerDrawMenu& popup);
  void OnToggleLookPermission();

  GameClientApp& app_;
  class RequestAnswers;
  std::unique_ptr<RequestAnswers> answers_;
};
