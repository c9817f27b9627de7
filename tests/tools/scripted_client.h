#pragma once
// Clients for the table server built on the game's own connection: a small
// application object holds the seat a lobby would have handed over, and one
// hub thread receives the notifications of every client, as the
// communication thread does for the real one.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "client/game_client_app.h"
#include "game/game_message.h"
#include "game/record_io.h"
#include "platform/worker_thread.h"
#include "shell/game_info_store.h"
#include "shell/hook_game_connection.h"

namespace tabletest {

struct Seat {
  int32_t room = 9;
  int32_t table = 1;
  int32_t chair = 0;
  int32_t userId = 0;
  bool lookerOn = false;
};

// One notification as a client got it; game messages read as the scene reads them.
struct Received {
  int32_t code = 0;
  std::vector<uint8_t> data;
  std::optional<ReceivedGameMessage> game;

  int32_t GameCode() const { return game ? game->Code : 0; }
  template <class R>
  const R& As() const {
    return std::get<R>(game->Payload);
  }
};

class ScriptedClient;

class NotificationHub {
 public:
  NotificationHub();
  ~NotificationHub();
  platform::ThreadId Thread() const { return thread_.id(); }
  void Register(int32_t serial, ScriptedClient* client);
  void Unregister(int32_t serial);

 private:
  platform::WorkerThread thread_;
  std::mutex lock_;
  std::map<int32_t, ScriptedClient*> clients_;
};

class ScriptedClient {
 public:
  ScriptedClient(NotificationHub& hub, const Seat& seat);
  ~ScriptedClient();

  bool Connect(uint16_t port);
  void Disconnect();
  // The client's own version check: true when the server is 4.0.
  bool CheckVersion();
  // True when entered; the answer data (the running round's state) in `state`.
  bool Enter(std::vector<uint8_t>* state = nullptr);
  // Connect, version check, enter and GM_READY, as the client does on start.
  bool Join(uint16_t port);
  bool Ready();
  // A game message through the game's relay (not awaited).
  bool Play(int32_t code, std::span<const uint8_t> payload = {});
  template <class R>
  bool Play(int32_t code, const R& record) {
    const auto bytes = RecordBytes(record);
    return Play(code, std::span<const uint8_t>(bytes));
  }
  HookGameConnection& Connection() { return connection_; }
  GameInfoStore& Store() { return app_.store; }
  const Seat& seat() const { return seat_; }

  // The first notification (of `gameCode` for 229500) not taken yet, taken;
  // those before it stay.
  std::optional<Received> WaitFor(int32_t code, int32_t gameCode = 0, int timeoutMs = 5000);
  // Everything received and not taken, taken.
  std::vector<Received> TakeAll();
  // Whether the connection's end (code 1 or 2) has come.
  bool WaitClosed(int timeoutMs = 3000);
  void Deliver(Received received);

 private:
  class App : public GameClientApp, public HookGameConnectionHost {
   public:
    App();
    std::span<uint8_t> GetEnterAnswerBuffer() override { return store.EnterAnswerArea(); }
    void ResumeOrRelogin() override {}
    int32_t GetAverageNetworkDelayMs() const override { return 0; }
    GameInfoStore store;
  };

  NotificationHub& hub_;
  const Seat seat_;
  App app_;
  HookGameConnection connection_;
  int32_t serial_ = 0;
  std::mutex lock_;
  std::condition_variable arrived_;
  std::deque<Received> inbox_;
};

}  // namespace tabletest
