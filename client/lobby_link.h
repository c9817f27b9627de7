#pragma once
// The client's end of the lobby channel. What the client sends goes to the
// lobby window of the command line; the lobby's copy data reaches the
// client's windows as posted WM_COPYDATA messages carrying the record
// deciphered. Only the lobby's own kinds, and only for a window the client
// has named to the lobby (its main window, a sign request's window), are
// delivered; anything else the lobby sends is dropped with a log line.

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "client/lobby_cipher.h"
#include "client/lobby_records.h"
#include "platform/lobby_channel.h"
#include "platform/message.h"

// The payload of a WM_COPYDATA message from the lobby (wparam: the lobby's
// window).
struct LobbyCopyData : platform::MessagePayload {
  uint32_t kind = 0;
  std::vector<uint8_t> data;  // deciphered, as long as it arrived
};

class LobbyLink {
 public:
  // Not connected when no lobby listens under that window handle.
  LobbyLink(uint32_t lobbyWindow, const LobbyKey& key);
  LobbyLink(const LobbyLink&) = delete;
  LobbyLink& operator=(const LobbyLink&) = delete;

  // Whether the lobby window is there: connected and not gone since.
  bool IsLobbyWindow() const;

  // UM_LOBBY_REGISTER, waiting up to 5 s for the lobby to take it; true when
  // it did. Its answer arrives later as the first enter data.
  bool Register(platform::TargetHandle mainWindow, int32_t tableNo);
  // Kind 5 while the notice says a game runs, else kind 2; plain, sent with
  // the same wait.
  bool SendExitNotice(const LobbyExitNotice& notice);
  bool PostNotify(platform::TargetHandle mainWindow, uint32_t word);
  bool PostUserInfo(platform::TargetHandle mainWindow, int32_t userId);
  // The answer comes to `waitWindow` as kind 14.
  bool PostSign(platform::TargetHandle waitWindow, uint32_t reference);

 private:
  uint32_t Deliver(platform::LobbyFrame& frame);
  bool PostToLobby(uint32_t code, uint32_t wparam, uint32_t lparam);
  void Name(platform::TargetHandle window);

  const uint32_t lobbyWindow_;
  const LobbyKey key_;
  std::mutex lock_;
  std::set<platform::TargetHandle> named_;  // guarded by lock_
  std::unique_ptr<platform::LobbyChannel> channel_;
};
