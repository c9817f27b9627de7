#pragma once
// The receiver of the server's table notifications: the frame's network-event
// handler hands each one in with its code, and it goes to the operation for
// that code. The operations themselves keep the records and the views up to
// date on the window side; the game's handler adds its own codes.
// Everything runs on the UI thread. The data belongs to the caller and is
// gone after the call: an operation copies what it keeps.

#include <cstddef>
#include <cstdint>
#include <span>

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

class TableNotifyHandler {
 public:
  virtual ~TableNotifyHandler() = default;

  // Calls the operation for `code`. Unknown codes are ignored, and so is a
  // notification shorter than the fixed fields its operation reads (with a
  // log line); the parts whose length the data itself announces are checked
  // by the operation.
  virtual void OnNotification(int32_t code, NotifyData data);

  virtual void OnScoreRows(NotifyData data) = 0;
  virtual void OnSessionEnded(NotifyData data) = 0;
  virtual void OnChatMessage(NotifyData data) = 0;
  virtual void OnServerText(NotifyData data) = 0;
  virtual void OnPlayerCalled(NotifyData data) = 0;
  virtual void OnLobbyNotify(NotifyData data) = 0;
  virtual void OnLookerLeft(NotifyData data) = 0;
  virtual void OnTableEndedSilver(NotifyData data) = 0;
  virtual void OnTableEndedScoreLow(NotifyData data) = 0;
  virtual void OnTableEndedScoreHigh(NotifyData data) = 0;
  virtual void OnTableEndedPlayerRounds(NotifyData data) = 0;
  virtual void OnTableEndedTableRounds(NotifyData data) = 0;
  virtual void OnTableEndedHours(NotifyData data) = 0;
  virtual void OnTableEndedText(NotifyData data) = 0;
  virtual void OnResultsPage(NotifyData data) = 0;
  virtual void OnPlayerSatDown(NotifyData data) = 0;
  virtual void OnUserLeft(NotifyData data) = 0;
  virtual void OnTableInfo(NotifyData data) = 0;
  // The game's table state that came at the end of a table-info notification.
  virtual void OnTableStateArrived(NotifyData) {}
};
