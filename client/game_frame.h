#pragma once
// The main frame's logic: the client's hub on the UI thread. It takes the
// lobby's records, the network events the communication thread forwards, and
// runs the entry into the table (enter data, portraits, enter request, the
// panes told), the five frame timers (lobby watch, notify download, delayed
// close, skin change, latency report), the close sequence, the loss of the
// connection and the departure of another player, and the skin change. The
// window (client/qt/game_frame_window.h) is a thin view over it; the game's
// frame derives from both for its panes.

#include <memory>
#include <string>
#include <vector>

#include "client/countdown_box.h"
#include "client/table_frame.h"
#include "platform/message_target.h"

class GameClientApp;
class SkinLibrary;
struct LobbyCopyData;
struct NetEvent;
struct NotifyDownload;

constexpr uint32_t UM_SKIN_MENU_BUTTON = 0x724;
constexpr uint32_t UM_GAME_ENTERED = 0x85B1;
constexpr uint32_t UM_SKIN_COMMAND = 0x85B4;
constexpr uint32_t UM_ENTER_DATA_READY = 0x8615;
constexpr uint32_t UM_SEND_ENTER = 0x8616;
constexpr uint32_t UM_NOTIFY_FILE_READY = 0x8617;
constexpr uint32_t UM_URL_OPENED = 0x8618;
constexpr uint32_t UM_SHOW_USER_DETAILS = 0x8679;
constexpr uint32_t WM_CLOSE = 0x0010;
// wparam of a WM_CLOSE the program asks for (connection lost, notices, failed
// entry): no question keeps the window then.
constexpr uintptr_t kCloseByProgram = 1;

// What the frame asks of its window (its boxes among it) and of the skin manager.
class FrameWindowSide : public ClientBoxes {
 public:
  virtual bool HasMainWindow() const = 0;
  // The window and its views go; the message loop ends.
  virtual void DestroyWindow() = 0;
  // The message loop ends at once, without the close sequence.
  virtual void QuitLoop() = 0;
  virtual void Minimise() = 0;
  // Restored, and the panes laid out again.
  virtual void RestoreAndRelayout() = 0;
  // UM_GAME_ENTERED to the panes.
  virtual void SendGameEntered() = 0;
  virtual void ShowUserDetails(const PlayerRecord& record) = 0;
  virtual void OpenUrl(const std::string& url, bool sign) = 0;
  // The wait dialog's UM_SKIN_COMMAND.
  virtual void SendSkinToWaitDialog(const std::string& skinIniPath) = 0;
  // The skin manager: the skin.ini of a menu index (empty when none), the
  // current skin, the chosen one.
  virtual std::string SkinPathOfIndex(int index) const = 0;
  virtual bool IsCurrentSkin(const std::string& path) const = 0;
  virtual void SetChosenSkinPath(const std::string& path) = 0;
  virtual std::string ChosenSkinPath() const = 0;
  virtual void SetSkinPath(const std::string& path) = 0;
};

class GameFrame : public platform::MessageTarget, public TableFrame {
 public:
  static constexpr uint32_t kLobbyWatchTimer = 1;
  static constexpr uint32_t kNotifyTimer = 2;
  static constexpr uint32_t kDelayedCloseTimer = 3;
  static constexpr uint32_t kSkinTimer = 4;
  static constexpr uint32_t kStatisticsTimer = 5;
  static constexpr int kFirstSkinCommand = 20001;
  static constexpr int kLastSkinCommand = 20064;
  static constexpr int kSkinPageCommand = 20000;

  // On the UI thread's queue.
  GameFrame(GameClientApp& app, FrameWindowSide& window, SkinLibrary& skin);
  ~GameFrame() override;

  // The window exists: the lobby watch starts.
  void OnCreate();
  // The window goes: the timers end.
  void OnDestroy();
  intptr_t HandleMessage(platform::Message& message) override;
  // The close sequence; `byUser` for the user's own close, whose answers
  // may keep the window open while the connection stands.
  void Close(bool byUser);

  void SetStatisticsTimer(uint32_t seconds);
  void StartStatisticsTimer() { SetStatisticsTimer(60); }
  bool IsAutoClose() const { return autoClose_; }
  uint32_t LastNetEventTick() const { return lastNetEventTick_; }
  // The timers set now, by id (1, 2, 3, 4, 5).
  bool IsTimerSet(uint32_t id) const;

  // TableFrame. The platform's frame has no panes: what it tells them goes
  // nowhere until the game's frame gives its own.
  platform::TargetHandle GetWindowHandle() const override { return handle(); }
  TableViewEvents& GetTableView() override { return noTableView_; }
  PlayerListEvents& GetPlayerView() override { return noPlayerView_; }
  void SetLeaverMayClose(bool allowed) override { autoClose_ = allowed; }
  void ShowNotice(const TableNotice& notice) override;

 protected:
  virtual void OnLobbyData13(const std::vector<uint8_t>& /*data*/) {}
  virtual void OnSkinChanged() {}
  virtual void OnConnectionLost();
  virtual void OnPlayerLeft(const PlayerLeftNotice& notice);
  // True to leave.
  virtual bool ConfirmExit();
  // The notify text; the platform's chat view would show it, this frame has none.
  virtual void ShowNotifyText(const std::string& /*text*/) {}
  // The pause after a failed entry (tests shorten it).
  virtual void PauseAfterFailedEntry();
  // Whether the server can still answer (tests say so without a server).
  virtual bool IsConnected() const;

  GameClientApp& App() const { return app_; }

 private:
  void OnCopyData(const LobbyCopyData& data);
  void OnLookerJoined(const std::vector<uint8_t>& data);
  void OnLobbyPlayerLeft(const std::vector<uint8_t>& data);
  void OnNetEvent(const NetEvent& event);
  void OnTimer(uint32_t id);
  void OnEnterDataReady();
  void OnSendEnter();
  void OnSkinCommand(int id);
  void ApplySkin(const std::string& path);
  void OnNotifyFileReady(NotifyDownload& block);
  void StartNotifyDownload();
  void Set(uint32_t id, uint32_t periodMs);
  void Kill(uint32_t id);

  struct NoTableView : TableViewEvents {
    void OnTableReset() override {}
    void OnPlayerSatDown(const PlayerRecord&) override {}
    void OnUserLeft(const PlayerRecord&) override {}
    void OnTableInfo() override {}
  } noTableView_;
  struct NoPlayerView : PlayerListEvents {
    void UpdateScoreRows(std::span<const uint8_t>) override {}
    void AddUserRow(const PlayerRecord&) override {}
    void RemoveUserRow(const PlayerRecord&) override {}
    void RemoveUser(const PlayerRecord&) override {}
    void RefillPlayerRows() override {}
    void ShowRequestPopup(int32_t) override {}
  } noPlayerView_;

  GameClientApp& app_;
  FrameWindowSide& window_;
  SkinLibrary& skin_;
  bool autoClose_ = true;
  bool timers_[6] = {};
  uint32_t lastNetEventTick_ = 0;
  class NotifyDownloads;
  std::unique_ptr<NotifyDownloads> downloads_;
};
