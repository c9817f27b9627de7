/*
 * Plays one-colour pictures through an animated cursor set on a widget and reads the result back
 * from the widget itself. The helper builds a picture with one colour per step, so a single pixel
 * tells which step is on show. Steps advance in real time, so the tests keep Qt's events running
 * until the wanted step comes or a time limit passes.
 */
#include "platform/qt/animated_cursor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <functional>

#include "tests/platform/qt/offscreen_app.h"

namespace {

using platform::CursorPicture;

// A picture of `colours.size()` one-colour 2 x 2 images, a step each.
std::shared_ptr<const CursorPicture> Picture(const std::vector<uint32_t>& colours, uint32_t stepMs) {
  auto picture = std::make_shared<CursorPicture>();
  for (size_t i = 0; i < colours.size(); ++i) {
    platform::CursorImage image{2, 2, {}, 1, 1};
    for (int p = 0; p < 4; ++p) {
      // Bytes go in lowest first, which gives blue, green, red, alpha: 0xFFFF0000 becomes 00 00 FF
      // FF and reads back as the same QRgb.
      for (int shift : {0, 8, 16, 24}) image.bgra.push_back(uint8_t(colours[i] >> shift));
    }
    picture->images.push_back(image);
    picture->steps.push_back({i, stepMs});
  }
  return picture;
}

class AnimatedCursorTest : public qt_test::OffscreenAppTest {
 protected:
  // Runs Qt until `done`, at most `ms`.
  static bool RunUntil(const std::function<bool()>& done, int ms = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
  }
  QRgb Shown() const { return widget.cursor().pixmap().toImage().pixel(0, 0); }

  QWidget widget;
  // Declared after the widget it works on, so it is destroyed before it.
  platform::AnimatedCursor cursor{widget};
};

TEST_F(AnimatedCursorTest, StepsPlayInTurnAndStartAgain) {
  cursor.Show(Picture({0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, 20));
  EXPECT_EQ(Shown(), 0xFFFF0000u);
  EXPECT_EQ(widget.cursor().hotSpot(), QPoint(1, 1));
  ASSERT_TRUE(RunUntil([&] { return cursor.Step() == 1; }));
  EXPECT_EQ(Shown(), 0xFF00FF00u);
  ASSERT_TRUE(RunUntil([&] { return cursor.Step() == 2; }));
  EXPECT_EQ(Shown(), 0xFF0000FFu);
  ASSERT_TRUE(RunUntil([&] { return cursor.Step() == 0; }));
  EXPECT_EQ(Shown(), 0xFFFF0000u);
}

TEST_F(AnimatedCursorTest, TheSamePictureAgainKeepsPlayingAndAShapeStopsIt) {
  const auto picture = Picture({0xFFFF0000, 0xFF00FF00}, 20);
  cursor.Show(picture);
  ASSERT_TRUE(RunUntil([&] { return cursor.Step() == 1; }));
  cursor.Show(picture);  // the router shows it again at every move
  // A restart would have put this back to 0.
  EXPECT_EQ(cursor.Step(), 1u);
  cursor.ShowShape(Qt::PointingHandCursor);
  EXPECT_EQ(widget.cursor().shape(), Qt::PointingHandCursor);
  // At 20 ms a step, 100 ms leaves time for several changes if the animation were still running.
  EXPECT_FALSE(RunUntil([&] { return widget.cursor().shape() != Qt::PointingHandCursor; }, 100));

  // A still cursor has one step and no timer.
  cursor.Show(Picture({0xFF00FF00}, 0));
  EXPECT_EQ(Shown(), 0xFF00FF00u);
  EXPECT_FALSE(RunUntil([&] { return cursor.Step() != 0; }, 100));
}

}  // namespace
