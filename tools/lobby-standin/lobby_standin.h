#pragma once
// The lobby's part as a client sees it, for tests and local play: listens on
// the lobby channel of one window handle, answers the client's registration
// with the table's enter data and its requests for a user's details with
// that user's record, and takes its exit notice.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "client/lobby_cipher.h"
#include "client/enter_data.h"
#include "client/lobby_records.h"
#include "platform/events.h"
#include "platform/lobby_channel.h"
#include "tools/table-file/lobby_watch.h"

class LobbyStandin {
 public:
  struct ExitNotice {
    uint32_t kind = 0;  // 2 or 5
    LobbyExitNotice notice;
  };

  LobbyStandin(uint32_t lobbyWindow, EnterData enter, const LobbyKey& key);
  // False when another lobby listens under the handle.
  bool Listen();
  // Waits for the client to connect.
  bool AcceptClient(uint32_t timeoutMs);
  // Enciphers and posts one copy-data record to a window of the client.
  bool PostCopyData(uint32_t window, uint32_t kind, std::span<const uint8_t> record);

  // Sign requests are answered with this text for the user logged in to the
  // lobby; without one they go unanswered.
  void SetSignText(std::string text, int32_t userId);
  // The reference of the last sign request, 0 before one came.
  uint32_t LastSignReference() const;

  // Lookers-on come and go: from now on the enter data lists only those the
  // table server told of (and the own user, when a looker-on), and each who
  // joins once the client registered is passed on to it as a newcomer.
  void TrackLookers(int32_t ownUserId);
  // A table server's notice (any thread).
  void OnLooker(bool joined, const LobbyLookerNotice& notice);

  // The window the client registered, 0 before it did.
  uint32_t RegisteredWindow() const;
  std::optional<ExitNotice> WaitExitNotice(uint32_t timeoutMs);
  bool ClientConnected() const { return client_ && client_->IsOpen(); }

 private:
  uint32_t Handle(platform::LobbyFrame& frame);
  // The enter data as it stands now (under lock_).
  EnterData CurrentEnterData() const;
  // The lobby's record of a looker-on: the one it was given, or the bare seat.
  PlayerRecord LookerRecord(const LobbyLookerNotice& notice) const;

  const uint32_t window_;
  const EnterData enter_;
  const LobbyKey key_;
  std::unique_ptr<platform::LobbyChannelListener> listener_;
  std::unique_ptr<platform::LobbyChannel> client_;
  mutable std::mutex lock_;
  uint32_t registered_ = 0;  // guarded by lock_, as are the three below
  std::optional<std::string> signText_;
  int32_t signUser_ = 0;
  bool trackLookers_ = false;
  int32_t ownUserId_ = 0;
  std::vector<LobbyLookerNotice> presentLookers_;
  uint32_t lastSignReference_ = 0;
  std::optional<ExitNotice> exit_;
  platform::Event exitArrived_{platform::Event::Mode::ManualReset};
};
