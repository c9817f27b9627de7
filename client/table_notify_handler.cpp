#include "client/table_notify_handler.h"

#include "game/game_log.h"

namespace {

struct Route {
  int32_t code;
  void (TableNotifyHandler::*handler)(NotifyData);
  size_t minLength;  // the fixed fields the operation reads
};

constexpr size_t kWireRecordBytes = 136;
constexpr size_t kTableInfoHeaderBytes = 64;

constexpr Route kRoutes[] = {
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

void TableNotifyHandler::OnNotification(int32_t code, NotifyData data) {
  for (const Route& route : kRoutes) {
    if (route.code != code) continue;
    if (data.size() < route.minLength) {
      GameLog("Notification %d dropped: %zu bytes, %zu needed", code, data.size(), route.minLength);
      return;
    }
    (this->*route.handler)(data);
    return;
  }
}
