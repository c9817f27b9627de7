// The frame window against the lobby stand-in and a table server: start-up,
// the enter sequence to the game entered, the wait dialog on the way, and a
// clean close with the exit notice.

#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include "client/client_startup_services.h"
#include "client/game_client_app.h"
#include "client/game_connection.h"
#include "client/qt/comm_wait_dialog.h"
#include "client/qt/game_frame_window.h"
#include "client/qt/skin_manager.h"
#include "client/skin/qt/skin_engine.h"
#include "platform/path.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/ui_thread_loop.h"
#include "tests/client/qt/qt_test_support.h"
#include "tests/platform/scratch_dir.h"
#include "tests/tools/running_table_server.h"
#include "tools/lobby-standin/lobby_standin.h"

namespace {

constexpr int32_t kOwnId = 5001;

class EntryApp : public GameClientApp {
 public:
  EntryApp() : GameClientApp("mkvt", 21327, 4, 0) {}
  GameConnection* GetConnection() override { return &connection; }
  GameConnection connection{*this};
};

class EntryWindow : public GameFrameWindow {
 public:
  using GameFrameWindow::GameFrameWindow;
  void SendGameEntered() override { ++entered; }
  int entered = 0;
};

class NoBoxes : public ClientStartupServices {
 public:
  bool AskYesNo(const std::string&) override { return false; }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  std::vector<std::string> errors;
};

bool RunQtUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < timeoutMs) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

TEST(FrameEntryTest, EntersTheTableThroughTheLobbyAndTheServerAndClosesCleanly) {
  TestApp();
  platform_test::ScratchDir dir;
  platform::ScopedProgramDir programDir(platform::NativePath(dir.path()));
  platform::UiThreadLoop loop;
  tabletest::RunningTableServer server;

  const uint32_t lobbyWindow = static_cast<uint32_t>(getpid()) << 8 | 0xE1;
  EnterData enter;
  enter.table.TableNo = 4;
  PlayerRecord own;
  own.UserId = kOwnId;
  own.Chair = 1;
  SetRecordText(own.UserName, "矿工甲");
  enter.players = {own};
  LobbyStandin lobby(lobbyWindow, enter, kDefaultLobbyKey);
  ASSERT_TRUE(lobby.Listen());

  SkinEngine engine;
  EntryApp app;
  SkinManager skins(engine, app.GetGameIniPath());
  CommWaitDialog wait(app.GetSavedSkinPath());
  QtWaitDialogSink sink(wait);
  app.SetWaitDialog(&sink);
  NoBoxes boxes;
  const std::string line = "7|127.0.0.1|9|" + std::to_string(lobbyWindow) + "|0|5001|4|1|0|0|title|" +
                           std::to_string(server.port());
  ASSERT_TRUE(app.InitInstance(line, boxes)) << (boxes.errors.empty() ? "" : boxes.errors[0]);
  // The communication thread stops before the dialog it drives goes, whatever the test's end.
  struct Exit {
    EntryApp& app;
    ~Exit() { app.ExitInstance(); }
  } exit{app};
  ASSERT_TRUE(lobby.AcceptClient(3000));
  // The wait dialog showed the connecting text and hid it once the version was accepted.
  ASSERT_TRUE(RunQtUntil([&] { return !wait.StatusText().isEmpty() && !wait.isVisible(); }, 5000));
  EXPECT_EQ(wait.StatusText(), platform::ToQString("正在连接游戏服务器......"));

  {
    EntryWindow window(app, engine, skins, &wait);
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(app.RegisterGameWindow(window.Frame().handle()));
    ASSERT_TRUE(RunQtUntil([&] { return window.entered == 1; }, 10000));
    EXPECT_TRUE(window.Frame().IsTimerSet(GameFrame::kStatisticsTimer));
    EXPECT_EQ(app.GetPlayerName(1), "矿工甲");

    // The user closes: no round runs, so the client leaves and tells the lobby.
    window.close();
    EXPECT_FALSE(window.HasMainWindow());
    const std::optional<LobbyStandin::ExitNotice> notice = lobby.WaitExitNotice(5000);
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->kind, 2u);
  }
}

}  // namespace
