/*
 * Sends the game's requests through the platform connection and adds failure handling to them. A
 * relayed message is wrapped in an envelope and goes through Request, which starts recovery when a
 * game code fails. Answers to entering and resyncing are stored by the base first and then taken
 * over by the game-info store.
 */
#include "shell/hook_game_connection.h"

#include "client/game_client_app.h"
#include "game/game_message_envelope.h"
#include "shell/game_info_store.h"

HookGameConnection::HookGameConnection(GameClientApp& app, HookGameConnectionHost& host,
                                       GameInfoStore& store)
    : GameConnection(app), host_(host), store_(store) {}

uint32_t HookGameConnection::GetRequestTimeout(int32_t code) const {
  // Code 220000 itself still gets the platform's time-out; 229510 gets 5 seconds.
  return code > kLastPlatformCode ? kGameRequestTimeoutS : GameConnection::GetRequestTimeout(code);
}

bool HookGameConnection::Request(std::string& text, int32_t code, std::span<const uint8_t> body,
                                 RequestAnswer& answer, bool wait) {
  const bool sent = GameConnection::Request(text, code, body, answer, wait);
  if (code <= kLastPlatformCode) return sent;
  // The answer code is looked at only when the call waited; otherwise having been sent counts as
  // success.
  if (!sent || (wait && answer.code == ANS_GAME_REQUEST_FAILED)) {
    StartRecovery();
    return false;
  }
  return true;
}

void HookGameConnection::StartRecovery() {
  // Recovery may run a modal box, during which another request can fail and come back here. The
  // flag makes that inner call return at once.
  if (recovering_) return;
  recovering_ = true;
  host_.ResumeOrRelogin();
  recovering_ = false;
}

void HookGameConnection::StoreEnterAnswer(std::span<const uint8_t> data) {
  GameConnection::StoreEnterAnswer(data);
  // An empty answer leaves the store as it was.
  if (!data.empty()) store_.TakeEnterAnswerArea();
}

bool HookGameConnection::ResyncGameData() {
  if (!GameConnection::ResyncGameData()) return false;
  store_.TakeEnterAnswerArea();
  return true;
}

int32_t HookGameConnection::RelayGameMessage(int32_t code, std::span<const uint8_t> payload, int32_t flag) {
  const GameClientApp& app = GetApp();
  GameMessageEnvelope header;
  header.SenderUserId = app.GetUserId();
  header.RoomId = app.GetRoomId();
  header.TableNo = app.GetTableNo();
  header.SenderChair = app.GetChairNo();
  header.GameId = app.GetGameId();
  header.Code = code;
  header.RelayFlag = flag;
  header.AverageDelayMs = host_.GetAverageNetworkDelayMs();
  const std::vector<uint8_t> body = BuildGameMessage(header, payload);

  std::string text;
  RequestAnswer answer;
  // By the time the failure code is returned, Request has already been through the recovery path.
  if (!Request(text, REQ_GAME_MESSAGE, body, answer, flag != 0)) return ANS_GAME_REQUEST_FAILED;
  return answer.code;
}
