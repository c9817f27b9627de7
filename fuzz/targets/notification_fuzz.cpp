// Arbitrary bytes as a run of the server's table notifications, handed to the
// game's notification handler (the platform's handlers and the game's own)
// of a client seated at table 4, chair 1, with a main frame, a game chat and
// a game scene.
//
// Input: notifications one after another, each a byte that picks the code,
// a two-byte little-endian length and that many bytes of data (cut short at
// the end of the input).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "client/lobby_records.h"
#include "fuzz/driver/fuzz_seeds.h"
#include "game/game_log.h"
#include "game/game_message_codes.h"
#include "game/game_message_envelope.h"
#include "game/record_io.h"
#include "game/round_result.h"
#include "game/table_state.h"
#include "shell/chat/chat_notices.h"
#include "shell/game_info_store.h"
#include "shell/hook_game_notify_handler.h"
#include "tests/client/notify_fixtures.h"
#include "tests/client/recording_table_frame.h"
#include "tests/shell/chat/recording_chat_sink.h"

namespace {

// A run of zero bytes is a run of ignored notifications.
constexpr int32_t kCodes[] = {
    0,                    NTF_PLAYER_CALLED,     NTF_CHAT,             NTF_SESSION_ENDED,  NTF_USER_LEFT,
    NTF_PLAYER_SAT_DOWN,  NTF_LOOKER_LEFT,       NTF_LOBBY_NOTIFY,     NTF_TABLE_INFO,     NTF_SCORES,
    NTF_END_SILVER,       NTF_END_SCORE_LOW,     NTF_END_SCORE_HIGH,   NTF_END_PLAYER_ROUNDS,
    NTF_END_TABLE_ROUNDS, NTF_END_HOURS,         NTF_END_TEXT,         NTF_SERVER_TEXT,    NTF_RESULTS_PAGE,
    NTF_PLAYER_READY,     NTF_NEW_ROUND,         NTF_ROUND_RESULT,     NTF_TABLE_RESET,    NTF_ADVERT_URL,
    NTF_GAME_MESSAGE,     NTF_LOOK_REQUEST,      NTF_LOOK_NOTICE,      NTF_229580,         NTF_AWARD_TEXT,
};

// The scene, the score board and the application as the handler sees them;
// they take what they are given and keep nothing.
class QuietHost : public HookGameNotifyHost, public GameSceneEvents, public ScoreBoardEvents {
 public:
  explicit QuietHost(GameClientApp& app) : chat(app, sink) {}

  GameSceneEvents* GetGameScene() override { return this; }
  ScoreBoardEvents* GetScoreBoard() override { return this; }
  ChatNotices* GetGameChatView() override { return &chat; }
  bool GetRejectKanPaiAsk() const override { return false; }
  void SetAdvertUrl(const std::string& url) override { advertUrl = url; }
  bool HasAdvertUrl() const override { return !advertUrl.empty(); }
  void StoreRoundResult(std::span<const uint8_t>) override {}
  void AppendChatText(const std::string&) override {}
  void BringMainWindowToFront() override {}
  void ShowMessageBox(const std::string&, uint32_t, uint32_t) override {}
  void CloseMainWindow() override {}
  void MarkSeatReady(int chair, int) override {
    if (chair < 0 || chair >= HookGameNotifyHandler::kSeatCount) __builtin_trap();
  }
  void BeginNewRound() override {}
  void OnGameOver(std::span<const uint8_t>) override {}
  void OnGameMessage(std::span<const uint8_t>) override {}
  void ClearReadyMarks() override {}
  void AddRoundColumn(std::span<const uint8_t>) override {}
  void ClickAdvertLink(const std::string&) override {}
  void OnAdvertNavigate(const std::string&) override {}

  chattest::RecordingChatSink sink;
  ChatNotices chat;
  std::string advertUrl;
};

void Put(std::string& out, size_t codeIndex, std::span<const uint8_t> data) {
  out.push_back(static_cast<char>(codeIndex));
  out.push_back(static_cast<char>(data.size() & 0xFF));
  out.push_back(static_cast<char>(data.size() >> 8));
  out.append(reinterpret_cast<const char*>(data.data()), data.size());
}

size_t IndexOf(int32_t code) {
  for (size_t i = 0; i < std::size(kCodes); ++i)
    if (kCodes[i] == code) return i;
  __builtin_trap();
}

template <class R>
void PutRecord(std::string& out, int32_t code, const R& record) {
  Put(out, IndexOf(code), RecordBytes(record));
}

PlayerWireRecord Wire(int32_t userId, int32_t chair, const char* name) {
  PlayerWireRecord wire;
  wire.UserId = userId;
  wire.Chair = chair;
  SetRecordText(wire.UserName, name);
  return wire;
}

}  // namespace

// A table filling up and playing a round, and its end, as the server's
// writers send them.
std::vector<std::string> FuzzSeeds() {
  std::string round;
  std::vector<uint8_t> info(64);
  StoreLEInt32(info.data() + 4, 4);
  StoreLEInt32(info.data() + 8, 2);
  for (const PlayerWireRecord& p : {Wire(6007, 0, "甲"), Wire(clienttest::NotifyTestApp::kOwnId, 1, "own")}) {
    const auto bytes = RecordBytes(p);
    info.insert(info.end(), bytes.begin(), bytes.end());
  }
  TableStateRecord state;
  state.RoundNo = 3;
  const auto stateBytes = RecordBytes(state);
  info.insert(info.end(), stateBytes.begin(), stateBytes.end());
  Put(round, IndexOf(NTF_TABLE_INFO), info);
  PutRecord(round, NTF_PLAYER_SAT_DOWN, Wire(6002, 2, "乙"));
  PutRecord(round, NTF_PLAYER_READY, SeatIds{6002, 7, 4, 2});
  state.RoundNo = 4;
  state.StatusFlags = 1;
  PutRecord(round, NTF_NEW_ROUND, state);
  GameMessageEnvelope envelope;
  envelope.SenderUserId = 6002;
  envelope.RoomId = 7;
  envelope.TableNo = 4;
  envelope.SenderChair = 2;
  envelope.Code = GM_PLAYER_RETURNED;
  const uint8_t payload[8] = {2};
  Put(round, IndexOf(NTF_GAME_MESSAGE), BuildGameMessage(envelope, payload));
  RoundResultRecord result;
  result.RoundCounter = 4;
  PutRecord(round, NTF_ROUND_RESULT, result);

  std::string leaving;
  std::vector<uint8_t> left(32);
  StoreLEInt32(left.data(), 6002);
  StoreLEInt32(left.data() + 4, 2);
  StoreLEInt32(left.data() + 28, 4);
  Put(leaving, IndexOf(NTF_USER_LEFT), left);
  Put(leaving, IndexOf(NTF_TABLE_RESET), {});
  std::vector<uint8_t> chat(64);
  StoreLEInt32(chat.data(), 6007);
  const std::string said = "<c=255>你好";
  std::copy(said.begin(), said.end(), chat.begin() + 48);
  Put(leaving, IndexOf(NTF_CHAT), chat);
  std::vector<uint8_t> ended(24);
  StoreLEInt32(ended.data() + 4, 0);
  Put(leaving, IndexOf(NTF_SESSION_ENDED), ended);
  return {round, leaving, round + leaving};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The refusals' lines would be most of the run's time.
  SetGameLogSink([](const char*) {});
  clienttest::NotifyTestApp app;
  app.Seat(1, clienttest::NotifyTestApp::kOwnId, "own");
  app.Seat(0, 6007, "甲");
  GameInfoStore store;
  QuietHost host(app);
  clienttest::RecordingTableFrame frame;
  HookGameNotifyHandler handler(app, host, store);
  handler.SetMainFrame(&frame);
  for (size_t at = 0; at + 3 <= size;) {
    const int32_t code = kCodes[data[at] % std::size(kCodes)];
    const size_t length = std::min<size_t>(data[at + 1] | size_t{data[at + 2]} << 8, size - at - 3);
    // A copy of just this notification, so that a read past it is seen.
    const std::vector<uint8_t> notification(data + at + 3, data + at + 3 + length);
    handler.OnNotification(code, notification);
    at += 3 + length;
  }
  if (host.advertUrl.size() > HookGameNotifyHandler::kMaxAdvertUrl) __builtin_trap();
  return 0;
}
