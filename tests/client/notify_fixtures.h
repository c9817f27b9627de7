#pragma once
// What the notify handlers' tests share: an application with a counting
// connection and recorded sounds, seated players, and notification data
// written field by field.

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "client/client_startup_services.h"
#include "client/game_client_app.h"
#include "client/game_connection.h"
#include "client/lobby_records.h"
#include "game/record_io.h"
#include "game/table_state.h"
#include "net/byte_order.h"

namespace clienttest {

// Zeroed data of a fixed size whose fields the test sets.
class NotifyBytes {
 public:
  explicit NotifyBytes(size_t size) : data_(size) {}
  NotifyBytes& Int(size_t offset, int32_t value) {
    StoreLEInt32(data_.data() + offset, value);
    return *this;
  }
  NotifyBytes& Text(size_t offset, const std::string& text) {
    std::memcpy(data_.data() + offset, text.data(), text.size());
    return *this;
  }
  template <class R>
  NotifyBytes& Record(size_t offset, const R& record) {
    WriteRecord(record, std::span(data_).subspan(offset));
    return *this;
  }
  operator std::span<const uint8_t>() const { return data_; }
  const std::vector<uint8_t>& data() const { return data_; }

 private:
  std::vector<uint8_t> data_;
};

class CountingConnection : public GameConnection {
 public:
  using GameConnection::GameConnection;
  void Disconnect() override { ++disconnects; }
  bool SendChatNoEcho(std::string_view text) override {
    chats.emplace_back(text);
    return true;
  }
  bool SendChat(std::string_view text) override {
    echoedChats.emplace_back(text);
    return true;
  }
  int disconnects = 0;
  std::vector<std::string> chats;
  std::vector<std::string> echoedChats;  // 201210: only the others get them back
};

class NotifyTestApp : public GameClientApp {
 public:
  static constexpr int32_t kOwnId = 5001;

  // The own user at `chair` of table 4; a looker-on when `lookerOn`.
  explicit NotifyTestApp(int chair = 1, bool lookerOn = false) : GameClientApp("hook", 21327, 3, 7) {
    struct NoBoxes : ClientStartupServices {
      bool AskYesNo(const std::string&) override { return false; }
      void ShowError(const std::string&) override {}
    } boxes;
    ParseCommandLine("7|127.0.0.1|9|0|0|5001|4|" + std::to_string(chair) + "|" + (lookerOn ? "1" : "0"), boxes);
  }
  GameConnection* GetConnection() override { return &connection; }
  void PlayGameSound(int soundId, int flags) override { sounds.emplace_back(soundId, flags); }
  const TableStateRecord* GetStoredTableState() const override { return &tableState; }
  // A round runs at the table.
  void SetRoundRunning(bool running) { tableState.StatusFlags = running ? 1 : 0; }

  PlayerRecord& Seat(int chair, int32_t userId, const char* name, const char* nick = "") {
    PlayerRecord& r = PlayerSlot(chair);
    r = PlayerRecord{};
    r.UserId = userId;
    r.Chair = chair;
    SetRecordText(r.UserName, name);
    SetRecordText(r.NickName, nick);
    return r;
  }

  CountingConnection connection{*this};
  std::vector<std::pair<int, int>> sounds;
  TableStateRecord tableState;
};

}  // namespace clienttest
