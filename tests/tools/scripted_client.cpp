/*
 * Plays table clients from a test, using the game's own connection code. Requests run on the
 * calling thread, while one hub thread takes the notifications of all clients, finds the client by
 * its connection's serial and puts them into that client's inbox, where the test waits for them or
 * takes them. A client connects, checks the version, enters and then plays, an order that Join
 * runs in one call. The hub must outlive its clients, since each one unregisters from it when it
 * is destroyed.
 */
#include "tests/tools/scripted_client.h"

#include <algorithm>
#include <chrono>

#include "client/client_startup_services.h"
#include "game/game_message_codes.h"
#include "net/net_event.h"
#include "platform/text.h"
#include "platform/thread_queue.h"
#include "shell/hook_game_notify_handler.h"

namespace tabletest {

namespace {

// Answers no and swallows errors, so a command line that does not parse shows up as a false return
// and not as a dialog.
class NoBoxes : public ClientStartupServices {
 public:
  bool AskYesNo(const std::string&) override { return false; }
  void ShowError(const std::string&) override {}
};

}  // namespace

NotificationHub::NotificationHub() {
  thread_.Start([this](platform::ThreadQueue& queue) {
    queue.SetThreadHandler([this](platform::Message& m) -> intptr_t {
      if (m.code != WM_NETEVENT) return 0;
      auto* event = static_cast<NetEvent*>(m.payload.get());
      Received received;
      received.code = event->message.header.code;
      received.data = std::move(event->message.data);
      if (received.code == NTF_GAME_MESSAGE) received.game = ReadGameMessage(received.data);
      // Held through Deliver, so Unregister cannot return while a notification is being handed
      // over, and a client is not destroyed in the middle of one. A serial that is not registered
      // has its notification dropped.
      std::lock_guard<std::mutex> guard(lock_);
      auto it = clients_.find(event->source.serial);
      if (it != clients_.end()) it->second->Deliver(std::move(received));
      return 0;
    });
    queue.Run();
  });
}

// Stopped by hand because members are destroyed in reverse order: clients_ and lock_ go before
// thread_, and the handler uses both.
NotificationHub::~NotificationHub() { thread_.Stop(); }

void NotificationHub::Register(int32_t serial, ScriptedClient* client) {
  std::lock_guard<std::mutex> guard(lock_);
  clients_[serial] = client;
}

void NotificationHub::Unregister(int32_t serial) {
  std::lock_guard<std::mutex> guard(lock_);
  clients_.erase(serial);
}

ScriptedClient::App::App() : GameClientApp("mkvt", 21327, 4, 0) {}

ScriptedClient::ScriptedClient(NotificationHub& hub, const Seat& seat)
    : hub_(hub), seat_(seat), connection_(app_, app_, app_.store) {}

ScriptedClient::~ScriptedClient() { Disconnect(); }

bool ScriptedClient::Connect(uint16_t port) {
  NoBoxes boxes;
  const std::string line = platform::Format("7|127.0.0.1|%d|0|0|%d|%d|%d|%d|0|t|%u", seat_.room, seat_.userId,
                                            seat_.table, seat_.chair, seat_.lookerOn ? 1 : 0, port);
  if (!app_.ParseCommandLine(line, boxes)) return false;
  PlayerRecord own;
  own.UserId = seat_.userId;
  own.Chair = seat_.chair;
  own.LookerOn = seat_.lookerOn ? 1 : 0;
  SetRecordText(own.UserName, "u" + std::to_string(seat_.userId));
  // A looker-on's record goes into looker slot 0 whatever chair is watched; a player's slot is the
  // chair number.
  if (seat_.lookerOn) {
    app_.LookerSlot(0) = own;
  } else {
    app_.PlayerSlot(seat_.chair) = own;
  }
  connection_.SetupCodec();
  // Set before connecting, so notifications have a thread to go to from the start.
  connection_.SetNotifyThread(hub_.Thread());
  bool proxyFailed = false;
  if (!connection_.ConnectToServer("table server", "127.0.0.1", port, proxyFailed)) return false;
  serial_ = connection_.GetSerial();
  hub_.Register(serial_, this);
  return true;
}

void ScriptedClient::Disconnect() {
  connection_.Disconnect();
  // 0 means the hub does not know this client, so the destructor after an explicit Disconnect
  // unregisters nothing.
  if (serial_ != 0) hub_.Unregister(serial_);
  serial_ = 0;
}

bool ScriptedClient::CheckVersion() {
  std::string text;
  int32_t major = 0;
  int32_t minor = 0;
  return connection_.CheckVersion(text, major, minor);
}

bool ScriptedClient::Enter(std::vector<uint8_t>* state) {
  const std::span<uint8_t> area = app_.store.EnterAnswerArea();
  // The answer's data lands in this area of the store. Clearing it keeps the state left by an
  // earlier Enter from passing for a new one.
  std::fill(area.begin(), area.end(), 0);
  std::string text;
  if (!connection_.EnterTable(text)) return false;
  if (state != nullptr) {
    state->clear();
    // No length comes back, so one non-zero byte is the sign that a state arrived. `state` then
    // gets the whole area, trailing zeros included; otherwise it stays empty.
    if (std::any_of(area.begin(), area.end(), [](uint8_t b) { return b != 0; })) state->assign(area.begin(), area.end());
  }
  return true;
}

bool ScriptedClient::Join(uint16_t port) {
  return Connect(port) && CheckVersion() && Enter() &&
         Play(GM_READY, ReadyRecord{.Chair = seat_.chair});
}

bool ScriptedClient::Ready() {
  std::string text;
  return connection_.SendReady(text);
}

bool ScriptedClient::Play(int32_t code, std::span<const uint8_t> payload) {
  return connection_.RelayGameMessage(code, payload, 0) != ANS_GAME_REQUEST_FAILED;
}

void ScriptedClient::Deliver(Received received) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    inbox_.push_back(std::move(received));
  }
  // Signalled after the lock is released, so the woken thread can take it at once.
  arrived_.notify_all();
}

std::optional<Received> ScriptedClient::WaitFor(int32_t code, int32_t gameCode, int timeoutMs) {
  std::unique_lock<std::mutex> guard(lock_);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // Counts the messages already looked at. New ones are added at the back, so those need no second
  // look; this holds while only one thread takes from the inbox.
  size_t scanned = 0;
  for (;;) {
    for (; scanned < inbox_.size(); ++scanned) {
      const Received& r = inbox_[scanned];
      if (r.code == code && (gameCode == 0 || r.GameCode() == gameCode)) {
        Received found = std::move(inbox_[scanned]);
        inbox_.erase(inbox_.begin() + static_cast<std::ptrdiff_t>(scanned));
        return found;
      }
    }
    // A message can arrive just as the time runs out. With 3 scanned and 4 in the inbox the loop
    // goes round once more and gives up only when nothing is unread.
    if (arrived_.wait_until(guard, end) == std::cv_status::timeout && scanned == inbox_.size()) return std::nullopt;
  }
}

std::vector<Received> ScriptedClient::TakeAll() {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<Received> all(std::make_move_iterator(inbox_.begin()), std::make_move_iterator(inbox_.end()));
  inbox_.clear();
  return all;
}

bool ScriptedClient::WaitClosed(int timeoutMs) {
  // The notification is taken from the inbox, so a second call waits for another one.
  return WaitFor(NET_EVENT_CLOSED, 0, timeoutMs).has_value();
}

}  // namespace tabletest
