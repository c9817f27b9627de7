// hookgame: the game's table client. Its command line is the lobby's; with
// --standalone it plays alone on the local rules, without lobby or server.

#include <QApplication>
#include <QScreen>

#include <string>

#include "client/qt/comm_wait_dialog.h"
#include "client/qt/skin_manager.h"
#include "client/skin/qt/skin_engine.h"
#include "engine/sound/sound_library.h"
#include "platform/desktop.h"
#include "platform/file.h"
#include "platform/text.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/ui_thread_loop.h"
#include "shell/hook_game_app.h"
#include "shell/qt/main_frame.h"
#include "shell/qt/startup_boxes.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  platform::UiThreadLoop loop;
  platform::QtDesktop desktop;
  platform::InstallDesktop(&desktop);

  const bool standalone = argc == 2 && std::string(argv[1]) == "--standalone";
  std::string commandLine;
  for (int i = 1; i < argc && !standalone; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);

  // The program's own sounds are the wave files of "res\" by number.
  GetSoundLibrary().SetProgramSoundFinder([](int id, std::string_view) {
    return platform::ReadWholeFile(platform::Format("%sres\\%d.wav", GameClientApp::GetProgramDir().c_str(), id));
  });
  HookGameApp app(standalone, QGuiApplication::primaryScreen()->size().height());
  SkinEngine engine;
  SkinManager skins(engine, app.GetGameIniPath());
  app.SetSkinManager(&skins);
  CommWaitDialog wait(app.GetSavedSkinPath());
  QtWaitDialogSink waitSink(wait);
  app.SetWaitDialog(&waitSink);
  StartupBoxes boxes;
  int status = 1;
  if (app.InitInstance(commandLine, boxes)) {
    MainFrame frame(app, engine, skins, &wait);
    frame.showMaximized();
    if (app.RegisterGameWindow(frame.Frame().handle())) {
      if (standalone) frame.SendGameEntered();
      status = QApplication::exec();
    }
  }
  app.ExitInstance();
  platform::InstallDesktop(nullptr);
  return status;
}
