#include "client/qt/default_portrait.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include "tests/client/qt/qt_test_support.h"
#include "tests/platform/scratch_dir.h"

namespace {

std::string Encoded(const QColor& colour, const char* format) {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format)) << format;
  return bytes.toStdString();
}

// The program's own pictures by number stand for a missing portrait; only
// without them (or with a broken one) is the face drawn.
TEST(DefaultPortrait, IsTheProgramsResourceElseADrawnFace) {
  TestApp();
  platform_test::ScratchProgramDir program;
  const QImage drawn = DefaultPortrait(kDefaultPortraitIcon, ".ico");
  ASSERT_EQ(drawn.size(), QSize(32, 32));

  program.Write("res/151.ico", Encoded(QColor(10, 200, 30), "ICO"));
  program.Write("res/162.bmp", Encoded(QColor(200, 10, 30), "BMP"));
  EXPECT_EQ(DefaultPortrait(kDefaultPortraitIcon, ".ico").pixelColor(5, 5), QColor(10, 200, 30));
  EXPECT_EQ(DefaultPortrait(kDefaultPortraitBitmap, ".bmp").pixelColor(5, 5), QColor(200, 10, 30));

  program.Write("res/151.ico", std::string("not a picture"));
  EXPECT_EQ(DefaultPortrait(kDefaultPortraitIcon, ".ico"), drawn);
}

}  // namespace
