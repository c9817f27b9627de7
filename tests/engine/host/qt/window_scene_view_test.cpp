/*
 * Shows a WindowSceneView offscreen with a small scene attached and checks it from both ends:
 * pixels grabbed from the widget for what the scene draws, and the router's event block for what
 * the mouse sends in. A real event loop drives the frames, so tests that need time to pass use
 * RunFor. Mouse events are sent directly and take effect before the call returns.
 */
#include "engine/host/qt/window_scene_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>

#include <cstdlib>
#include <filesystem>

#include "engine/core/engine_clock.h"
#include "engine/host/input_router.h"
#include "engine/host/window_scene.h"
#include "platform/qt/ui_thread_loop.h"
#include "tests/engine/base/recording_app_hooks.h"
#include "tests/platform/qt/offscreen_app.h"
#include "tests/platform/scratch_dir.h"

namespace {

// A white scene with one red block in its middle.
class BlockScene : public WindowScene {
 public:
  void OnStart() override {
    // Centred at (60, 40) and 40 x 20 in size, the block covers x 40 to 80 and y 30 to 50 of the
    // 120 x 80 window. The colour is a COLORREF, with red in the low byte.
    Entity* e = CreateCanvasEntity(3, 60, 40, 40, 20, 0x0000FF);
    e->Show();
    e->Refresh();
  }
  void Update() override {
    ++updates;
    WindowScene::Update();
  }
  int updates = 0;
};

class WindowSceneViewTest : public qt_test::OffscreenAppTest {
 protected:
  WindowSceneViewTest() {
    ResetEngineClock();
    hooks.visible = true;
    window.resize(120, 80);
    window.show();
    window.AttachScene(&scene);
  }
  ~WindowSceneViewTest() override { ResetEngineClock(); }

  static void RunFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(60, 40), QPointF(60, 40), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
  }

  platform_test::ScratchProgramDir scratch;
  RecordingAppHooks hooks;
  platform::UiThreadLoop loop;
  BlockScene scene;
  // Declared last and so destroyed first, while the scene it shows and the loop still exist.
  WindowSceneView window;
};

TEST_F(WindowSceneViewTest, PaintsTheScenesSurface) {
  // The frame timer keeps running: wait for frames, not for a fixed time, so
  // a busy machine does not fail the test.
  QElapsedTimer waited;
  waited.start();
  while (scene.updates <= 10 && waited.elapsed() < 5000) RunFor(10);
  EXPECT_GT(scene.updates, 10);
  QImage shot = window.grab().toImage();
  if (const char* out = std::getenv("HG_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    shot.save(QString::fromUtf8(out) + QStringLiteral("/window_scene_view.png"));
  }
  // (5, 5) lies outside the block; the mask drops the alpha byte.
  EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_GE(qRed(shot.pixel(60, 40)), 250);
  EXPECT_LE(qGreen(shot.pixel(60, 40)), 2);
}

TEST_F(WindowSceneViewTest, ADoubleClickReachesTheRouterAsASecondPress) {
  const InputEventBlock& block = scene.GetRouter()->GetEventBlock();
  QMouseEvent move(QEvent::MouseMove, QPointF(60, 40), QPointF(60, 40), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &move);
  EXPECT_EQ(block.x, 60);
  Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(block.state & kInputLeftHeld, 0u);
  // Qt sends the double click in place of the second press, so the view has to pass it on as a
  // press or the button would not count as held.
  Send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
  EXPECT_NE(block.state & kInputLeftHeld, 0u);
}

TEST_F(WindowSceneViewTest, ResizingTheWindowRebuildsTheSurface) {
  window.resize(200, 150);
  RunFor(50);
  EXPECT_EQ(scene.GetClientRect(), (platform::Rect{0, 0, 200, 150}));
  QImage shot = window.grab().toImage();
  // This point is outside the old 120 x 80 area, so white here means that the surface grew with
  // the window.
  EXPECT_EQ(shot.pixel(195, 145) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
