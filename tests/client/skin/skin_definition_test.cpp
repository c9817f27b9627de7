/*
 * Tests the parts of the skin code that need no window: cutting a picture into nine stretchable
 * pieces, finding a state cell in a grid, and reading a skin.ini into a definition. The slicing
 * and cell tests are plain arithmetic on rectangles. The definition tests write an ini and some
 * picture files to a scratch folder, load it by its backslash path and check what was read, what
 * fell back to a default and what was limited.
 */
#include "client/skin/skin_definition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "client/skin/nine_slice.h"
#include "platform/file.h"
#include "tests/platform/scratch_dir.h"

namespace {

using platform::Rect;

std::string ProgramPathOf(std::string native) {
  std::replace(native.begin(), native.end(), '/', '\\');
  return native;
}

TEST(NineSliceTest, CornersKeepTheirSizeAndTheMiddleStretches) {
  // Pieces come row by row from the top left, so 0 is the first corner, 4 the middle and 8 the
  // last corner. The target is 100 by 40, and margins of 4 on each side leave 92 by 32 for the
  // middle.
  const auto pieces = NineSlice({0, 0, 12, 12}, {4, 4, 4, 4}, {10, 20, 110, 60});
  ASSERT_EQ(pieces.size(), 9u);
  EXPECT_EQ(pieces[0].source, (Rect{0, 0, 4, 4}));
  EXPECT_EQ(pieces[0].target, (Rect{10, 20, 14, 24}));
  EXPECT_EQ(pieces[4].source, (Rect{4, 4, 8, 8}));
  EXPECT_EQ(pieces[4].target, (Rect{14, 24, 106, 56}));
  EXPECT_EQ(pieces[8].source, (Rect{8, 8, 12, 12}));
  EXPECT_EQ(pieces[8].target, (Rect{106, 56, 110, 60}));

  // A border leaves the middle out.
  const auto border = NineSlice({0, 0, 12, 12}, {4, 4, 4, 4}, {10, 20, 110, 60}, false);
  ASSERT_EQ(border.size(), 8u);
  // The rectangle compared here is the middle piece's target from above.
  for (const SlicePiece& p : border) EXPECT_NE(p.target, (Rect{14, 24, 106, 56}));
}

TEST(NineSliceTest, MarginsShrinkToFitAndEmptyPiecesAreLeftOut) {
  struct Case {
    Rect source;
    SkinMargins margins;
    Rect target;
    size_t pieces;
    // Where the first piece, the top left one, has to land.
    Rect firstTarget;
  };
  // In the second case edges of 4 + 4 share 6 pixels as 3 + 3, and two columns by three rows give
  // 6 pieces. In the third, 10 + 10 is cut to the source's 4 as 2 + 2. In the last, two margins of
  // INT_MAX share 10 as 5 + 5; adding them as int would overflow. There the top margin takes the
  // full height, as the bottom one is 0.
  const Case cases[] = {
      // No margins: one stretched piece.
      {{0, 0, 10, 10}, {0, 0, 0, 0}, {0, 0, 50, 30}, 1, {0, 0, 50, 30}},
      // A target narrower than both edges: the edges share its width, no middle column.
      {{0, 0, 12, 12}, {4, 4, 4, 4}, {0, 0, 6, 20}, 6, {0, 0, 3, 4}},
      // Margins wider than the source are cut to it.
      {{0, 0, 4, 4}, {10, 0, 10, 0}, {0, 0, 40, 4}, 2, {0, 0, 2, 4}},
      // A skin.ini's margins can be any int: they share the room all the same.
      {{0, 0, 10, 10}, {INT_MAX, INT_MAX, INT_MAX, 0}, {0, 0, 40, 10}, 2, {0, 0, 5, 10}},
  };
  for (const Case& c : cases) {
    const auto pieces = NineSlice(c.source, c.margins, c.target);
    ASSERT_EQ(pieces.size(), c.pieces) << c.target.right;
    EXPECT_EQ(pieces[0].target, c.firstTarget);
    for (const SlicePiece& p : pieces) {
      // However the margins were cut, no piece may reach outside the target or past the source's
      // right edge.
      EXPECT_GE(p.target.left, c.target.left);
      EXPECT_LE(p.target.right, c.target.right);
      EXPECT_LE(p.source.right, c.source.right);
    }
  }
}

TEST(SkinCellTest, CellsOfAGridAndClampedIndexes) {
  // The arguments are picture width and height, columns and rows, then the column and row wanted.
  // 80 / 4 gives cells 20 wide, so column 2 spans 40 to 60.
  EXPECT_EQ(SkinCell(80, 20, 4, 1, 2, 0), (Rect{40, 0, 60, 20}));
  EXPECT_EQ(SkinCell(80, 100, 4, 5, 3, 4), (Rect{60, 80, 80, 100}));
  // Column 9 is held to the last one, 3, and row -1 to 0.
  EXPECT_EQ(SkinCell(80, 100, 4, 5, 9, -1), (Rect{60, 0, 80, 20}));
  // Counts of 0 are taken as 1, which avoids a division by zero and gives the whole picture.
  EXPECT_EQ(SkinCell(80, 20, 0, 0, 0, 0), (Rect{0, 0, 80, 20}));
}

class SkinDefinitionTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    // ASSERT_TRUE would not compile here, because it returns without a value and this function
    // returns a string.
    EXPECT_TRUE(platform::WriteWholeFile(platform::NativePath(dir_.path() + name), bytes));
    return ProgramPathOf(dir_.path() + name);
  }
  platform_test::ScratchDir dir_;
};

TEST_F(SkinDefinitionTest, MissingFileIsNoSkin) {
  EXPECT_FALSE(LoadSkinDefinition(ProgramPathOf(dir_.path() + "skin.ini")).has_value());
}

TEST_F(SkinDefinitionTest, ReadsTheKeysAndFilesOfTheSkinFolder) {
  // One byte is no bitmap, but it is enough: loading a definition looks for the files and does not
  // decode them.
  Write("Frame.bmp", "x");
  Write("button.bmp", "x");
  Write("splitV.bmp", "x");
  Write("Operate2BK.bmp", "x");
  // The ini spells frame.bmp and splitv.bmp in another case than the files on disk, names a
  // caption that does not exist and gives only two of the button's four margins.
  const std::string ini = Write("skin.ini",
                                "[SKIN]\r\nName=Brown\r\n"
                                "[Colors]\r\nFace=200 180 150\r\n"
                                "[Frame]\r\nBorder=frame.bmp\r\nBorderMargins=6 30 6 6\r\nCaptionHeight=28\r\n"
                                "CaptionButtonSize=22 19\r\nCaption=none.bmp\r\n"
                                "[Button]\r\nImage=button.bmp\r\nMargins=2 3\r\nText=10 20 30\r\n"
                                "[BitmapResource]\r\nSplitterVerBK=splitv.bmp\r\n");
  const std::optional<SkinDefinition> skin = LoadSkinDefinition(ini);
  ASSERT_TRUE(skin.has_value());
  EXPECT_EQ(skin->name, "Brown");
  EXPECT_EQ(skin->folder, ProgramPathOf(dir_.path()));
  // Red is in the lowest byte, then green, then blue.
  EXPECT_EQ(skin->colors.face, ColorRef(200 | 180 << 8 | 150 << 16));
  // The [Colors] section has no Text key, and that stays apart from a colour of 0.
  EXPECT_FALSE(skin->colors.text.has_value());
  // Files are found whatever their case; a named file that is missing is none.
  ASSERT_TRUE(skin->border.file.has_value());
  EXPECT_EQ(skin->border.file->str(), dir_.path() + "Frame.bmp");
  EXPECT_EQ(skin->border.margins, (SkinMargins{6, 30, 6, 6}));
  EXPECT_FALSE(skin->caption.file.has_value());
  EXPECT_EQ(skin->captionHeight, 28);
  EXPECT_EQ(skin->captionButtonWidth, 22);
  EXPECT_EQ(skin->captionButtonHeight, 19);
  // Incomplete margins keep the defaults.
  EXPECT_EQ(skin->button.margins, (SkinMargins{3, 3, 3, 3}));
  EXPECT_EQ(skin->button.columns, kSkinStateCount);
  EXPECT_EQ(skin->buttonText, ColorRef(10 | 20 << 8 | 30 << 16));
  EXPECT_FALSE(skin->scrollTrack.file.has_value());
  // Without a [ScrollBar] section the width is the default.
  EXPECT_EQ(skin->scrollBarWidth, 16);

  // Bitmaps by name: the BitmapResource key, else "<name>.bmp", else none.
  ASSERT_TRUE(skin->BitmapResource("SplitterVerBK").has_value());
  EXPECT_EQ(skin->BitmapResource("SplitterVerBK")->str(), dir_.path() + "splitV.bmp");
  ASSERT_TRUE(skin->BitmapResource("operate2bk").has_value());
  // No key has this name, so the file name is tried, again whatever its case.
  EXPECT_EQ(skin->BitmapResource("operate2bk")->str(), dir_.path() + "Operate2BK.bmp");
  EXPECT_FALSE(skin->BitmapResource("SplitterHorBK").has_value());
  EXPECT_FALSE(skin->BitmapResource("").has_value());
}

// The windows add and subtract these: any int a skin.ini gives is held to 0..4096.
TEST_F(SkinDefinitionTest, SizesAndMarginsAreHeldToTheirRange) {
  // Negative values become 0, and 5000 becomes 4096. 99999999999 does not even fit a 32-bit int
  // and must still end at the upper limit rather than wrap.
  const std::string ini = Write("skin.ini",
                                "[Frame]\r\nBorderMargins=-1 5000 3 4\r\nCaptionHeight=2147483647\r\n"
                                "CaptionButtonSize=-5 99999999999\r\n[ScrollBar]\r\nWidth=-20\r\n");
  const std::optional<SkinDefinition> skin = LoadSkinDefinition(ini);
  ASSERT_TRUE(skin.has_value());
  EXPECT_EQ(skin->border.margins, (SkinMargins{0, kMaxSkinMetric, 3, 4}));
  EXPECT_EQ(skin->captionHeight, kMaxSkinMetric);
  EXPECT_EQ(skin->captionButtonWidth, 0);
  EXPECT_EQ(skin->captionButtonHeight, kMaxSkinMetric);
  EXPECT_EQ(skin->scrollBarWidth, 0);
}

TEST(SkinFolderTest, FolderWithItsSeparator) {
  // The trailing backslash stays, so a file name can be appended directly. A bare file name has no
  // folder and gives an empty text.
  EXPECT_EQ(SkinFolderOf("C:\\game\\skins\\skin1\\skin.ini"), "C:\\game\\skins\\skin1\\");
  EXPECT_EQ(SkinFolderOf("skin.ini"), "");
}

}  // namespace
