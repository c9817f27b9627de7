/*
 * Carries messages both ways between the client's windows and one lobby window. Outgoing calls
 * check that the channel is open, then either send and wait for the lobby to take the message or
 * post without that wait. Incoming frames enter through Deliver, which checks kind and target,
 * deciphers the data and posts it on. The set of named windows links the two directions: a window
 * must be named before a frame can reach it.
 */
#include "client/lobby_link.h"

#include "client/lobby_messages.h"
#include "game/game_log.h"
#include "platform/messaging.h"

// The frame callback holds `this`, so the object must stay in place. `channel_` is declared last:
// it is built after the lock and the set that Deliver uses, and destroyed before them.
LobbyLink::LobbyLink(uint32_t lobbyWindow, const LobbyKey& key)
    : lobbyWindow_(lobbyWindow),
      key_(key),
      channel_(platform::LobbyChannel::Connect(
          lobbyWindow, [this](platform::LobbyFrame& frame) { return Deliver(frame); },
          [](const std::string& reason) { GameLog("Lobby link ended: %s", reason.c_str()); })) {
  // Every member exists now, so frames may arrive.
  if (channel_) channel_->Start();
}

bool LobbyLink::IsLobbyWindow() const { return channel_ && channel_->IsOpen(); }

void LobbyLink::Name(platform::TargetHandle window) {
  std::lock_guard lock(lock_);
  named_.insert(window);
}

bool LobbyLink::Register(platform::TargetHandle mainWindow, int32_t tableNo) {
  if (!IsLobbyWindow()) return false;
  // Named before the send, since the answer could arrive while Send still waits, and Deliver would
  // drop it for an unnamed window.
  Name(mainWindow);
  return channel_
      ->Send({.target = lobbyWindow_, .code = UM_LOBBY_REGISTER, .wparam = mainWindow,
              .lparam = static_cast<uint32_t>(tableNo)},
             kLobbySendTimeoutMs)
      .has_value();
}

bool LobbyLink::SendExitNotice(const LobbyExitNotice& notice) {
  if (!IsLobbyWindow()) return false;
  const auto bytes = RecordBytes(notice);
  platform::LobbyFrame frame{
      .target = lobbyWindow_,
      .code = WM_COPYDATA,
      .wparam = static_cast<uint32_t>(notice.MainWindow),
      .copyKind = notice.GameRunning != 0 ? LOBBY_CD_LEAVE_PLAYING : LOBBY_CD_LEAVE,
      .data = std::vector<uint8_t>(bytes.begin(), bytes.end())};
  return channel_->Send(frame, kLobbySendTimeoutMs).has_value();
}

bool LobbyLink::PostToLobby(uint32_t code, uint32_t wparam, uint32_t lparam) {
  return IsLobbyWindow() &&
         channel_->Post({.target = lobbyWindow_, .code = code, .wparam = wparam, .lparam = lparam});
}

bool LobbyLink::PostNotify(platform::TargetHandle mainWindow, uint32_t word) {
  return PostToLobby(UM_LOBBY_NOTIFY, mainWindow, word);
}

bool LobbyLink::PostUserInfo(platform::TargetHandle mainWindow, int32_t userId) {
  return PostToLobby(UM_LOBBY_USER_INFO, mainWindow, static_cast<uint32_t>(userId));
}

bool LobbyLink::PostSign(platform::TargetHandle waitWindow, uint32_t reference) {
  // Named first for the same reason as in Register; the name stays even if the post fails, as
  // nothing removes names.
  Name(waitWindow);
  return PostToLobby(UM_LOBBY_SIGN, waitWindow, reference);
}

uint32_t LobbyLink::Deliver(platform::LobbyFrame& frame) {
  bool named;
  {
    // The lock covers just the lookup, so deciphering and posting do not hold up Name.
    std::lock_guard lock(lock_);
    named = named_.count(frame.target) != 0;
  }
  if (frame.code != WM_COPYDATA || !IsEncipheredLobbyKind(frame.copyKind) || !named) {
    GameLog("Lobby message 0x%X (kind %u) for window %u dropped", frame.code, frame.copyKind,
            frame.target);
    return 0;
  }
  auto payload = std::make_unique<LobbyCopyData>();
  payload->kind = frame.copyKind;
  payload->data = DecryptLobbyData(frame.data, key_);
  return platform::PostMessage(frame.target, WM_COPYDATA, frame.wparam, 0, std::move(payload)) ? 1
                                                                                               : 0;
}
