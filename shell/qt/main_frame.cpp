/*
 * Builds the client's main window and ties its panes to the application object, the game scene and
 * the skin. The constructor makes the panes, attaches the scene to the game pane and registers
 * pointers and callbacks with the application, which the destructor withdraws. LayOutPanes sizes
 * the panes on the first show and on each resize; the game pane's initial update is queued after
 * that show. Calls from the chat, the player list and the operate bar go on to the application,
 * its round or the panes.
 */
#include "shell/qt/main_frame.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>

#include "client/qt/popup_notify_dialog.h"
#include "client/qt/skin_splitter_wnd.h"
#include "client/qt/table_pane_view.h"
#include "client/skin/qt/skin_engine.h"
#include "engine/sound/sound_library.h"
#include "engine/sound/sound_player.h"
#include "game/rules/hook_game_rules.h"
#include "platform/messaging.h"
#include "shell/chat/qt/chat_view.h"
#include "shell/hook_game_app.h"
#include "shell/main_frame_layout.h"
#include "shell/qt/hook_game_frame.h"
#include "shell/qt/hook_game_skin_manager.h"
#include "shell/qt/operate_bar.h"
#include "shell/qt/player_details_dialog.h"
#include "shell/qt/player_view.h"
#include "shell/qt/score_board_view.h"
#include "shell/qt/sound_settings_dialog.h"
#include "shell/qt/window_screenshot.h"

namespace {
// Bar style 2: the toolkit's bar painted over with the skin's bitmaps, no pane borders.
constexpr int kSplitterStyle = 2;
}  // namespace

MainFrame::MainFrame(HookGameApp& app, SkinEngine& engine, HookGameSkinManager& skins, CommWaitDialog* waitDialog)
    : GameFrameWindow(app, engine, skins, waitDialog,
                      [&app, &engine](FrameWindowSide& side) {
                        // This factory makes the base's frame a HookGameFrame, and the static_cast
                        // of Frame() to frame_ relies on it.
                        return std::make_unique<HookGameFrame>(app, side, engine);
                      }),
      app_(app),
      skins_(skins),
      frame_(static_cast<HookGameFrame*>(&Frame())) {
  app_.SetPortraitImageLists(&portraits_);
  // Through the lobby the portraits load as the table is entered; alone, the
  // own row's must be there before the list is first filled.
  if (app_.IsStandalone()) app_.LoadPlayerPortraits();
  // The panes come first, because AttachScene works on gamePane_.
  CreatePanes();
  AttachScene();
  app_.SetMainWindow(Frame().handle());
  app_.SetMainWindowRaiser([this] { BringToFront(); });
  SetScreenGrabber([this] { return WindowScreenBits(*this); });
  if (TableNotifyHandler* handler = app_.GetNotifyHandler()) handler->SetMainFrame(&Frame());
  connect(&engine, &SkinEngine::skinChanged, this, [this] { ApplySkinToPanes(); });
}

MainFrame::~MainFrame() {
  // The application must still be alive here. What it was given leads into this window, and left
  // in place it would let the application call panes that are gone.
  if (TableNotifyHandler* handler = app_.GetNotifyHandler()) handler->SetMainFrame(nullptr);
  app_.SetMainWindow(0);
  app_.SetMainWindowRaiser(nullptr);
  SetScreenGrabber(nullptr);
  app_.SetScoreBoard(nullptr);
  app_.SetGameChatView(nullptr, nullptr);
  app_.SetPlayerResultsSink(nullptr);
  app_.SetPortraitImageLists(nullptr);
  frame_->SetPanes(nullptr, nullptr);
}

void MainFrame::CreatePanes() {
  auto* centre = new QWidget(this);
  auto* column = new QVBoxLayout(centre);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  dialogBar_ = new QWidget(centre);
  dialogBar_->setFixedHeight(kDialogBarHeight);
  dialogBar_->setAutoFillBackground(true);
  column->addWidget(dialogBar_);
  outer_ = new SkinSplitterWnd(Qt::Horizontal, centre);
  column->addWidget(outer_, 1);
  setCentralWidget(centre);

  // Every pane covers its cell's border: no line of the face shows around it.
  constexpr auto kOver = SkinSplitterWnd::PaneFit::kOverBorder;
  // The order of the AddPane calls fixes the indices: game pane and right column in outer_, then
  // operate bar, score board, players and chat in inner_. The stretch factors below and both
  // setSizes calls in LayOutPanes count on it.
  gamePane_ = new TablePaneView;
  outer_->AddPane(gamePane_, kOver);
  inner_ = new SkinSplitterWnd(Qt::Vertical);
  outer_->AddPane(inner_, kOver);
  operate_ = new OperateBar(skins_, [this](int command) { OnCommand(command); });
  inner_->AddPane(operate_, kOver);
  scoreBoard_ = new ScoreBoardView(app_);
  inner_->AddPane(scoreBoard_, kOver);
  players_ = new PlayerView(app_, *this, &portraits_);
  inner_->AddPane(players_, kOver);
  chat_ = new ChatView(app_, *this);
  chat_->LoadControlBarBackground(skins_.GetSkinFolder());
  inner_->AddPane(chat_, kOver);
  for (SkinSplitterWnd* splitter : {outer_, inner_}) {
    splitter->SetBarStyle(kSplitterStyle);
    for (int i = 0; i < splitter->count(); ++i) splitter->setCollapsible(i, false);
  }
  outer_->setStretchFactor(1, 1);
  inner_->setStretchFactor(3, 1);

  gamePane_->SetScoreBoard(scoreBoard_);
  frame_->SetPanes(gamePane_, players_);
  app_.SetScoreBoard(scoreBoard_);
  app_.SetGameChatView(&chat_->Notices(), chat_);
  // The sink gets a record but the pane takes bytes; the span points at result itself, so it holds
  // only during the call.
  app_.SetPlayerResultsSink([this](const RoundResultRecord& result) {
    players_->UpdatePlayerResults(std::span(reinterpret_cast<const uint8_t*>(&result), sizeof(result)));
  });
  players_->OnInitialUpdate();
  ApplySkinToPanes();
}

void MainFrame::AttachScene() {
  GameScene& scene = app_.Scene();
  const QSize screen = QGuiApplication::primaryScreen()->size();
  scene.SetScreenSize(screen.width(), screen.height());
  scene.SetOwnChair(app_.GetChairNo());
  if (app_.IsStandalone()) {
    rules_ = std::make_unique<HookGameRules>();
    app_.Game().PlayStandalone(*rules_, app_.GetUserId(), RoundParameters{});
  }
  // The sound player is built from the scene's world, so it is made only when the attach returned
  // 1; scene and application then share the one player.
  if (gamePane_->AttachGame(&scene) == 1) {
    SoundPlayer& sound = AttachSoundPlayer(scene.World(), GetSoundLibrary());
    scene.SetSoundPlayer(&sound);
    app_.SetSoundPlayer(&sound);
  }
  gamePane_->SetAutoStart(1);
  app_.ApplyGameSettings();
}

void MainFrame::ApplySkinToPanes() {
  // Without an engine the bars stay as they are, but the operate bar is still told and falls back
  // to black.
  SkinEngine* engine = SkinEngine::Instance();
  if (engine != nullptr) {
    const QPixmap vertical = engine->GetBitmapRes("SplitterVerBK");
    const QPixmap horizontal = engine->GetBitmapRes("SplitterHorBK");
    for (SkinSplitterWnd* splitter : {outer_, inner_}) splitter->SetBarBitmaps(vertical, horizontal);
  }
  operate_->OnSkinChanged();
}

void MainFrame::resizeEvent(QResizeEvent* event) {
  GameFrameWindow::resizeEvent(event);
  LayOutPanes();
}

void MainFrame::showEvent(QShowEvent* event) {
  GameFrameWindow::showEvent(event);
  // A window may be shown again after hiding; only the first show goes on to the initial update.
  if (shown_) return;
  shown_ = true;
  // LayOutPanes reads outer_->width(), which is right only once the layout has run.
  if (centralWidget()->layout()) centralWidget()->layout()->activate();
  LayOutPanes();
  // After the resizes the show still holds back, so the screen has the pane's size.
  QMetaObject::invokeMethod(this, [this] { gamePane_->OnInitialUpdate(); }, Qt::QueuedConnection);
}

void MainFrame::LayOutPanes() {
  const QSize screen = QGuiApplication::primaryScreen()->size();
  const int gameWidth = GetTableViewWidth(screen.width(), app_.IsSmallScreen());
  const int total = outer_->width() - SkinSplitterWnd::kBarSize;
  // A cell is the layout's size and its border; the pane covers both, so the
  // game pane is gameWidth + 2 wide (780, the play area, on a 1024 screen).
  const int border = 2 * SkinSplitterWnd::kBorder;
  // One bar lies between the two cells, so together they fill the width less that bar. With
  // gameWidth 778 and a border of 2 they get 780 and total - 780; max stops the second going
  // negative in a narrow window.
  outer_->setSizes({gameWidth + border, std::max(0, total - gameWidth - border)});
  const RightColumnHeights rows = GetRightColumnHeights(app_.IsSmallScreen());
  // Four panes have three bars between them. The chat gets the height less three rows, three bars
  // and three borders, so sizes and bars add up to the column's height, or 0 when nothing is left.
  const int fixed = rows.operateBar + rows.scoreBoard + rows.playerList + 3 * SkinSplitterWnd::kBarSize;
  inner_->setSizes({rows.operateBar + border, rows.scoreBoard + border, rows.playerList + border,
                    std::max(0, inner_->height() - fixed - 3 * border)});
}

void MainFrame::OnCommand(int command) {
  switch (command) {
    case OperateBar::kRules: {
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
      // Override cursors stack, so each one set needs its restore; the guard does it however the
      // block is left.
      const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
      GameFrameWindow::OpenUrl(app_.GetSiteAddress() + "rules/" + app_.GetGameCode() + ".html", false);
      break;
    }
    case OperateBar::kSettings: {
      // The dialog works on a copy, so anything but Accepted leaves the application's settings
      // untouched.
      GameSettings copy = app_.Settings();
      SoundSettingsDialog dialog(copy, this);
      if (dialog.exec() == QDialog::Accepted) {
        app_.Settings() = copy;
        gamePane_->update();
        app_.ApplyGameSettings();
      }
      break;
    }
    case OperateBar::kExit:
      platform::PostMessage(Frame().handle(), WM_CLOSE);
      break;
    default:
      break;
  }
}

void MainFrame::BringToFront() {
  showMaximized();
  raise();
  activateWindow();
  update();
}

void MainFrame::SendGameEntered() {
  chat_->OnGameEntered();
  players_->OnGameEntered();
  gamePane_->OnGameEntered();
  // The game pane is the frame's active view: it takes the keys from the chat
  // input, which had the focus since its creation, until the player clicks elsewhere.
  gamePane_->setFocus(Qt::OtherFocusReason);
  const std::string advert = app_.GetAdvertPageUrl();
  // Runs once control is back in the event loop, after the panes above. The address is captured by
  // value, and with this as context the call is dropped if the window is destroyed first.
  QMetaObject::invokeMethod(this, [this, advert] { scoreBoard_->OnGameEntered(advert); }, Qt::QueuedConnection);
}

void MainFrame::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open. Without a main window the frame is not asked.
  if (HasMainWindow() && frame_->RefuseUserClose()) {
    event->ignore();
    return;
  }
  GameFrameWindow::closeEvent(event);
}

void MainFrame::SetChatInput(const std::string& text) {
  chat_->SetText(text);
  chat_->FocusAtEnd();
}

void MainFrame::RequestUserDetails(int32_t userId) { app_.PostLobbyUserInfo(Frame().handle(), userId); }

void MainFrame::ShowUserDetails(const PlayerRecord& record) {
  PlayerRecord shown = record;
  if (shown.LookerOn != 0) SetRecordText(shown.WatchedName, app_.GetPlayerName(shown.Chair));
  // Made at the first request and reused afterwards; as its parent, this window deletes it.
  if (details_ == nullptr)
    details_ = new PlayerDetailsDialog(app_, [this](int32_t userId) { RequestUserDetails(userId); }, this);
  details_->SetRecord(shown);
  details_->show();
  // Placed once shown, when its frame's width is known.
  const int left = players_->mapToGlobal(QPoint(0, 0)).x() - details_->frameGeometry().width() - 5;
  // With the player pane at x 790 and a dialog frame 230 wide, left is 790 - 230 - 5 = 555.
  details_->move(left, gamePane_->mapToGlobal(QPoint(0, 0)).y());
}
void MainFrame::ShowCallNotice(std::span<const uint8_t>) {}

platform::Rect MainFrame::MainWindowRect() const {
  const QRect r = frameGeometry();
  // QRect's right() and bottom() are the last pixels inside, while this rectangle ends one past
  // them: a frame 800 wide at 0 has right() 799 and gives 800.
  return platform::Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

void MainFrame::ShowRequestPopup(int32_t userId, const RequestPopupPlacement& placement) {
  // The popup's answer goes to the player pane's target, which ignores it.
  auto* popup = new PlayerRequestPopup(app_, players_->AnswerTarget(), userId, players_);
  popup->SetColors(placement.bottomColor, placement.topColor);
  popup->SetLeft(placement.rect.left);
  popup->SetSize(placement.rect.Width(), placement.rect.Height());
  // It rises from the placement's bottom line.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int workBottom = screen != nullptr ? screen->availableGeometry().bottom() + 1 : placement.rect.bottom;
  // The distance from the placement's bottom up from the work area's end: 1040 and 1000 give 40.
  // Without a screen both are the same and it is 0.
  popup->SetBaselineCorrection(workBottom - placement.rect.bottom);
  popup->SetHoldSeconds(static_cast<int>(placement.holdSeconds));
  popup->Show(this);
}

bool MainFrame::RunDebugCommand(const std::string& text) {
  GameScene& scene = app_.Scene();
  // Before the scene is initialised the command is not tried and the result is false.
  return scene.IsInitialised() && scene.OnDebugCommand(text) != 0;
}

void MainFrame::CheckOnline() {
  if (app_.Scene().IsInitialised()) app_.Game().Round().CheckOnline();
}

void MainFrame::ToggleAutoPlay() {
  RoundFlow& round = app_.Game().Round();
  round.SetAutoPlay(!round.IsAutoPlay());
}

void MainFrame::SendTimeUp() {
  if (app_.Scene().IsInitialised()) app_.Game().Round().SendTimeUp();
}

void MainFrame::ResumeOrRelogin() { app_.ResumeOrRelogin(); }

void MainFrame::AppendChatText(const std::string& markup) { app_.AppendChatText(markup); }
