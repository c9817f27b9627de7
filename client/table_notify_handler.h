#pragma once
// The receiver of the server's table notifications: the frame's network-event
// handler hands each one in with its code, and it goes to the operation for
// that code. The operations keep the application's player and looker-on
// records up to date, feed the frame's views, pass one notice on to the
// lobby and show the table-end notices; the game's handler adds its own
// codes and replaces the chat operations. Everything runs on the UI thread.
// The data belongs to the caller and is gone after the call: an operation
// copies what it keeps.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "client/table_frame.h"
#include "game/game_log.h"

class GameClientApp;

constexpr int32_t NTF_PLAYER_CALLED = 201200;
constexpr int32_t NTF_CHAT = 201210;
constexpr int32_t NTF_SESSION_ENDED = 211000;
constexpr int32_t NTF_USER_LEFT = 211010;
constexpr int32_t NTF_PLAYER_SAT_DOWN = 211011;
constexpr int32_t NTF_LOOKER_LEFT = 211020;
constexpr int32_t NTF_LOBBY_NOTIFY = 211025;
constexpr int32_t NTF_TABLE_INFO = 211028;
constexpr int32_t NTF_SCORES = 211030;
constexpr int32_t NTF_END_SILVER = 211110;
constexpr int32_t NTF_END_SCORE_LOW = 211130;
constexpr int32_t NTF_END_SCORE_HIGH = 211132;
constexpr int32_t NTF_END_PLAYER_ROUNDS = 211134;
constexpr int32_t NTF_END_TABLE_ROUNDS = 211136;
constexpr int32_t NTF_END_HOURS = 211137;
constexpr int32_t NTF_END_TEXT = 211138;
constexpr int32_t NTF_SERVER_TEXT = 211200;
constexpr int32_t NTF_RESULTS_PAGE = 211410;

using NotifyData = std::span<const uint8_t>;

// One code's operation and the fixed fields it reads.
template <class Handler>
struct NotifyRoute {
  int32_t code;
  void (Handler::*operation)(NotifyData);
  size_t minLength;
};

// Calls the operation of `code` on `handler`; false when no route has the
// code. A notification shorter than its fields is dropped with a log line.
template <class Handler, size_t N>
bool RouteNotification(const NotifyRoute<Handler> (&routes)[N], Handler& handler, int32_t code, NotifyData data) {
  for (const NotifyRoute<Handler>& route : routes) {
    if (route.code != code) continue;
    if (data.size() < route.minLength) {
      GameLog("Notification %d dropped: %zu bytes, %zu needed", code, data.size(), route.minLength);
    } else {
      (handler.*route.operation)(data);
    }
    return true;
  }
  return false;
}

class TableNotifyHandler {
 public:
  static constexpr size_t kScoreRowBytes = 52;
  static constexpr size_t kScoreRowsOffset = 20;
  static constexpr int32_t kMaxOpenPeriods = 8;

  explicit TableNotifyHandler(GameClientApp& app) : app_(app) {}
  virtual ~TableNotifyHandler() = default;
  TableNotifyHandler(const TableNotifyHandler&) = delete;
  TableNotifyHandler& operator=(const TableNotifyHandler&) = delete;

  // The main frame names itself once it exists and unnames itself (null)
  // when it goes; before, the notices are not shown.
  void SetMainFrame(TableFrame* frame) { frame_ = frame; }
  TableFrame* GetMainFrame() const { return frame_; }

  // Calls the operation for `code`. Unknown codes are ignored, and so is a
  // notification shorter than the fixed fields its operation reads (with a
  // log line); the parts whose length the data itself announces are checked
  // by the operation.
  virtual void OnNotification(int32_t code, NotifyData data);

  virtual void OnScoreRows(NotifyData data);
  virtual void OnSessionEnded(NotifyData data);
  virtual void OnChatMessage(NotifyData data);
  virtual void OnServerText(NotifyData data);
  virtual void OnPlayerCalled(NotifyData data);
  virtual void OnLobbyNotify(NotifyData data);
  virtual void OnLookerLeft(NotifyData data);
  virtual void OnTableEndedSilver(NotifyData data);
  virtual void OnTableEndedScoreLow(NotifyData data);
  virtual void OnTableEndedScoreHigh(NotifyData data);
  virtual void OnTableEndedPlayerRounds(NotifyData data);
  virtual void OnTableEndedTableRounds(NotifyData data);
  virtual void OnTableEndedHours(NotifyData data);
  virtual void OnTableEndedText(NotifyData data);
  virtual void OnResultsPage(NotifyData data);
  virtual void OnPlayerSatDown(NotifyData data);
  virtual void OnUserLeft(NotifyData data);
  virtual void OnTableInfo(NotifyData data);
  // The game's table state that came at the end of a table-info notification.
  virtual void OnTableStateArrived(NotifyData) {}

 protected:
  GameClientApp& App() const { return app_; }
  // The platform's game-in-progress test: the sat-down and left notices wait
  // while it holds.
  virtual bool IsGameInProgress() const;
  // Where the chat operations write: the frame's platform chat view.
  virtual TableChatNotices* GetChatView();
  // Shows the notice when there is a main window.
  void ShowNotice(const TableNotice& notice);
  // The record of the user, when it sits at the own table on that chair.
  PlayerRecord* FindSeatedRecord(int32_t userId, int32_t tableNo, int32_t chair);

 private:
  void ShowTableEnd(std::string text, uint32_t seconds, int extraHeight = 0);

  GameClientApp& app_;
  TableFrame* frame_ = nullptr;
};
