/*
 * Routes each server notification by its code to one operation, which reads fields at fixed byte
 * offsets. An operation typically updates the application's player records first and then tells
 * the chat view, the player list and the table view. The frame may be absent: the records are
 * still updated, and only the display steps are skipped. The records belong to the application,
 * and the views get references to them.
 */
#include "client/table_notify_handler.h"

#include <algorithm>

#include "client/game_client_app.h"
#include "client/notify_fields.h"
#include "client/program_sounds.h"
#include "game/game_log.h"
#include "platform/text.h"

namespace {

constexpr size_t kWireRecordBytes = 136;
constexpr size_t kTableInfoHeaderBytes = 64;

// Each minimum is the end of the furthest fixed field the operation reads: OnUserLeft reads an int
// at +28, so it needs 32 bytes. Raise the minimum when an operation starts reading further. The
// operations are virtual, so a call through this table reaches a derived handler's override.
constexpr NotifyRoute<TableNotifyHandler> kRoutes[] = {
    {NTF_PLAYER_CALLED, &TableNotifyHandler::OnPlayerCalled, 20},
    {NTF_CHAT, &TableNotifyHandler::OnChatMessage, 0},
    {NTF_SESSION_ENDED, &TableNotifyHandler::OnSessionEnded, 0},
    {NTF_USER_LEFT, &TableNotifyHandler::OnUserLeft, 32},
    {NTF_PLAYER_SAT_DOWN, &TableNotifyHandler::OnPlayerSatDown, kWireRecordBytes},
    {NTF_LOOKER_LEFT, &TableNotifyHandler::OnLookerLeft, 4},
    {NTF_LOBBY_NOTIFY, &TableNotifyHandler::OnLobbyNotify, 4},
    {NTF_TABLE_INFO, &TableNotifyHandler::OnTableInfo, kTableInfoHeaderBytes},
    {NTF_SCORES, &TableNotifyHandler::OnScoreRows, 4},
    {NTF_END_SILVER, &TableNotifyHandler::OnTableEndedSilver, 4},
    {NTF_END_SCORE_LOW, &TableNotifyHandler::OnTableEndedScoreLow, 4},
    {NTF_END_SCORE_HIGH, &TableNotifyHandler::OnTableEndedScoreHigh, 4},
    {NTF_END_PLAYER_ROUNDS, &TableNotifyHandler::OnTableEndedPlayerRounds, 16},
    {NTF_END_TABLE_ROUNDS, &TableNotifyHandler::OnTableEndedTableRounds, 12},
    {NTF_END_HOURS, &TableNotifyHandler::OnTableEndedHours, 12},
    {NTF_END_TEXT, &TableNotifyHandler::OnTableEndedText, 8},
    {NTF_SERVER_TEXT, &TableNotifyHandler::OnServerText, 0},
    {NTF_RESULTS_PAGE, &TableNotifyHandler::OnResultsPage, 32},
};

}  // namespace

void TableNotifyHandler::OnNotification(int32_t code, NotifyData data) { RouteNotification(kRoutes, *this, code, data); }

bool TableNotifyHandler::IsGameInProgress() const { return app_.IsGameInProgress(); }

TableChatNotices* TableNotifyHandler::GetChatView() { return frame_ ? frame_->GetChatView() : nullptr; }

void TableNotifyHandler::OnScoreRows(NotifyData data) {
  const int32_t count = NotifyInt(data, 0);
  // Taking the smaller of size and offset keeps the unsigned subtraction from wrapping when the
  // data ends before the rows. 124 bytes hold (124 - 20) / 52 = 2 rows, so a count of 3 is dropped
  // whole, before any record changes.
  if (count < 0 || (data.size() - std::min(data.size(), kScoreRowsOffset)) / kScoreRowBytes <
                       static_cast<size_t>(count)) {
    GameLog("Score rows dropped: %d rows in %zu bytes", count, data.size());
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    const NotifyData row = data.subspan(kScoreRowsOffset + kScoreRowBytes * i, kScoreRowBytes);
    PlayerRecord* record = app_.FindUserRecord(NotifyInt(row, 0));
    // A row for an unknown user is skipped; the rows after it still count.
    if (record == nullptr) continue;
    record->Score = NotifyInt(row, 8);
    record->Silver = NotifyInt(row, 12);
    record->LevelIndex = NotifyInt(row, 16);
    // The row's level text may be longer than the record's field.
    SetRecordText(record->LevelName, NotifyText(row, 20));
  }
  // The list gets the raw notification after the records are updated, including rows that matched
  // no record.
  if (frame_ != nullptr) frame_->GetPlayerView().UpdateScoreRows(data);
}

// The views are reset first and the connection is closed last. Without a frame, the status text
// and the connection are still dealt with.
void TableNotifyHandler::OnSessionEnded(NotifyData) {
  if (frame_ != nullptr) {
    frame_->SetLeaverMayClose(false);
    frame_->GetTableView().OnTableReset();
  }
  app_.ShowStatusText({}, false);
  app_.CloseConnection();
}

void TableNotifyHandler::OnChatMessage(NotifyData data) {
  if (TableChatNotices* chat = GetChatView()) chat->ShowPlayerSays(data);
}

void TableNotifyHandler::OnServerText(NotifyData data) {
  if (TableChatNotices* chat = GetChatView()) chat->ShowServerText(data);
}

void TableNotifyHandler::OnPlayerCalled(NotifyData data) {
  if (TableChatNotices* chat = GetChatView()) chat->ShowPlayerCall(data);
  // The sound depends only on the called user's id, so it plays even when there is no chat view.
  if (NotifyInt(data, 16) == app_.GetUserId()) app_.PlayGameSound(kSoundPlayerCalled, 1);
}

void TableNotifyHandler::OnLobbyNotify(NotifyData data) {
  app_.PostLobbyNotify(frame_ ? frame_->GetWindowHandle() : 0, static_cast<uint32_t>(NotifyInt(data, 0)));
}

// The record is only looked up and passed on; unlike OnUserLeft, this does not empty it.
void TableNotifyHandler::OnLookerLeft(NotifyData data) {
  const int32_t userId = NotifyInt(data, 0);
  const PlayerRecord* record = app_.FindUserRecord(userId);
  if (record == nullptr) return;
  if (TableChatNotices* chat = GetChatView()) chat->ShowWatchEnded(userId);
  if (frame_ != nullptr) frame_->GetPlayerView().RemoveUser(*record);
}

void TableNotifyHandler::OnPlayerSatDown(NotifyData data) {
  if (IsGameInProgress()) return;
  PlayerWireRecord wire;
  if (!ReadRecord(data, wire)) return;
  // The chair comes from the server and selects the slot below, so it must be in range before
  // PlayerSlot is called.
  if (wire.Chair < 0 || wire.Chair >= GameClientApp::kPlayerSlots) {
    GameLog("Seated player dropped: chair %d", wire.Chair);
    return;
  }
  PlayerRecord& record = app_.PlayerSlot(wire.Chair);
  // Emptied first, so that nothing of the chair's previous player can remain in a field the
  // conversion leaves alone.
  record = PlayerRecord{};
  PlayerRecordFromWire(record, wire, app_.GetLevelName(wire.LevelIndex));
  app_.LoadPortrait(record.PortraitId);
  if (TableChatNotices* chat = GetChatView()) chat->ShowPlayerEntered(record);
  if (frame_ == nullptr) return;
  frame_->GetPlayerView().AddUserRow(record);
  frame_->GetTableView().OnPlayerSatDown(record);
}

// User, table and chair must all agree. A late notice about a chair the user no longer holds
// therefore finds nothing, and the record of the current seat is left alone.
PlayerRecord* TableNotifyHandler::FindSeatedRecord(int32_t userId, int32_t tableNo, int32_t chair) {
  PlayerRecord* record = app_.FindUserRecord(userId);
  if (record == nullptr || tableNo != app_.GetTableNo() || record->Chair != chair) return nullptr;
  return record;
}

void TableNotifyHandler::OnUserLeft(NotifyData data) {
  if (IsGameInProgress()) return;
  const int32_t chair = NotifyInt(data, 4);
  PlayerRecord* record = FindSeatedRecord(NotifyInt(data, 0), NotifyInt(data, 28), chair);
  if (record == nullptr) return;
  // The chat and the views get the record itself, so it is emptied only at the very end; doing it
  // earlier would show them a blank player.
  if (TableChatNotices* chat = GetChatView()) chat->ShowPlayerLeft(*record);
  if (frame_ != nullptr) {
    frame_->GetPlayerView().RemoveUserRow(*record);
    frame_->GetTableView().OnUserLeft(*record);
  }
  // A looker-on whose watched chair is now empty has nothing left to watch, so the closing notice
  // is shown.
  if (app_.IsLookerOn() && app_.GetChairNo() == chair)
    ShowNotice({.text = platform::Format("%s 已经离开，旁观结束。", app_.GetPlayerDisplayName(chair).c_str())});
  *record = PlayerRecord{};
}

void TableNotifyHandler::OnTableInfo(NotifyData data) {
  // When the application does not take the data, the views and the game's table state stay
  // untouched.
  if (!app_.TakeTableInfo(data)) return;
  app_.LoadPlayerPortraits();
  if (TableChatNotices* chat = GetChatView()) chat->ShowTableInfo();
  if (frame_ != nullptr) {
    frame_->GetPlayerView().RefillPlayerRows();
    frame_->GetTableView().OnTableInfo();
  }
  // The game's own state follows the header and one wire record per player: with 3 players it
  // starts at 64 + 3 * 136 = 472. The count is read from the table that TakeTableInfo has just
  // accepted.
  const size_t players = static_cast<size_t>(app_.Table().PlayerCount);
  OnTableStateArrived(data.subspan(kTableInfoHeaderBytes + kWireRecordBytes * players));
}
