/*
 * Opens a GameFrameWindow without any server connection and walks it from its first state through
 * showing, maximising and closing. The app parses a fixed command line that supplies the title,
 * while the engine loads a skin written into a scratch directory. The window's Frame() carries the
 * lobby watch timer, which has to be running once the window is built and gone after the close.
 */
#include "client/qt/game_frame_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "client/client_startup_services.h"
#include "client/game_client_app.h"
#include "client/qt/comm_wait_dialog.h"
#include "client/qt/skin_manager.h"
#include "client/skin/qt/skin_engine.h"
#include "platform/qt/qt_text.h"
#include "platform/thread_queue.h"
#include "tests/client/qt/qt_test_support.h"
#include "tests/client/skin/qt/test_skin.h"
#include "tests/platform/scratch_dir.h"

namespace {

class WindowTestApp : public GameClientApp {
 public:
  WindowTestApp() : GameClientApp("hook", 21327, 3, 7) {
    struct NoBoxes : ClientStartupServices {
      bool AskYesNo(const std::string&) override { return false; }
      void ShowError(const std::string&) override {}
    } boxes;
    // The fourth field, 0, is the place of the lobby's window number, and the eleventh is the text
    // that the window takes as its title.
    ParseCommandLine("7|127.0.0.1|9|0|0|5001|4|1|0|0|深岩钩客 - 第4桌", boxes);
  }
};

TEST(GameFrameWindowTest, OpensSkinnedWithTheLobbysTitleAndClosesThroughItsSequence) {
  TestApp();
  platform_test::ScratchDir dir;
  platform::ThreadQueue queue;
  SkinEngine engine;
  const std::string skin = skin_test::WriteTestSkin(dir.path(), "Brown", 0);
  ASSERT_EQ(engine.LoadSkin(skin, 1), 1);
  WindowTestApp app;
  SkinManager skins(engine, skin_test::ProgramPathOf(dir.path() + "hook.ini"));
  CommWaitDialog wait(skin);
  // The window refers to the app, engine, skins and wait dialog, so these are declared before it
  // and are destroyed after it.
  GameFrameWindow window(app, engine, skins, &wait);
  EXPECT_EQ(window.windowTitle(), platform::ToQString("深岩钩客 - 第4桌"));
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window.Frame().IsTimerSet(GameFrame::kLobbyWatchTimer));

  auto* centre = new QWidget;
  auto* layout = new QVBoxLayout(centre);
  layout->addWidget(new QLabel(platform::ToQString("游戏区")));
  window.setCentralWidget(centre);
  window.resize(640, 420);
  window.show();
  SaveShot(window.grab().toImage(), "game_frame_window");

  // Without the window manager's frame, a maximised frame covers the work area itself.
  window.showMaximized();
  EXPECT_EQ(window.geometry(), window.screen()->availableGeometry());
  window.showNormal();

  // The user's close without a connection asks nothing and ends the window.
  EXPECT_TRUE(window.HasMainWindow());
  // HasMainWindow() is compared before and after, so the check covers the frame's own state as
  // well as the widget's visibility.
  window.close();
  EXPECT_FALSE(window.HasMainWindow());
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.Frame().IsTimerSet(GameFrame::kLobbyWatchTimer));
}

}  // namespace
