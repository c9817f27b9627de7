#include "shell/qt/main_frame.h"

#include <QGuiApplication>
#include <QScreen>

#include "client/qt/table_pane_view.h"
#include "engine/sound/sound_library.h"
#include "engine/sound/sound_player.h"
#include "game/rules/hook_game_rules.h"
#include "shell/hook_game_app.h"

namespace {
// The own player's key at a stand-alone table.
constexpr int32_t kStandaloneUserKey = 1;
}  // namespace

MainFrame::MainFrame(HookGameApp& app, SkinEngine& engine, SkinManager& skins, CommWaitDialog* waitDialog)
    : GameFrameWindow(app, engine, skins, waitDialog), app_(app) {
  CreatePanes();
  app_.SetMainWindow(Frame().handle());
}

MainFrame::~MainFrame() { app_.SetMainWindow(0); }

void MainFrame::CreatePanes() {
  gamePane_ = new TablePaneView(this);
  setCentralWidget(gamePane_);
  GameScene& scene = app_.Scene();
  const QSize screen = QGuiApplication::primaryScreen()->size();
  scene.SetScreenSize(screen.width(), screen.height());
  scene.SetOwnChair(app_.IsStandalone() ? 0 : app_.GetChairNo());
  if (app_.IsStandalone()) {
    rules_ = std::make_unique<HookGameRules>();
    scene.Sender().SetStandaloneRules(rules_.get());
    scene.Sender().SeatOwnPlayer(scene.GetOwnChair(), kStandaloneUserKey);
  }
  if (gamePane_->AttachGame(&scene) == 1) {
    SoundPlayer& sound = AttachSoundPlayer(scene.World(), GetSoundLibrary());
    scene.SetSoundPlayer(&sound);
    app_.SetSoundPlayer(&sound);
  }
  gamePane_->SetAutoStart(1);
  app_.ApplyGameSettings();
}

void MainFrame::SendGameEntered() { gamePane_->OnGameEntered(); }
