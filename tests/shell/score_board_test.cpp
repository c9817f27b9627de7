/*
 * Checks the score board's score table and tab strip without a window. The list tests fill a
 * ReportList through ScoreBoardList and compare its titles and cells as text, one row per chair.
 * Rebuild comes first and sets names, totals and round count from a table state; AddRound,
 * SetPlayer and Reset then change that same list, so each expectation depends on the calls before
 * it. The tab test needs only widths, a selection and points.
 */
#include "shell/score_board.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Titles(const ReportList& list) {
  std::vector<std::string> titles;
  for (const ReportColumn& c : list.Columns()) titles.push_back(c.title);
  return titles;
}

std::vector<std::string> Row(const ReportList& list, int row) {
  std::vector<std::string> cells;
  for (size_t c = 0; c < list.Columns().size(); ++c) cells.push_back(list.ItemText(row, static_cast<int>(c)));
  return cells;
}

TEST(ScoreBoardList, RowsStayWithTheirChairsThroughEntryRoundsAndASecondEntry) {
  LocalTableStateRecord state{};
  state.Table.RoundNo = 3;
  state.Table.StatusFlags = 1;  // round 3 still runs
  state.MoneyTotals[1] = 10;
  state.MoneyTotals[2] = -5;
  ReportList list;
  ScoreBoardList board(list);
  board.Rebuild(state, {"", "矿工甲", "矿工乙"});  // chair 0 empty
  // A round still running is not counted: RoundNo 3 with StatusFlags 1 gives 2, so the first
  // result added becomes round 3. With the flag at 0, RoundNo 4 counts as 4.
  EXPECT_EQ(board.RoundCount(), 2);
  EXPECT_EQ(Titles(board.List()), (std::vector<std::string>{"用户名", "总积分"}));
  ASSERT_EQ(board.List().RowCount(), 3);
  EXPECT_EQ(Row(board.List(), 1), (std::vector<std::string>{"矿工甲", " 10"}));

  RoundResultRecord result{};
  result.Money[0] = 99;  // an empty chair's word is not shown
  result.Money[1] = 7;
  result.Money[2] = -7;
  board.AddRound(result);
  result.Money[1] = -1;
  result.Money[2] = 1;
  board.AddRound(result);
  // The newest round goes in right after the two fixed columns, pushing older ones right. Totals
  // add up and are padded to three characters: 10 + 7 - 1 gives " 16", while round cells stay
  // unpadded.
  EXPECT_EQ(Titles(board.List()), (std::vector<std::string>{"用户名", "总积分", "  第4局", "  第3局"}));
  EXPECT_EQ(Row(board.List(), 0), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(Row(board.List(), 1), (std::vector<std::string>{"矿工甲", " 16", "-1", "7"}));
  EXPECT_EQ(Row(board.List(), 2), (std::vector<std::string>{"矿工乙", "-11", "1", "-7"}));

  board.SetPlayer(0, "矿工丙");
  board.SetPlayer(2, "");
  // A chair outside the table is ignored and adds no row.
  board.SetPlayer(5, "越界");
  EXPECT_EQ(board.List().ItemText(0, 0), "矿工丙");
  EXPECT_EQ(board.List().ItemText(2, 0), "");
  EXPECT_EQ(board.List().RowCount(), 3);

  // A second entry: the two fixed columns once, the state's totals again.
  state.Table.StatusFlags = 0;
  state.Table.RoundNo = 4;
  board.Rebuild(state, {"矿工丙", "矿工甲", ""});
  EXPECT_EQ(board.RoundCount(), 4);
  EXPECT_EQ(Titles(board.List()), (std::vector<std::string>{"用户名", "总积分"}));
  EXPECT_EQ(board.List().ItemText(1, 1), " 10");
}

TEST(ScoreBoardList, ALeaveStartsANewTallyAndANewcomerStartsAtZero) {
  LocalTableStateRecord state{};
  state.MoneyTotals[0] = 30;
  state.MoneyTotals[1] = 40;  // chair 1 is empty: this is nobody's
  state.MoneyTotals[2] = -30;
  ReportList list;
  ScoreBoardList board(list);
  board.Rebuild(state, {"矿工甲", "", "矿工乙"});
  RoundResultRecord result{};
  result.Money[0] = 5;
  result.Money[2] = -5;
  board.AddRound(result);
  board.SetPlayer(1, "后来者");
  // The newcomer gets neither the 40 left in the state nor a blank: the round column already there
  // reads 0 for him.
  EXPECT_EQ(Row(board.List(), 1), (std::vector<std::string>{"后来者", "  0", "0"}));
  EXPECT_EQ(board.List().ItemText(0, 1), " 35");

  // Chair 2 leaves and a newcomer takes the chair: nobody keeps the old tally.
  board.Reset();
  // Reset drops the round columns, the count and the totals but keeps the names, as chair 0 shows
  // below.
  board.SetPlayer(2, "");
  board.SetPlayer(2, "新人");
  EXPECT_EQ(board.RoundCount(), 0);
  EXPECT_EQ(Titles(board.List()), (std::vector<std::string>{"用户名", "总积分"}));
  EXPECT_EQ(Row(board.List(), 0), (std::vector<std::string>{"矿工甲", "  0"}));
  EXPECT_EQ(Row(board.List(), 2), (std::vector<std::string>{"新人", "  0"}));
  board.AddRound(result);
  EXPECT_EQ(Titles(board.List()).back(), "  第1局");
  EXPECT_EQ(Row(board.List(), 2), (std::vector<std::string>{"新人", " -5", "-5"}));
}

TEST(ScoreBoardTabs, HitTestByPoint) {
  // Tab 0 spans x 12-62 on top, tab 1 74-124; the slopes are 12 wide.
  struct Case {
    int selected, x, y, tab;
  };
  // Where the tabs overlap, the selected one wins: x 70 at y 20 gives 0 or 1 by selection. A miss
  // returns the selected tab, and only a strip without tabs gives -1.
  const Case cases[] = {
      {0, 30, 10, 0},  {0, 70, 20, 0},  // on tab 0's right slope, which is drawn over tab 1
      {0, 73, 20, 1},  {0, 100, 2, 1},  {0, 128, 20, 0},  // past tab 1's cut right side: no hit
      {0, 200, 5, 0},  {0, 30, 30, 0},  // below the strip
      {1, 70, 20, 1},  {1, 128, 20, 1}, {1, 5, 5, 1},     {1, 20, 5, 0},
  };
  for (const Case& c : cases) {
    ScoreBoardTabs tabs({50, 50});
    tabs.Select(c.selected);
    EXPECT_EQ(tabs.HitTest({c.x, c.y}), c.tab) << c.selected << " at " << c.x << "," << c.y;
  }
  EXPECT_EQ(ScoreBoardTabs({}).HitTest({5, 5}), -1);
  ScoreBoardTabs tabs({50, 50});
  // Select reports a change: false for the tab already selected and for an index past the end.
  EXPECT_FALSE(tabs.Select(0));
  EXPECT_FALSE(tabs.Select(2));
  EXPECT_TRUE(tabs.Select(1));
  const auto t = tabs.Trapezoid(1);
  // The bottom corners lie one slope outside the top edge: 74 - 12 = 62 and 124 + 12 = 136.
  EXPECT_EQ(t[0].x, 62);
  EXPECT_EQ(t[3].x, 136);
}

}  // namespace
