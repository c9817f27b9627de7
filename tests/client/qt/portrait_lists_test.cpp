/*
 * Checks that the large and small portrait lists keep one portrait at one index. A bitmap written
 * to a scratch folder is read back through the program folder, then its small form is made from
 * the large list's index, so that index links the two lists.
 */
#include "client/qt/portrait_lists.h"

#include <gtest/gtest.h>

#include "platform/path.h"
#include "tests/platform/scratch_dir.h"

namespace {

TEST(PortraitLists, BothListsGetEachPortraitAtTheSameIndexOrNeither) {
  platform_test::ScratchDir folder;
  platform::ScopedProgramDir dir{platform::NativePath(folder.path())};
  // A 32 x 32 portrait whose left half is the mask colour (COLORREF 0x808000).
  QImage face(32, 32, QImage::Format_RGB32);
  face.fill(QColor(200, 60, 60));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 16; ++x) face.setPixelColor(x, y, QColor(0x00, 0x80, 0x80));
  ASSERT_TRUE(face.save(QString::fromStdString(folder.path() + "7_0.bmp"), "BMP"));

  PortraitLists lists;
  // A missing file gives -1, and passing that -1 on to the small list must add nothing.
  EXPECT_EQ(lists.AddLargeBitmap(platform::ProgramDir() + "missing_0.bmp", 0x808000), -1);
  EXPECT_EQ(lists.Large().Count(), 0);
  lists.AddSmallFromLarge(-1);
  EXPECT_EQ(lists.Small().Count(), 0);

  const int first = lists.AddLargeDefaultIcon();
  const int second = lists.AddLargeBitmap(platform::ProgramDir() + "7_0.bmp", 0x808000);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // The small form of the second also brings the first along.
  lists.AddSmallFromLarge(second);
  // The first portrait is already in the small list, so the count must stay at 2.
  lists.AddSmallFromLarge(first);
  ASSERT_EQ(lists.Small().Count(), 2);
  EXPECT_EQ(lists.Small().At(1)->size(), QSize(16, 16));
  EXPECT_EQ(qAlpha(lists.Large().At(1)->pixel(3, 3)), 0);
  EXPECT_EQ(lists.Large().At(1)->pixelColor(24, 3), QColor(200, 60, 60));
  // The small form is half the size, so x = 1 comes from about x = 2 of the large one, inside the
  // masked columns 0 to 15.
  EXPECT_EQ(qAlpha(lists.Small().At(1)->pixel(1, 8)), 0);
}

}  // namespace
