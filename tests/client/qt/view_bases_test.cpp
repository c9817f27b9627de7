/*
 * Tests the two base views of the game pane. The first test sets cursor, background and size on a
 * view and reads them back. The second attaches a recorder to a table pane and checks who hears of
 * each table event, and in what order.
 */
#include "client/qt/game_form_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/qt/table_pane_view.h"
#include "platform/qt/ui_thread_loop.h"
#include "tests/client/qt/qt_test_support.h"

namespace {

TEST(ViewBasesTest, TheGamePaneBaseFollowsItsCursorStateAndRealSizeChanges) {
  TestApp();
  GameTableViewBase view;
  EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
  view.SetCursorState(2);
  EXPECT_EQ(view.cursor().shape(), Qt::SizeAllCursor);
  view.SetCursorState(1);
  EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
  // State 7 has no cursor of its own here, so the hand from state 1 stays.
  view.SetCursorState(7);
  EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(view.BackgroundColor(), 0u);

  QPixmap picture(10, 10);
  picture.fill(Qt::red);
  view.SetBackground(picture);
  view.resize(120, 80);
  view.show();
  // The 10 x 10 picture must come back at the view's size, not its own.
  EXPECT_EQ(view.StretchedBackground().size(), QSize(120, 80));
  view.ShowView(false);
  EXPECT_FALSE(view.isVisible());
  // Hiding the view must not lose the width from the last resize.
  EXPECT_EQ(view.ViewWidth(), 120);
}

// Plays both the game and the score board and writes to one list, so the order between the two can
// be checked; separate lists would lose it.
class Recorder : public TablePaneGame, public TablePaneScoreBoard {
 public:
  void OnPlayerSatDown(const PlayerRecord& r) override { calls.push_back("scene sat " + std::to_string(r.UserId)); }
  void OnUserLeft(const PlayerRecord& r) override { calls.push_back("scene left " + std::to_string(r.UserId)); }
  void OnTableInfo() override { calls.push_back("scene info"); }
  void AddPlayerRow(const PlayerRecord& r) override { calls.push_back("board add " + std::to_string(r.UserId)); }
  void RebuildRows(const PlayerRecord& r) override { calls.push_back("board rebuild " + std::to_string(r.UserId)); }
  void RefreshRows() override { calls.push_back("board refresh"); }
  std::vector<std::string> calls;
};

TEST(ViewBasesTest, TheGamePaneTellsTheSceneThenTheScoreBoard) {
  TestApp();
  platform::UiThreadLoop loop;
  TablePaneView pane;
  PlayerRecord record;
  record.UserId = 42;
  // Without a game or a board nothing is told.
  pane.OnPlayerSatDown(record);
  Recorder recorder;
  pane.SetScoreBoard(&recorder);
  // Only the board is attached yet, so this gives a single "board refresh". Each receiver may be
  // missing on its own.
  pane.OnTableInfo();
  pane.SetGame(&recorder);
  pane.OnPlayerSatDown(record);
  pane.OnUserLeft(record);
  pane.OnTableInfo();
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"board refresh", "scene sat 42", "board add 42", "scene left 42",
                                                      "board rebuild 42", "scene info", "board refresh"}));
}

}  // namespace
