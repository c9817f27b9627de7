#include "client/qt/column_list_ctrl.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QTest>

#include "client/qt/painted_header_ctrl.h"
#include "client/system_colors.h"
#include "tests/client/qt/qt_test_support.h"

namespace {

class ColumnListCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetColorScheme(ClassicColorScheme());
    list.resize(400, 200);
  }

  // The header alone, as it paints itself.
  QImage HeaderShot() {
    list.show();
    QApplication::processEvents();
    return list.Header().grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  QApplication& app = TestApp();
  ColumnListCtrl list;
};

TEST_F(ColumnListCtrlTest, RightAlignedTitleIsCutWithAnEllipsisAtTheRight) {
  list.SetColumnSpec("Short|120|0|A title far too long for its column|90|1|");
  list.RebuildColumns();
  const QImage shot = HeaderShot();
  SaveShot(shot, "header_right_aligned");

  const int s = QFontMetrics(list.Header().font()).horizontalAdvance(QLatin1Char(' '));
  // Text pixels are dark on the button face; find the inked columns of cell 1.
  int firstInk = -1;
  int lastInk = -1;
  for (int x = 120; x < 210; ++x)
    for (int y = 0; y < shot.height(); ++y)
      if (qGray(shot.pixel(x, y)) < 100) {
        if (firstInk < 0) firstInk = x;
        lastInk = x;
      }
  ASSERT_GE(firstInk, 0);
  // Cut to fit: the ink stays inside the text box, 2 spaces from each edge,
  // and runs up to its right end.
  EXPECT_GE(firstInk, 120 + 2 * s);
  EXPECT_LE(lastInk, 210 - 2 * s);
  EXPECT_GE(lastInk, 210 - 2 * s - 4);
  EXPECT_EQ(PixelColorRef(shot, 121, 2), GetSysColor(SysColor::kBtnFace));
  EXPECT_EQ(PixelColorRef(shot, 300, 2), GetSysColor(SysColor::kBtnFace));  // past the last column
}

TEST_F(ColumnListCtrlTest, SortTriangleSitsWhereTheHeaderSaysInBothDirections) {
  list.SetColumnSpec("Name|100|0|");
  list.RebuildColumns();
  const int s = QFontMetrics(list.Header().font()).horizontalAdvance(QLatin1Char(' '));
  const int r = 100;

  list.Header().SetSortColumn(0, true);
  QImage up = HeaderShot();
  SaveShot(up, "header_sort_ascending");
  const int b = up.height();
  // Ascending: the lit edge from the apex down to the right, the base lit too,
  // the left edge in shadow.
  EXPECT_EQ(PixelColorRef(up, r - 4 * s, 2 * s - 1), GetSysColor(SysColor::kBtnHighlight));
  EXPECT_EQ(PixelColorRef(up, r - 4 * s, b - 2 * s), GetSysColor(SysColor::kBtnHighlight));
  EXPECT_EQ(PixelColorRef(up, r - 5 * s - 1, b - 2 * s - 1), GetSysColor(SysColor::kBtnShadow));

  list.Header().SetSortColumn(0, false);
  QImage down = HeaderShot();
  SaveShot(down, "header_sort_descending");
  // Descending: the top edge in shadow up to the lit right corner, the point
  // at the bottom in shadow; the ascending base is plain face now.
  EXPECT_EQ(PixelColorRef(down, r - 4 * s, 2 * s - 1), GetSysColor(SysColor::kBtnShadow));
  EXPECT_EQ(PixelColorRef(down, r - 3 * s, 2 * s - 1), GetSysColor(SysColor::kBtnHighlight));
  EXPECT_EQ(PixelColorRef(down, r - 4 * s - 1, b - 2 * s), GetSysColor(SysColor::kBtnShadow));
  EXPECT_EQ(PixelColorRef(down, r - 3 * s, b - 2 * s), GetSysColor(SysColor::kBtnFace));

  list.Header().SetSortColumn(-1, true);
  const QImage none = HeaderShot();
  EXPECT_EQ(PixelColorRef(none, r - 4 * s, 2 * s - 1), GetSysColor(SysColor::kBtnFace));
}

TEST_F(ColumnListCtrlTest, FixedColumnRefusesTheDividerDragOthersResize) {
  list.SetColumnSpec("A|100|0|B|100|0|C|100|0|");
  list.RebuildColumns();
  list.List().SetFixedColumn(0, true);
  list.show();
  QApplication::processEvents();
  QWidget* header = list.Header().viewport();
  auto drag = [&](int fromX) {
    const int y = list.Header().height() / 2;
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(fromX, y));
    QTest::mouseMove(header, QPoint(fromX + 30, y));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(fromX + 30, y));
  };
  drag(99);   // the divider after column 0
  drag(199);  // the divider after column 1
  EXPECT_EQ(list.Header().sectionSize(0), 100);
  EXPECT_EQ(list.Header().sectionSize(1), 130);
  EXPECT_EQ(list.List().Columns()[1].width, 130);
}

TEST_F(ColumnListCtrlTest, RowsShowTheListsTextsAndFollowItsChanges) {
  list.SetColumnSpec("Name|100|0|Score|60|1|");
  list.RebuildColumns();
  const int row = list.List().InsertRow(0, "alice", -1);
  list.List().SetItemText(row, 1, "12");
  list.List().InsertRow(0, "bob", -1);
  ASSERT_EQ(list.model()->rowCount(), 2);
  EXPECT_EQ(list.model()->index(1, 1).data().toString(), QStringLiteral("12"));
  list.List().DeleteRow(0);
  EXPECT_EQ(list.model()->index(0, 0).data().toString(), QStringLiteral("alice"));
  list.List().DeleteAllRows();
  EXPECT_EQ(list.model()->rowCount(), 0);
}

}  // namespace
