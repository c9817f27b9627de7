// SIGTERM and SIGINT: the handler's byte reaches the Qt loop, which runs the
// close; the program alone ends with 0 through its normal close.

#include "shell/qt/termination_signals.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>

#include <csignal>
#include <fstream>

#include "platform/path.h"
#include "shell/qt/hookgame_program.h"
#include "shell/qt/main_frame.h"
#include "tests/client/qt/qt_test_support.h"
#include "tests/platform/scratch_dir.h"

namespace {

// With a null new action, sigaction only reports the present one, so looking does not change the
// handler.
sighandler_t CurrentHandler(int signal) {
  struct sigaction now {};
  sigaction(signal, nullptr, &now);
  return now.sa_handler;
}

// The signal's handler for one test, and the one before it back afterwards.
class ScopedHandler {
 public:
  ScopedHandler(int signal, sighandler_t handler) : signal_(signal), previous_(std::signal(signal, handler)) {}
  ~ScopedHandler() { std::signal(signal_, previous_); }

 private:
  int signal_;
  sighandler_t previous_;
};

TEST(TerminationSignals, EachSignalRunsTheCloseOnTheLoopAndTheOldHandlersComeBack) {
  TestApp();
  // Both signals start from the default whatever the test runner had set, which gives the last
  // checks a known value. These outlive the inner block, so what is read after it is what
  // TerminationSignals itself put back.
  const ScopedHandler term(SIGTERM, SIG_DFL), interrupt(SIGINT, SIG_DFL);
  int closes = 0;
  {
    TerminationSignals endSignals([&] { ++closes; });
    ASSERT_TRUE(endSignals.IsInstalled());
    // raise returns after the handler has run in this thread, so a count still at 0 shows that the
    // close waits for the loop.
    raise(SIGTERM);
    EXPECT_EQ(closes, 0) << "nothing runs inside the handler";
    RunUntil([&] { return closes == 1; }, 2000);
    EXPECT_EQ(closes, 1);
    raise(SIGINT);
    raise(SIGINT);
    RunUntil([&] { return closes == 2; }, 2000);
    // One more turn of the loop gives a wrong third close the chance to show; RunUntil stops as
    // soon as the count is 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(closes, 2) << "signals waiting together make one close";
  }
  EXPECT_EQ(CurrentHandler(SIGTERM), SIG_DFL);
  EXPECT_EQ(CurrentHandler(SIGINT), SIG_DFL);
}

TEST(TerminationSignals, ASignalIgnoredBeforeStaysIgnored) {
  TestApp();
  // Shells may start background jobs with SIGINT ignored, and such a program has to go on ignoring
  // it. SIGTERM, at its default here, must still get the handler.
  const ScopedHandler term(SIGTERM, SIG_DFL), interrupt(SIGINT, SIG_IGN);
  int closes = 0;
  {
    TerminationSignals endSignals([&] { ++closes; });
    EXPECT_EQ(CurrentHandler(SIGINT), SIG_IGN);
    EXPECT_NE(CurrentHandler(SIGTERM), SIG_DFL);
    raise(SIGINT);
    QCoreApplication::processEvents();
    EXPECT_EQ(closes, 0);
  }
  EXPECT_EQ(CurrentHandler(SIGINT), SIG_IGN);
}

class HookGameSignal : public ::testing::TestWithParam<int> {};

TEST_P(HookGameSignal, EndsTheStandaloneProgramThroughItsCloseWithZero) {
  const ScopedHandler untouched(GetParam(), SIG_DFL);
  platform_test::ScratchDir dir;
  const std::string config = dir.path() + "screen.json";
  std::ofstream(config) << R"({"screens":[{"name":"s","x":0,"y":0,"width":1024,"height":768,)"
                        << R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
  // Qt reads this when the application object is built, so it has to be set before the program
  // starts.
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
  platform::ScopedProgramDir programDir{platform::NativePath(HG_PROGRAM_DIR)};
  // argv needs writable strings, hence the arrays; the closing null is not counted in the 2 passed
  // below.
  char name[] = "hookgame", flag[] = "--standalone";
  char* argv[] = {name, flag, nullptr};
  bool closedFirst = false;
  const int status = RunHookGame(2, argv, [&](MainFrame& frame) {
    // On the normal path the main window is already gone when aboutToQuit comes. A bare exit of
    // the loop would find it still there and leave closedFirst false.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &frame, [&] { closedFirst = !frame.HasMainWindow(); });
    // The timer fires only once the loop runs, so the signal meets a program in full operation.
    // kill aims at the process, as a signal from outside would.
    QTimer::singleShot(300, &frame, [] { kill(getpid(), GetParam()); });
    // Should the signal not end it, the program ends with another status.
    QTimer::singleShot(30000, &frame, [] { QApplication::exit(3); });
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(CurrentHandler(GetParam()), SIG_DFL) << "the program gives its handlers back";
  EXPECT_TRUE(closedFirst) << "the loop ended by the window's close sequence";
}

INSTANTIATE_TEST_SUITE_P(Signals, HookGameSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& signal) {
                           // The suffix puts the signal's name in the test's name instead of an
                           // index.
                           return std::string(signal.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

}  // namespace
