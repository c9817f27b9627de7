
/*
 * Builds the program from its parts, runs the Qt event loop and takes the global hooks down again.
 * The application object is made first, then skins and wait dialog are attached, and only a
 * successful InitInstance leads to a main frame. The loop starts once the game window is
 * registered.
 */
#include <QApplication>
#include <QScreen>

#include <string>

#include "client/qt/comm_wait_dialog.h"
#include "shell/qt/hook_game_skin_manager.h"
#include "client/skin/qt/skin_engine.h"
#include "engine/base/program_path.h"
#include "engine/sound/sound_library.h"
#include "platform/desktop.h"
#include "platform/messaging.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/ui_thread_loop.h"
#include "platform/qt/web/engine_web_view.h"
#include "platform/qt/web/web_engine_start.h"
#include "shell/hook_game_app.h"
#include "shell/qt/main_frame.h"
#include "shell/qt/hookgame_program.h"
#include "shell/qt/engine_hooks.h"
#include "shell/qt/startup_boxes.h"
#include "shell/qt/termination_signals.h"
#include "shell/qt/test_control.h"

int RunHookGame(int argc, char** argv, const std::function<void(MainFrame&)>& started) {
  // Comes before QApplication because Qt's web engine has to be set up before the application
  // object exists.
  const bool browser = platform::PrepareWebEngine();
  QApplication qtApp(argc, argv);
  if (browser) platform::InstallEngineWebViews();
  platform::UiThreadLoop loop;
  platform::QtDesktop desktop;
  platform::InstallDesktop(&desktop);
  ProgramEngineHooks engineHooks;
  InstallEngineAppHooks(&engineHooks);

  // Counts only as the sole argument; with a second one, both are joined by spaces into the
  // command line.
  const bool standalone = argc == 2 && std::string(argv[1]) == "--standalone";
  std::string commandLine;
  for (int i = 1; i < argc && !standalone; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);

  // The program's own sounds are the wave files of "res\" by number.
  GetSoundLibrary().SetProgramSoundFinder([](int id, std::string_view) { return ReadProgramResource(id, ".wav"); });
  // Needs the QApplication above, since the primary screen is asked for its height.
  HookGameApp app(standalone, QGuiApplication::primaryScreen()->size().height());
  SkinEngine engine;
  HookGameSkinManager skins(engine, app.GetGameIniPath());
  app.SetSkinManager(&skins);
  CommWaitDialog wait(app.GetSavedSkinPath());
  QtWaitDialogSink waitSink(wait);
  app.SetWaitDialog(&waitSink);
  StartupBoxes boxes;
  // Stays 1 when InitInstance or the window's registration fails; otherwise the event loop's
  // result replaces it.
  int status = 1;
  if (app.InitInstance(commandLine, boxes)) {
    // Lives in this block so that it is destroyed before ExitInstance. The test control and signal
    // watcher are declared after it and so go first, as they refer to the frame.
    MainFrame frame(app, engine, skins, &wait);
    engineHooks.SetMainWindow(&frame);
    frame.showMaximized();
    if (app.RegisterGameWindow(frame.Frame().handle())) {
      // Alone there is no entry through the server: the table counts as entered
      // once the game's screen is made (queued after the frame's first show).
      if (standalone) QMetaObject::invokeMethod(&frame, [&frame] { frame.SendGameEntered(); }, Qt::QueuedConnection);
      if (started) started(frame);
      const std::unique_ptr<TestControl> testControl = TestControl::FromEnvironment(frame);
      // SIGTERM and SIGINT close the window as the program's own closes do.
      const TerminationSignals endSignals(
          [&frame] { platform::PostMessage(frame.Frame().handle(), WM_CLOSE, kCloseByProgram); });
      status = QApplication::exec();
    }
  }
  app.ExitInstance();
  // The hooks point at local objects of this function, so they are cleared before those objects go
  // out of scope.
  InstallEngineAppHooks(nullptr);
  platform::InstallDesktop(nullptr);
  platform::InstallWebViewMaker(nullptr);
  return status;
}
