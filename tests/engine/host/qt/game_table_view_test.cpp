#include "engine/host/qt/game_table_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine_clock.h"
#include "engine/host/game_base.h"
#include "engine/host/input_router.h"
#include "engine/render/engine_screen.h"
#include "platform/qt/ui_thread_loop.h"
#include "tests/engine/base/recording_app_hooks.h"
#include "tests/platform/qt/offscreen_app.h"
#include "tests/platform/scratch_dir.h"

namespace {

// A small scene: a blue background with a red and a green block, drawn at
// 780 x 710 and shown in a view of 390 x 355.
class SceneGame : public GameBase {
 public:
  void InitDefaults() override {
    GameBase::InitDefaults();
    SetLogicalSize(780, 710, 1);
  }
  void OnScreenInit() override { SetTimerMode(2); }
  void OnScreenReady() override {
    Screen().SetBackgroundColor(0xC08000, 0);
    Block(200, 200, 0x0000FF);
    Block(580, 510, 0x00FF00);
  }
  void Update() override { ++updates; }
  int updates = 0;

 private:
  void Block(int x, int y, uint32_t colour) {
    Entity* e = CreateCanvasEntity(3, x, y, 200, 200, colour);
    ShowEntity(e, 1);
  }
};

// A main window that counts the closes asked of it and stays open.
class FrameStandIn : public QWidget {
 public:
  int closes = 0;

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++closes;
    event->ignore();
  }
};

class GameTableViewTest : public qt_test::OffscreenAppTest {
 protected:
  GameTableViewTest() {
    ResetEngineClock();
    hooks.visible = true;
  }
  ~GameTableViewTest() override { ResetEngineClock(); }

  // Shows the view with the game attached and entered, and lets it run.
  void Start(int width, int height) {
    ASSERT_EQ(view.AttachGame(&game), 1);
    view.SetAutoStart(1);
    view.resize(width, height);
    view.show();
    view.OnInitialUpdate();
    view.OnGameEntered();
    RunFor(200);
  }
  static void RunFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  // Whether the pixel is the colour (0xRRGGBB), give or take the blender's rounding.
  static bool IsColour(const QImage& image, int x, int y, QRgb colour) {
    const QRgb p = image.pixel(x, y);
    return std::abs(qRed(p) - qRed(colour)) <= 2 && std::abs(qGreen(p) - qGreen(colour)) <= 2 &&
           std::abs(qBlue(p) - qBlue(colour)) <= 2;
  }

  platform_test::ScratchProgramDir scratch;
  RecordingAppHooks hooks;
  platform::UiThreadLoop loop;
  SceneGame game;
  GameTableView view;
};

TEST_F(GameTableViewTest, PaintsTheStretchedFrame) {
  Start(390, 355);
  EXPECT_GT(game.updates, 0);
  EXPECT_EQ(game.GetDeviceWidth(), 390);
  EXPECT_EQ(game.GetLogicalWidth(), 780);
  QImage shot = view.grab().toImage();
  if (const char* out = std::getenv("HG_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    shot.save(QString::fromUtf8(out) + QStringLiteral("/game_table_view.png"));
  }
  ASSERT_EQ(shot.width(), 390);
  // Logical (200, 200) and (580, 510) land at half of that in the view.
  EXPECT_TRUE(IsColour(shot, 100, 100, 0xFF0000));  // red, COLORREF 0x0000FF
  EXPECT_TRUE(IsColour(shot, 290, 255, 0x00FF00));
  EXPECT_TRUE(IsColour(shot, 10, 340, 0x0080C0));  // the background, COLORREF 0xC08000
  EXPECT_TRUE(IsColour(shot, 200, 100, 0x0080C0));
}

TEST_F(GameTableViewTest, MouseAndKeysReachTheRouterInTheEnginesShape) {
  Start(390, 355);
  QMouseEvent move(QEvent::MouseMove, QPointF(195, 100), QPointF(195, 100), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &move);
  const InputEventBlock& block = game.GetRouter()->GetEventBlock();
  EXPECT_EQ(block.x, 390);
  EXPECT_EQ(block.y, 200);

  QMouseEvent press(QEvent::MouseButtonPress, QPointF(195, 100), QPointF(195, 100), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &press);
  EXPECT_NE(block.state & kInputLeftHeld, 0u);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(195, 100), QPointF(195, 100), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &release);
  EXPECT_EQ(block.state & kInputLeftHeld, 0u);

  QKeyEvent key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &key);
  EXPECT_EQ(block.keyHeld, 0x25u);
  EXPECT_EQ(block.keyFlags, 0x100u);  // an extended key
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &up);
  EXPECT_EQ(block.keyReleased, 0x25u);
  EXPECT_EQ(block.keyHeld, 0u);
}

TEST_F(GameTableViewTest, ClosingTheViewCleansTheGameUp) {
  Start(200, 150);
  ASSERT_TRUE(game.IsInitialised());
  {
    GameTableView second;
    EXPECT_EQ(second.AttachGame(nullptr), 0);
  }
  view.Host().OnDestroy();
  EXPECT_FALSE(game.IsInitialised());
  const int updates = game.updates;
  RunFor(100);
  EXPECT_EQ(game.updates, updates);
}

// "/endgame" closes the main window as the player's close does, so the
// frame's own close (leaving the table, telling the lobby) runs; the event
// loop is not ended behind the frame's back.
TEST_F(GameTableViewTest, EndGameClosesTheMainWindowTheNormalWay) {
  FrameStandIn frame;
  view.setParent(&frame);
  // The fixture owns the view: the frame must not delete it.
  const std::unique_ptr<QWidget, void (*)(QWidget*)> unparent(&view, [](QWidget* w) { w->setParent(nullptr); });
  frame.show();
  Start(200, 150);
  EXPECT_EQ(game.OnDebugCommand("/endgame"), 1);
  EXPECT_EQ(frame.closes, 0) << "posted, not run inside the chat's handler";
  RunFor(50);
  EXPECT_EQ(frame.closes, 1);
}

}  // namespace
