#pragma once
// The game's receiver of the server's notifications: the platform's
// handlers with the game's chat in place of the platform chat view, and the
// game's own codes (ready, new round, round result, table reset, advert
// page, relayed game messages, look requests and notices, awards). Every
// notification is checked before it is read: too short, a chair outside the
// seats or records, a text that does not fit, and it is dropped with one log
// line. UI thread only.

#include <cstdint>
#include <span>
#include <string>

#include "client/table_notify_handler.h"

class ChatNotices;
class GameInfoStore;

constexpr int32_t NTF_PLAYER_READY = 201160;
constexpr int32_t NTF_NEW_ROUND = 211040;
constexpr int32_t NTF_ROUND_RESULT = 211080;
constexpr int32_t NTF_TABLE_RESET = 211300;
constexpr int32_t NTF_ADVERT_URL = 211400;
constexpr int32_t NTF_GAME_MESSAGE = 229500;
constexpr int32_t NTF_LOOK_REQUEST = 229550;
constexpr int32_t NTF_LOOK_NOTICE = 229570;
constexpr int32_t NTF_229580 = 229580;
constexpr int32_t NTF_AWARD_TEXT = 400007;

// The game scene as the notifications reach it.
class GameSceneEvents {
 public:
  virtual ~GameSceneEvents() = default;
  virtual void MarkSeatReady(int chair, int state) = 0;
  virtual void BeginNewRound() = 0;
  virtual void OnGameOver(std::span<const uint8_t> result) = 0;
  // The relayed message in its envelope, as it arrived.
  virtual void OnGameMessage(std::span<const uint8_t> notification) = 0;
  virtual void ClearReadyMarks() = 0;
};

// The score board.
class ScoreBoardEvents {
 public:
  virtual ~ScoreBoardEvents() = default;
  virtual void AddRoundColumn(std::span<const uint8_t> result) = 0;
  // Clicks the element of the advert page with this text.
  virtual void ClickAdvertLink(const std::string& text) = 0;
  // The advert page goes to the address.
  virtual void OnAdvertNavigate(const std::string& url) = 0;
};

// What the handler asks of the game's application and its main frame.
class HookGameNotifyHost {
 public:
  virtual ~HookGameNotifyHost() = default;
  // Each null while it does not exist.
  virtual GameSceneEvents* GetGameScene() = 0;
  virtual ScoreBoardEvents* GetScoreBoard() = 0;
  virtual ChatNotices* GetGameChatView() = 0;
  virtual bool GetRejectKanPaiAsk() const = 0;
  virtual void SetAdvertUrl(const std::string& url) = 0;
  virtual bool HasAdvertUrl() const = 0;
  // The application's copy of the table model's part of the round result.
  virtual void StoreRoundResult(std::span<const uint8_t> tableModelPart) = 0;
  virtual void AppendChatText(const std::string& markup) = 0;
  virtual void BringMainWindowToFront() = 0;
  // The modal countdown box.
  virtual void ShowMessageBox(const std::string& text, uint32_t type, uint32_t seconds) = 0;
  // Posts WM_CLOSE to the main window.
  virtual void CloseMainWindow() = 0;
};

class HookGameNotifyHandler : public TableNotifyHandler {
 public:
  static constexpr int kSeatCount = 3;
  // The application's advert address holds this much, its terminator aside.
  static constexpr size_t kMaxAdvertUrl = 255;
  static constexpr uint32_t kSessionEndBoxS = 10;

  HookGameNotifyHandler(GameClientApp& app, HookGameNotifyHost& host, GameInfoStore& store);

  void OnNotification(int32_t code, NotifyData data) override;
  void OnSessionEnded(NotifyData data) override;
  void OnTableStateArrived(NotifyData state) override;

  virtual void OnPlayerReady(NotifyData data);
  virtual void OnNewRound(NotifyData data);
  virtual void OnLookRequest(NotifyData data);
  virtual void OnLookNotice(NotifyData data);
  virtual void OnNotice229580(NotifyData) {}
  virtual void OnAwardText(NotifyData data);
  virtual void OnTableReset(NotifyData data);
  virtual void OnAdvertUrl(NotifyData data);
  void OnGameMessage(NotifyData data);
  void OnRoundResult(NotifyData data);

 protected:
  TableChatNotices* GetChatView() override;

 private:
  HookGameNotifyHost& host_;
  GameInfoStore& store_;
};
