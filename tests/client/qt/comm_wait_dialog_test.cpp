/*
 * Checks the wait dialog in the two situations it has to handle: a UI thread that is blocked, and
 * a change of skin. Status calls come from a second thread through QtWaitDialogSink, and
 * BlockingWait then lets the dialog show and animate. The skin test writes small skin folders to a
 * scratch directory and compares the colours and the bitmap taken from them.
 */
#include "client/qt/comm_wait_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <QEvent>

#include "client/qt/wait_bar.h"
#include "platform/blocking_wait.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/ui_thread_loop.h"
#include "tests/client/qt/qt_test_support.h"
#include "tests/client/skin/qt/test_skin.h"
#include "tests/platform/scratch_dir.h"

namespace {

class PaintCounter : public QObject {
 public:
  // Returning false passes the event on, so the bar still paints while it is being counted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

TEST(CommWaitDialogTest, KeepsAnimatingWhileTheUiThreadBlocks) {
  TestApp();
  platform::UiThreadLoop loop;
  CommWaitDialog dialog("");
  QtWaitDialogSink sink(dialog);
  PaintCounter counter;
  dialog.Bar().installEventFilter(&counter);

  // The communication thread's call reaches the dialog during the wait.
  std::thread([&] { sink.ShowStatus("正在连接游戏服务器......"); }).join();
  platform::BlockingWait(1100);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.StatusText(), platform::ToQString("正在连接游戏服务器......"));
  EXPECT_TRUE(dialog.Bar().IsRunning());
  // Five steps of 200 ms, each one painted at once.
  EXPECT_GE(counter.paints, 3);

  std::thread([&] { sink.HideStatus(); }).join();
  platform::BlockingWait(100);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(dialog.Bar().IsRunning());
}

TEST(CommWaitDialogTest, TakesTheSkinsBackgroundAndBarColours) {
  TestApp();
  platform_test::ScratchDir dir;
  // Without "CommColors" or "CommDlgBK": the default colours on the button face.
  {
    // The stream is a temporary that closes at the end of the statement, so the ini is complete on
    // disk before the dialog reads it.
    std::ofstream(dir.path() + "skin.ini") << "[SKIN]\r\nName=plain\r\n";
  }
  CommWaitDialog dialog(skin_test::ProgramPathOf(dir.path() + "skin.ini"));
  EXPECT_FALSE(dialog.HasBackgroundBitmap());
  EXPECT_EQ(dialog.Bar().Stripes().Colors()[3], 0x1A462Eu);
  EXPECT_EQ(dialog.Bar().Stripes().Background(), 0x429473u);

  std::filesystem::create_directory(dir.path() + "brown");
  const std::string brown = skin_test::WriteTestSkin(dir.path() + "brown/", "Brown", 0);
  // The same dialog takes the new skin, so bitmap and bar colours must be replaced after
  // construction too.
  dialog.OnSkinChanged(brown);
  EXPECT_TRUE(dialog.HasBackgroundBitmap());
  // Red sits in the lowest byte: 120, 60 and 10 give 0x0A3C78.
  EXPECT_EQ(dialog.Bar().Stripes().Colors()[3], 120u | 60u << 8 | 10u << 16);
  dialog.ShowStatus(platform::ToQString("正在进入游戏桌......"));
  const QImage shot = dialog.grab().toImage();
  SaveShot(shot, "comm_wait_dialog");
  // The bitmap stretched over the dialog: its border line at the edge.
  EXPECT_EQ(shot.pixelColor(0, 40), skin_test::BorderColor());
  dialog.HideStatus();
}

}  // namespace
