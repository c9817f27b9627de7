// The scene's life: the pane's set-up in the host's order, sizes and clean-up.
#include "game/scene/game_scene.h"

#include <memory>
#include <string>

#include "engine/base/engine_log.h"
#include "engine/base/program_path.h"
#include "engine/core/engine_clock.h"
#include "engine/core/entity.h"
#include "engine/host/game_table_host.h"
#include "engine/render/engine_screen.h"
#include "engine/resource/resource_manager.h"
#include "engine/sound/sound_player.h"
#include "game/scene/scene_events.h"
#include "game/scene/scene_object_queue.h"
#include "game/scene/scene_pictures.h"
#include "platform/path.h"
#include "platform/timers.h"

namespace {

constexpr int kSmallScreenHeight = 768;
constexpr int kSmallDeviceHeight = 600;
constexpr uint32_t kBackgroundColour = 0x473C33;
constexpr int kKeepBackground = 1;
constexpr int kSceneSize = 9999;
constexpr int kTimerMode5ms = 2;
constexpr int kEventKeyDown = 22;
constexpr int kEventLeftDown = 4;
constexpr int kEventRightDown = 6;
constexpr int kHudScreenLayer = 3;
constexpr int kWaitingZ = 5002;
constexpr int kWaitingPictureResource = 286;

}  // namespace

GameScene::GameScene(TableStateRecord& state) : state_(state) {}

GameScene::~GameScene() = default;

// The sender echoes to the same hook that the scene holds, so replacing the parts goes through
// here to keep the two in step.
void GameScene::SetParts(const SceneParts& parts) {
  parts_ = parts;
  sender_.SetEchoTarget(parts.hook);
}

void GameScene::OnInit() {
  // Below 768 the scene runs at the play area's own size. Needs SetScreenSize to have been called,
  // as the height is 0 until then.
  if (screenHeight_ < kSmallScreenHeight) SetLogicalSize(kPlayAreaWidth, kPlayAreaHeight, 1);
}

void GameScene::OnScreenInit() {
  SetTimerMode(kTimerMode5ms);
  SetResourceDirectory("skins");
  Screen().SetBackgroundColor(kBackgroundColour, kKeepBackground);
  Screen().SetSceneSize(kSceneSize, kSceneSize);
  if (LoadCursorFile("标准.ani", "标准", true)) SetCursorByName("标准");
}

void GameScene::OnScreenReady() {
  OpenResourcePack(platform::ProgramDir() + "skins\\深岩钩客资源包.zqr", false, nullptr);
  LoadResourceByName("pal", ".quad");
}

void GameScene::OnLoopStart() {
  EngineLog("%s", "全局初始化开始!");
  SetFullRedraw(0);
  ScreenViewport view;
  GetViewport(&view);
  offset_ = ComputePlayAreaOffset(view.width, view.height);
  CreateFieldAndResultSprites();
  CreateTipBox();
  CreateSeats();
  CreateHud();
  objectQueue_ = World().RegisterObject(std::make_unique<SceneObjectQueue>());
  SetMouseRoute(kEventKeyDown, kEvKeyDown, 0);
  SetMouseRoute(kEventLeftDown, kEvLeftClick, 0);
  SetMouseRoute(kEventRightDown, kEvRightClick, 0);
  // The id is 0 until this point, which is why OnTimer refuses 0.
  roundClockTimer_ = static_cast<uint32_t>(::GetResourceManager().NewGeneratedId());
  if (parts_.round != nullptr) parts_.round->OnGlobalInit();
  // Comes after OnGlobalInit. A round already running when the pane opens keeps its field.
  if (!IsRoundRunning() && parts_.round != nullptr) parts_.round->ClearField();
  if (sound_ != nullptr) {
    sound_->EnableAudioLibrary();
    sound_->SetSoundDirectory(platform::ProgramDir() + "sound\\Common\\");
    StartBackgroundMusic();
    // Mutes by the effects switch alone; the music has its own switch, read in
    // StartBackgroundMusic.
    sound_->SetMuted(!soundSettings_.effects);
  }
  LoadProgramPicture(kWaitingPictureResource, "等待系统分桌", ".png");
  if (Entity* waiting = CreatePicture(kHudScreenLayer, kWaitingZ, "等待系统分桌")) {
    // Centred across and three quarters down: (512, 576) in a 1024 x 768 view.
    waiting->MoveTo(view.width / 2, view.height * 3 / 4);
    waiting_ = waiting->GetId();
  }
  EngineLog("%s", "全局初始化结束!");
}

void GameScene::OnLoopStarted() {
  if (parts_.round != nullptr) parts_.round->OnLoopStarted();
}

void GameScene::OnTimer(uint32_t timerId) {
  if (timerId == roundClockTimer_ && roundClockTimer_ != 0 && parts_.round != nullptr) {
    parts_.round->OnRoundClockTimer();
  }
}

void GameScene::StartRoundClockTimer() {
  // Without a host view there is no window to carry the timer, and nothing is started.
  if (GameTableHost* host = GetHostView()) platform::SetTimer(host->handle(), roundClockTimer_, 1000);
}

void GameScene::KillRoundClockTimer() {
  if (GameTableHost* host = GetHostView()) platform::KillTimer(host->handle(), roundClockTimer_);
}

void GameScene::OnCleanup() {
  if (sound_ != nullptr && soundSettings_.music) sound_->CloseMusic();
}

void GameScene::OnAutoStart() { Layout(); }

void GameScene::OnResize(int width, int height) {
  SetDeviceSize(width, height);
  if (height > kSmallDeviceHeight) {
    SetLogicalSize(width, height, 0);
  } else if (screenHeight_ > 0) {
    // Low panes keep the play area's height and take the screen's proportions: 800 x 600 gives 710
    // * 800 / 600 = 946 wide. Multiplying first keeps the precision, and the test above avoids
    // dividing by an unset height of 0.
    SetLogicalSize(kPlayAreaHeight * screenWidth_ / screenHeight_, kPlayAreaHeight, 1);
  }
  Layout();
}

void GameScene::StartBackgroundMusic() {
  if (sound_ == nullptr) return;
  // Playing music is closed before the checks below, so a call with no round running or the switch
  // off simply leaves silence. Otherwise the scene number picks the file: 3 gives Bgm3.mid.
  if (sound_->IsMusicOpen() && sound_->IsMusicPlaying()) sound_->CloseMusic();
  if (!IsRoundRunning() || !soundSettings_.music) return;
  const std::string file = "Bgm" + std::to_string(state_.Game.SceneNo) + ".mid";
  sound_->SetMusicFile(file.c_str());
  sound_->PlayMusic();
}

void GameScene::ToggleMusic() {
  if (sound_ == nullptr) return;
  // Goes by what is heard, not by the switch: between rounds, with the switch on but nothing
  // playing, a toggle leaves it on.
  if (sound_->IsMusicPlaying()) {
    soundSettings_.music = false;
    sound_->CloseMusic();
  } else {
    // Set before the call, because StartBackgroundMusic reads the switch.
    soundSettings_.music = true;
    StartBackgroundMusic();
  }
}
