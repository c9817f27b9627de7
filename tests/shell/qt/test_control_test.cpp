// The test-control hook in the running program, driven over its socket from
// another thread as an outside test would: a command typed into the chat,
// the start button clicked, the state, a shot of the window and the close.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/path.h"
#include "shell/qt/hookgame_program.h"
#include "shell/qt/main_frame.h"
#include "shell/qt/test_control.h"
#include "tests/e2e/control_client.h"
#include "tests/platform/scratch_dir.h"

namespace {

// The program runs on this thread, and the client works on a second one and only collects what it
// sees. Its findings are checked after the join, so the two threads need no lock around them.
TEST(TestControl, DrivesTheRunningProgramLikeAPlayer) {
  platform_test::ScratchDir dir;
  // A screen the whole play area fits on.
  const std::string config = dir.path() + "screen.json";
  std::ofstream(config) << R"({"screens":[{"name":"s","x":0,"y":0,"width":1024,"height":768,)"
                        << R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
  platform::ScopedProgramDir programDir{platform::NativePath(HG_PROGRAM_DIR)};
  const std::string socketPath = dir.path() + "control";
  // Set before the program starts, since it tells the program where to open its control socket,
  // and unset after the run so that later tests in this process do not inherit it.
  setenv(TestControl::kVariable, socketPath.c_str(), 1);
  const char* output = std::getenv("HG_TEST_OUTPUT");
  const std::string shotDir = output != nullptr && *output != 0 ? std::string(output) + "/" : dir.path();
  QDir().mkpath(QString::fromStdString(shotDir));
  const std::string shotPath = shotDir + "test_control_shot.png";
  // The output folder may still hold a shot from an earlier run, which would satisfy the size
  // check even if this run made none.
  std::remove(shotPath.c_str());

  std::vector<std::string> answers;
  // A wait that times out leaves its optional empty, which the assertions below turn into a
  // failure showing the last state line.
  std::optional<e2e::ControlState> entered, autoPlaying, started;
  std::string lastState;
  // The steps depend on each other: a line in the chat shows that the table is entered, autoplay
  // is on before the start, and the shot comes before the close. If the connection fails, the
  // thread just returns and the program's own timer ends the run with 3.
  std::thread outside([&] {
    e2e::ControlClient client;
    if (!client.Connect(socketPath, 20000)) return;
    entered = client.WaitFor([](const e2e::ControlState& s) { return !e2e::First(s, "chat").empty(); }, 20000);
    answers.push_back(client.Send("chat /Killer3000"));
    autoPlaying = client.WaitFor([](const e2e::ControlState& s) { return e2e::First(s, "autoplay") == "1"; }, 5000);
    answers.push_back(client.Send("click start"));
    started = client.WaitFor([](const e2e::ControlState& s) { return e2e::First(s, "phase") != "waiting"; }, 10000);
    answers.push_back(client.Send("shot " + shotPath));
    // A command the hook does not know must be answered with an error and leave the connection
    // usable, which the "ok" to the close after it shows.
    answers.push_back(client.Send("jump"));
    answers.push_back(client.Send("close"));
    lastState = client.LastStateLine();
  });

  char name[] = "hookgame", flag[] = "--standalone";
  char* argv[] = {name, flag, nullptr};
  QSize windowSize;
  const int status = RunHookGame(2, argv, [&](MainFrame& frame) {
    // However the outside side goes, the program ends within a minute.
    QTimer::singleShot(60000, &frame, [] { QApplication::exit(3); });
    windowSize = frame.size();
  });
  // The thread writes to this function's locals by reference, so it has to finish before they are
  // read or go out of scope.
  outside.join();
  unsetenv(TestControl::kVariable);

  EXPECT_EQ(status, 0) << "the close ends the program normally";
  ASSERT_TRUE(entered) << "no state with the welcome line; last: " << lastState;
  EXPECT_EQ(e2e::First(*entered, "phase"), "waiting");
  EXPECT_EQ(e2e::First(*entered, "chair"), "0");
  EXPECT_EQ(e2e::First(*entered, "looker"), "0");
  EXPECT_EQ(e2e::First(*entered, "autoplay"), "0");
  ASSERT_TRUE(autoPlaying) << lastState;
  EXPECT_TRUE(e2e::ChatHas(*autoPlaying, e2e::Utf8(u8"要你命3000"))) << "the command's answer in the chat, as plain text";
  EXPECT_FALSE(e2e::ChatHas(*autoPlaying, "<c=")) << "no markup in the plain text";
  ASSERT_TRUE(started) << lastState;
  const std::string phase = e2e::First(*started, "phase");
  EXPECT_TRUE(phase == "intro" || phase == "playing") << phase;
  EXPECT_EQ(e2e::First(*started, "round"), "1");
  // One answer for each Send, in order; fewer would mean that the client had given up early.
  EXPECT_EQ(answers, (std::vector<std::string>{"ok", "ok", "ok", "error unknown command", "ok"}));
  const QImage shot(QString::fromStdString(shotPath));
  EXPECT_EQ(shot.size(), windowSize) << "the shot is the main window itself";
}

}  // namespace
