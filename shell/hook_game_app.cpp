/*
 * Ties the application's start, end and settings to the scene, the connection and the window.
 * Settings are read before the base class starts and written before it ends; in between,
 * ApplyGameSettings carries them to the sound side, effects at once and music through a delayed
 * timer. A stand-alone table is seated in the constructor and skips every resync. Chat, sound and
 * the main window are set from outside and may be absent, so they are checked before use.
 */
#include "shell/hook_game_app.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/game_frame.h"
#include "client/program_sounds.h"
#include "engine/sound/sound_player.h"
#include "game/scene/scene_events.h"
#include "platform/message_target.h"
#include "platform/messaging.h"
#include "platform/timers.h"
#include "shell/chat/chat_text_sink.h"

namespace {
constexpr int32_t kClientVersionMajor = 4;
constexpr int32_t kClientVersionMinor = 0;
constexpr uint32_t kMusicDelayMs = 1000;
// The own player's name at a stand-alone table.
constexpr char kStandaloneName[] = "我";

PlayerRecord StandaloneOwnRecord() {
  PlayerRecord record;
  record.UserId = HookGameApp::kStandaloneUserId;
  record.Chair = 0;
  std::snprintf(record.UserName, sizeof record.UserName, "%s", kStandaloneName);
  return record;
}
}  // namespace

// A one-shot timer that applies the music setting in force when it fires,
// so two changes within its second end in the state the setting names.
class HookGameApp::MusicSwitch : public platform::MessageTarget {
 public:
  explicit MusicSwitch(HookGameApp& app) : app_(app) {}
  void Arm() { platform::SetTimer(handle(), 1, kMusicDelayMs); }
  intptr_t HandleMessage(platform::Message& message) override {
    if (message.code != platform::WM_TIMER) return 0;
    // The timer would repeat every second if it were not stopped here.
    platform::KillTimer(handle(), 1);
    // Read now and not when armed: music switched on and off again within the second ends as off.
    app_.scene_.SoundSettings().music = app_.settings_.Music != 0;
    app_.scene_.StartBackgroundMusic();
    return 0;
  }

 private:
  HookGameApp& app_;
};

HookGameApp::HookGameApp(bool standalone, int screenHeight)
    : GameClientApp(kGameCode, kDefaultServerPort, kClientVersionMajor, kClientVersionMinor, screenHeight) {
  if (standalone) {
    SetStandalone();
    SeatStandaloneUser(StandaloneOwnRecord());
  }
  client_.SetGame(&game_);
  // The scene's play messages go out through the game's connection.
  scene_.Sender().SetConnection(&connection_);
}

HookGameApp::~HookGameApp() = default;

bool HookGameApp::InitInstance(std::string_view commandLine, ClientStartupServices& services) {
  settings_ = ReadGameSettings(GetGameIniPath());
  return GameClientApp::InitInstance(commandLine, services);
}

int HookGameApp::ExitInstance() {
  // Drops a music change still waiting for its timer; the setting itself is saved just below.
  musicSwitch_.reset();
  WriteGameSettings(settings_, GetGameIniPath());
  return GameClientApp::ExitInstance();
}

void HookGameApp::PlayGameSound(int soundId, int soundFlags) {
  if (settings_.SoundEffect != 0) PlaySoundResourceFlags(soundId, static_cast<uint32_t>(soundFlags));
}

void HookGameApp::ApplyGameSettings() {
  scene_.SoundSettings().effects = settings_.SoundEffect != 0;
  if (sound_ != nullptr) sound_->SetMuted(settings_.SoundEffect == 0);
  // appliedMusic_ starts at -1, so the first call arms the timer for a setting of 0 as well as 1.
  // Later calls with the same value, such as after changing only the effects, leave the music
  // alone.
  if (settings_.Music == appliedMusic_) return;
  appliedMusic_ = settings_.Music;
  if (!musicSwitch_) musicSwitch_ = std::make_unique<MusicSwitch>(*this);
  musicSwitch_->Arm();
}

void HookGameApp::ResumeOrRelogin() {
  // The round start is posted only after a successful resync, when the table state has been
  // fetched again.
  if (!IsStandalone() && ResyncOrRelogin()) scene_.World().PostMessage(kEvStartRound, MessageData{});
}

bool HookGameApp::ResyncOrRelogin() {
  if (IsStandalone()) return true;
  if (resuming_) return false;
  // Stays set while the message box below is shown, so a call that comes in meanwhile returns
  // false and starts no second resync or box.
  resuming_ = true;
  const bool resynced = connection_.ResyncGameData();
  if (!resynced) {
    ShowMessageBox("您的网络出现了异常，请重新登录大厅。", 65, 10);
    CloseConnection();
    CloseMainWindow();
  }
  resuming_ = false;
  return resynced;
}

void HookGameApp::StoreRoundResult(std::span<const uint8_t> tableModelPart) {
  // The record is read from exactly 624 bytes: an input of 600 leaves the last 24 zero, and a
  // longer one is cut.
  std::vector<uint8_t> bytes(sizeof(RoundResultRecord), 0);
  std::copy_n(tableModelPart.begin(), std::min(tableModelPart.size(), bytes.size()), bytes.begin());
  ReadRecord(bytes, roundResult_);
}

void HookGameApp::AppendChatText(const std::string& markup) {
  if (chatText_ != nullptr) chatText_->AppendChatMarkup(markup);
}

void HookGameApp::ShowMessageBox(const std::string& text, uint32_t type, uint32_t seconds) {
  CountdownBoxSettings box;
  box.text = text;
  box.type = type;
  box.seconds = seconds;
  MessageBoxCountdown(box);
}

void HookGameApp::CloseMainWindow() {
  // Posted and not handled in place, so the caller finishes before the window closes;
  // ResyncOrRelogin still has to clear resuming_ after this call.
  if (mainWindow_ != 0) platform::PostMessage(mainWindow_, WM_CLOSE, kCloseByProgram);
}
