#include "shell/qt/score_board_view.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "client/qt/column_list_ctrl.h"
#include "platform/qt/ui_thread_loop.h"
#include "shell/hook_game_app.h"
#include "tests/platform/qt/offscreen_app.h"

namespace {

TEST(ScoreBoardView, TheScoreTabGoesBackToTheAdvertOnceTheCursorHasLeftAndTheTimerStops) {
  qt_test::OffscreenApp();
  platform::UiThreadLoop loop;
  HookGameApp app(true);
  ScoreBoardView view(app);
  view.resize(240, 147);
  view.show();
  EXPECT_EQ(view.Tabs().Selected(), 0);
  EXPECT_FALSE(view.List().isVisible());
  EXPECT_FALSE(view.IsTabTimerRunning());

  view.SelectTab(1, ScoreBoardView::kTabTimerMove);
  EXPECT_TRUE(view.List().isVisible()) << "the list shows with its tab, not at the next paint";
  EXPECT_TRUE(view.IsTabTimerRunning());
  view.OnTabTimer(true);
  EXPECT_EQ(view.Tabs().Selected(), 1) << "the cursor is still over the pane";
  EXPECT_TRUE(view.IsTabTimerRunning());
  view.OnTabTimer(false);
  EXPECT_EQ(view.Tabs().Selected(), 0);
  EXPECT_FALSE(view.List().isVisible());
  EXPECT_FALSE(view.IsTabTimerRunning()) << "nothing is left to watch";
}

}  // namespace
