/*
 * Joins the Qt window to the frame's logic and passes requests both ways. Closing takes two
 * passes: the user's close is refused and handed to the frame, and when the frame calls
 * DestroyWindow, closing_ is set and a queued second close is accepted. The end of a notice and a
 * choice in the skin menu come back as messages posted to the frame's handle, so they are handled
 * later from the message queue and not inside the callback.
 */
#include "client/qt/game_frame_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QScreen>

#include "client/game_client_app.h"
#include "client/qt/comm_wait_dialog.h"
#include "client/qt/countdown_boxes.h"
#include "client/qt/skin_manager.h"
#include "client/skin/qt/skin_engine.h"
#include "platform/desktop.h"
#include "platform/messaging.h"
#include "platform/qt/qt_text.h"

GameFrameWindow::GameFrameWindow(GameClientApp& app, SkinEngine& engine, SkinManager& skins,
                                 CommWaitDialog* waitDialog, const FrameFactory& makeFrame)
    : app_(app), skins_(skins), waitDialog_(waitDialog) {
  frame_ = makeFrame ? makeFrame(*this) : std::make_unique<GameFrame>(app, *this, engine);
  // The title is the lobby's and is never rewritten; there is no menu bar.
  setWindowTitle(platform::ToQString(app.GetWindowTitle()));
  engine.AttachFrame(this, SkinEngine::kFrameMenuButton);
  app.SetBoxes(this);
  // The engine's signal names the frame it is for, so a button of another window is passed over.
  connect(&engine, &SkinEngine::skinMenuButton, this, [this](QMainWindow* frame, QRect button) {
    if (frame == this) OnSkinMenuButton(button);
  });
  // Comes last, with the title, the skin and the boxes in place. The constructor is still running,
  // so calls back to this window do not reach the overrides of a derived class.
  frame_->OnCreate();
}

GameFrameWindow::~GameFrameWindow() {
  // The application drops its pointer to this window before the frame's logic is shut down.
  app_.SetBoxes(nullptr);
  frame_->OnDestroy();
}

void GameFrameWindow::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  // The user's close runs the frame's sequence, which may keep the window.
  event->ignore();
  frame_->Close(true);
}

void GameFrameWindow::DestroyWindow() {
  // Set first: HasMainWindow turns false at once, and the queued close below is accepted instead
  // of going back to the frame.
  closing_ = true;
  // This may run inside the window's own close event, where a second close does nothing.
  hide();
  QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
  // Queued after the close, so the window closes before the loop ends. The receiver is the
  // application object, so this call does not depend on the window still existing.
  QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void GameFrameWindow::QuitLoop() { QCoreApplication::exit(0); }

void GameFrameWindow::RestoreAndRelayout() {
  showNormal();
  // Activating the layouts applies pending geometry now and does not wait for the event loop.
  if (QWidget* centre = centralWidget(); centre && centre->layout()) centre->layout()->activate();
  if (layout()) layout()->activate();
}

void GameFrameWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Without the window manager's frame, a maximised frame covers the work area itself.
  if (event->type() == QEvent::WindowStateChange && isMaximized() && screen()) {
    setGeometry(screen()->availableGeometry());
  }
}

int GameFrameWindow::MessageBoxCountdown(CountdownBoxSettings& settings) {
  CountdownMessageBox box(settings, windowTitle(), this);
  const int answer = box.Run();
  // The settings are also an output: the caller gets back the seconds that were left when the box
  // was answered.
  settings.seconds = static_cast<uint32_t>(box.SecondsLeft());
  return answer;
}

void GameFrameWindow::ShowNotice(const CountdownBoxSettings& settings) {
  // Copied by value because the last callback runs after the notice is gone, possibly after this
  // window too. The link callback may use `this`, since it is called only while the notice, a
  // child of this window, is alive.
  const platform::TargetHandle frame = frame_->handle();
  auto* notice = new CountdownNoticeBox(
      settings, windowTitle(), this,
      [this](const std::string& link, bool sign) {
        if (platform::Desktop* desktop = platform::GetDesktop()) desktop->OpenUrl(app_.AddSignToUrl(link, sign));
      },
      [frame] { platform::PostMessage(frame, WM_CLOSE, kCloseByProgram); });
  notice->show();
}

void GameFrameWindow::OpenUrl(const std::string& url, bool sign) { app_.OpenUrl(url, sign); }

void GameFrameWindow::SendSkinToWaitDialog(const std::string& skinIniPath) {
  if (waitDialog_) waitDialog_->OnSkinChanged(skinIniPath);
}

std::string GameFrameWindow::SkinPathOfIndex(int index) const {
  const auto found = skins_.Skins().find(index);
  // An index without a skin gives an empty path.
  return found == skins_.Skins().end() ? std::string() : found->second;
}

bool GameFrameWindow::IsCurrentSkin(const std::string& path) const { return skins_.IsCurrentSkin(path); }

void GameFrameWindow::SetChosenSkinPath(const std::string& path) { skins_.SetChosenSkinPath(path); }

std::string GameFrameWindow::ChosenSkinPath() const { return skins_.GetChosenSkinPath(); }

void GameFrameWindow::SetSkinPath(const std::string& path) { skins_.SetSkinPath(path); }

void GameFrameWindow::OnSkinMenuButton(const QRect& button) {
  const int screenWidth = screen() ? screen()->geometry().width() : geometry().right();
  // The menu opens at the window's right edge, held within the screen's width, just under the
  // button. With a right edge of 1500 on a screen 1366 wide, a frame top of 40 and a button bottom
  // of 24, the point is (1366, 64).
  const QPoint at(std::min(screenWidth, frameGeometry().right()), frameGeometry().top() + button.bottom());
  const uint32_t id = skins_.ShowSkinMenu(at, this);
  if (id > 0) platform::PostMessage(frame_->handle(), UM_SKIN_COMMAND, id);
}
