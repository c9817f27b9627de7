/*
 * Turns server notifications into changes of the stored records and calls on the chat, score board
 * and scene. OnNotification tries the game's route table first and leaves other codes to the
 * platform handler. Handlers check chairs and texts, update the store before telling the scene,
 * and skip any view that does not exist at the moment. The store is shared with the connection
 * side, so later questions about the table see what was recorded here.
 */
#include "shell/hook_game_notify_handler.h"

#include "client/game_client_app.h"
#include "client/notify_fields.h"
#include "engine/ui/chat_markup_escape.h"
#include "engine/ui/chat_markup_url.h"
#include "game/game_log.h"
#include "game/round_result.h"
#include "platform/text.h"
#include "shell/chat/chat_notices.h"
#include "shell/chat/peer_chat_text.h"
#include "shell/game_info_store.h"

namespace {

// The last figure is the fewest bytes a notification must have, and it has to cover the last field
// its handler reads. The ready notice reads an int at 12, so 12 + 4 = 16; the session end reads
// one at 20, so 24; the advert text starts at 32 and needs at least 33. Raise it when a handler
// reads further.
constexpr NotifyRoute<HookGameNotifyHandler> kGameRoutes[] = {
    {NTF_PLAYER_READY, &HookGameNotifyHandler::OnPlayerReady, 16},
    {NTF_NEW_ROUND, &HookGameNotifyHandler::OnNewRound, GameInfoStore::kTableRecordBytes},
    {NTF_ROUND_RESULT, &HookGameNotifyHandler::OnRoundResult, GameInfoStore::kResultRecordBytes},
    {NTF_TABLE_RESET, &HookGameNotifyHandler::OnTableReset, 0},
    {NTF_ADVERT_URL, &HookGameNotifyHandler::OnAdvertUrl, 33},
    {NTF_GAME_MESSAGE, &HookGameNotifyHandler::OnGameMessage, 0},  // the scene reads the envelope
    {NTF_LOOK_REQUEST, &HookGameNotifyHandler::OnLookRequest, 4},
    {NTF_LOOK_NOTICE, &HookGameNotifyHandler::OnLookNotice, 24},
    {NTF_229580, &HookGameNotifyHandler::OnNotice229580, 0},
    {NTF_AWARD_TEXT, &HookGameNotifyHandler::OnAwardText, 5},
    // The game reads the session end's chair, flag and score change.
    {NTF_SESSION_ENDED, &HookGameNotifyHandler::OnSessionEnded, 24},
};

// Bounds the chair by the application's player records, not by kSeatCount, since the callers use
// it to look up a name.
bool IsRecordChair(int32_t chair) { return chair >= 0 && chair < GameClientApp::kPlayerSlots; }

}  // namespace

HookGameNotifyHandler::HookGameNotifyHandler(GameClientApp& app, HookGameNotifyHost& host, GameInfoStore& store)
    : TableNotifyHandler(app), host_(host), store_(store) {}

void HookGameNotifyHandler::OnNotification(int32_t code, NotifyData data) {
  if (!RouteNotification(kGameRoutes, *this, code, data)) TableNotifyHandler::OnNotification(code, data);
}

TableChatNotices* HookGameNotifyHandler::GetChatView() { return host_.GetGameChatView(); }

void HookGameNotifyHandler::OnPlayerReady(NotifyData data) {
  const int32_t chair = NotifyInt(data, 12);
  if (chair < 0 || chair >= kSeatCount) {
    GameLog("Ready notice dropped: chair %d", chair);
    return;
  }
  // The user id is at offset 0 and the chair at 12. Chat and scene are told independently, so
  // either may be absent.
  if (ChatNotices* chat = host_.GetGameChatView()) chat->ShowPlayerStarted(NotifyInt(data, 0));
  if (GameSceneEvents* scene = host_.GetGameScene()) scene->MarkSeatReady(chair, 2);
}

void HookGameNotifyHandler::OnNewRound(NotifyData data) {
  // The scene is told only after the record is stored; a record the store refuses starts no round.
  if (!store_.SetTableRecord(data)) return;
  if (GameSceneEvents* scene = host_.GetGameScene()) scene->BeginNewRound();
}

void HookGameNotifyHandler::OnTableStateArrived(NotifyData state) {
  // This state does not come through the route table, so its size is checked here before it is
  // treated as a new-round notice.
  if (state.size() < GameInfoStore::kTableRecordBytes) {
    GameLog("Table state after the table info dropped: %zu bytes", state.size());
    return;
  }
  OnNewRound(state);
}

// The order matters: the result is stored and the board gets its column before the scene hears of
// the game's end, and the ranking is refreshed last.
void HookGameNotifyHandler::OnRoundResult(NotifyData data) {
  if (!store_.SetResultRecord(data)) return;
  ScoreBoardEvents* board = host_.GetScoreBoard();
  if (board != nullptr) board->AddRoundColumn(data);
  // first() requires at least kTableModelResultSize bytes, so the route's minimum must not fall
  // below that size.
  host_.StoreRoundResult(data.first(kTableModelResultSize));
  if (GameSceneEvents* scene = host_.GetGameScene()) scene->OnGameOver(data);
  if (board != nullptr && host_.HasAdvertUrl()) board->ClickAdvertLink("刷新排名");
}

void HookGameNotifyHandler::OnTableReset(NotifyData) {
  // The stored table state knows whether a round runs.
  if (App().IsLookerOn() || store_.IsRoundRunning()) return;
  if (GameSceneEvents* scene = host_.GetGameScene()) scene->ClearReadyMarks();
}

void HookGameNotifyHandler::OnAdvertUrl(NotifyData data) {
  const std::string url(NotifyText(data, 32));
  // An address of 255 bytes still passes and one of 256 is dropped.
  if (url.size() > kMaxAdvertUrl || !IsOpenableUrl(url)) {
    GameLog("Advert address dropped: %zu bytes, not a plain web address or too long", url.size());
    return;
  }
  // Stored even when there is no score board, so HasAdvertUrl does not depend on the board.
  host_.SetAdvertUrl(url);
  if (ScoreBoardEvents* board = host_.GetScoreBoard()) board->OnAdvertNavigate(url);
}

void HookGameNotifyHandler::OnGameMessage(NotifyData data) {
  if (GameSceneEvents* scene = host_.GetGameScene()) scene->OnGameMessage(data);
}

void HookGameNotifyHandler::OnLookRequest(NotifyData data) {
  const int32_t asker = NotifyInt(data, 0);
  // A refused request is dropped silently: no popup and no log line.
  if (host_.GetRejectKanPaiAsk() || App().IsUnwelcome(asker)) return;
  if (TableFrame* frame = GetMainFrame()) frame->GetPlayerView().ShowRequestPopup(asker);
}

void HookGameNotifyHandler::OnLookNotice(NotifyData data) {
  // The flag is set even when no chat view exists to show the notice.
  store_.SetLookFlag(1);
  if (ChatNotices* chat = host_.GetGameChatView()) chat->ShowLookNotice(data);
}

void HookGameNotifyHandler::OnAwardText(NotifyData data) {
  const int32_t chair = NotifyInt(data, 0);
  if (!IsRecordChair(chair)) {
    GameLog("Award dropped: chair %d", chair);
    return;
  }
  // AppendChatText takes markup, so the name is escaped and the award text restricted before they
  // are joined.
  host_.AppendChatText(platform::Format("%s 获得%s", EscapeChatMarkup(App().GetPlayerName(chair)).c_str(),
                                        RestrictPeerChatText(NotifyText(data, 4)).c_str()));
}

// A bad chair stops everything, the platform's handling included. Otherwise the platform handler
// runs first, then the modal box, and the window is asked to close only once the box is gone.
void HookGameNotifyHandler::OnSessionEnded(NotifyData data) {
  const int32_t chair = NotifyInt(data, 4);
  if (!IsRecordChair(chair)) {
    GameLog("Session end dropped: chair %d", chair);
    return;
  }
  TableNotifyHandler::OnSessionEnded(data);
  host_.BringMainWindowToFront();
  const std::string name = App().GetPlayerDisplayName(chair);
  // A nonzero flag at 8 means a forced exit with a deduction. The score change at 20 is negated
  // for display, so -50 reads as 50; widening it first keeps the smallest int32 from overflowing.
  const std::string text = NotifyInt(data, 8) != 0
                               ? platform::Format("%s 已经强行退出，游戏结束。(扣除%lld分)", name.c_str(),
                                                  -static_cast<long long>(NotifyInt(data, 20)))
                               : platform::Format("%s 已经离开，游戏结束。", name.c_str());
  host_.ShowMessageBox(text, 0x41, kSessionEndBoxS);
  host_.CloseMainWindow();
}
