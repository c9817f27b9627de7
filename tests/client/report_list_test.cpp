/*
 * Checks how a column text is cut into title, width and format triples, and how a ReportList
 * answers lookups on its columns, rows and row data. The first two tests call the parser alone.
 * The list tests set the spec text, rebuild the columns from it and only then look titles up.
 */
#include "client/report_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SpecCase {
  const char* spec;
  std::vector<ReportColumn> want;
};

TEST(ColumnSpec, CompleteTriplesOnly) {
  // Fields left over after the last whole triple are dropped, as with "tail|5". A width or format
  // that is not a number reads as 0, so "x|wide|z" still makes a column.
  const SpecCase cases[] = {
      {"用户名|140|0|级别|60|0|", {{"用户名", 140, 0}, {"级别", 60, 0}}},
      {"a|10", {}},
      {"", {}},
      {"Score|80|1|Name|90|2|tail|5", {{"Score", 80, 1}, {"Name", 90, 2}}},
      {"x|wide|z", {{"x", 0, 0}}},
  };
  for (const SpecCase& c : cases) {
    const std::vector<ReportColumn> got = ParseColumnSpec(c.spec);
    ASSERT_EQ(got.size(), c.want.size()) << c.spec;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].title, c.want[i].title) << c.spec;
      EXPECT_EQ(got[i].width, c.want[i].width) << c.spec;
      EXPECT_EQ(got[i].format, c.want[i].format) << c.spec;
    }
  }
}

TEST(ColumnSpec, StopsAtTheThousandTwentyFourthPart) {
  std::string spec;
  for (int i = 0; i < 400; ++i) spec += "c" + std::to_string(i) + "|10|0|";
  // 400 triples make 1200 parts, over the limit. 1024 / 3 is 341 with one part left over, so the
  // last column is c340.
  const std::vector<ReportColumn> got = ParseColumnSpec(spec);
  // 1024 parts hold 341 whole triples; the rest of the text is not read.
  ASSERT_EQ(got.size(), 341u);
  EXPECT_EQ(got.back().title, "c340");
}

TEST(ReportList, FindsColumnsByTitleAndRowsByData) {
  ReportList list;
  list.SetColumnSpec("NAME|100|0|Level|60|0|");
  list.RebuildColumns();
  EXPECT_EQ(list.FindColumnByTitle("Name"), 0);
  EXPECT_EQ(list.FindColumnByTitle("LEVEL"), 1);
  EXPECT_EQ(list.FindColumnByTitle("Nam"), -1);

  list.InsertRow(0, "a", -1);
  list.InsertRow(99, "b", -1);  // beyond the end: appended
  list.InsertRow(0, "c", -1);
  // The second insert at 0 pushed the others down, so the rows are now c, a, b with data 30, 10,
  // 20.
  list.SetItemData(0, 30);
  list.SetItemData(1, 10);
  list.SetItemData(2, 20);
  EXPECT_EQ(list.ItemText(2, 0), "b");
  EXPECT_EQ(list.FindItemByData(10), 1);
  EXPECT_EQ(list.FindItemByData(20), 2);
  EXPECT_EQ(list.FindItemByData(40), -1);
  EXPECT_FALSE(list.SetItemText(0, 2, "no such column"));
  // Row data must move with its row: once a is gone, b and its 20 are at index 1.
  EXPECT_TRUE(list.DeleteRow(1));
  EXPECT_EQ(list.FindItemByData(20), 1);

  // Rebuilding the columns keeps the rows.
  list.RebuildColumns();
  EXPECT_EQ(list.RowCount(), 2);
}

TEST(ReportList, FixedColumnFlagsRefuseIndexesOutsideTheirRange) {
  ReportList list;
  list.SetFixedColumn(1023, true);
  list.SetFixedColumn(1024, true);
  list.SetFixedColumn(-1, true);
  EXPECT_TRUE(list.IsFixedColumn(1023));
  EXPECT_FALSE(list.IsFixedColumn(0));
  EXPECT_FALSE(list.IsFixedColumn(1024));
  EXPECT_FALSE(list.IsFixedColumn(-1));
}

}  // namespace
