/*
 * Stands between the application and the game in both directions. Calls made through TableClient
 * go out to HookGameApp, while scene events from the notification handler come in and are handed
 * to the HookGame given to SetGame. While no game is set, those events are dropped without a log
 * line.
 */
#pragma once
// What the game asks of the application (TableClient) and what the
// notification handler tells the game (GameSceneEvents), both answered from
// the application's records and passed on to its HookGame.

#include "game/scene/hook_game.h"
#include "game/scene/table_client.h"
#include "shell/hook_game_notify_handler.h"

class HookGameApp;

class HookGameClient : public TableClient, public GameSceneEvents {
 public:
  explicit HookGameClient(HookGameApp& app) : app_(app) {}
  // The game is not owned. Set null here before the game is destroyed, since the event methods
  // test the pointer for null and nothing else.
  void SetGame(HookGame* game) { game_ = game; }

  // TableClient.
  std::optional<SeatPlayer> PlayerAt(int chair) const override;
  bool IsLookerOn() const override;
  bool IsResumedGame() const override;
  bool ShowsWaitingPicture() const override;
  bool HasGemSlotOption() const override;
  int SwingSpeedFactor() const override;
  int32_t UserId() const override;
  std::string GameCode() const override;
  bool SendReady(std::string& refusal) override;
  void ShowInformation(const std::string& text) override;
  bool ResumeOrRelogin() override;
  void BringMainWindowToFront() override;
  void CloseMainWindow() override;
  void EndForLostConnection() override;
  void ShowRoundResultInPlayerList(const RoundResultRecord& result) override;
  void ShowChatNotice(const std::string& text) override;
  bool WriteJpeg(const PixelBuffer& frame, const std::string& path, int quality) override;
  void RefreshScoreBoardRanking() override;
  void ClearLookNotice() override;
  void AppendChatText(const std::string& text) override;

  // GameSceneEvents.
  void MarkSeatReady(int chair, int) override {
    // The handler's state argument is ignored, so a call for a chair means ready whatever value
    // comes with it.
    if (game_) game_->OnPlayerReady(chair);
  }
  void BeginNewRound() override {
    if (game_) game_->OnNewRound();
  }
  void OnGameOver(std::span<const uint8_t> result) override {
    // The span is handed on without a copy, so it is valid only as long as the caller's bytes are.
    if (game_) game_->OnRoundResult(result);
  }
  void OnGameMessage(std::span<const uint8_t> notification) override {
    if (game_) game_->OnGameMessage(notification);
  }
  void ClearReadyMarks() override {
    if (game_) game_->OnTableReset();
  }

 private:
  HookGameApp& app_;
  HookGame* game_ = nullptr;
};
