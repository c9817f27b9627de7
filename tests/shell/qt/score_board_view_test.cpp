/*
 * Drives the score board pane offscreen: the switch between the advert tab and the score tab, the
 * return by timer, the tabs' painting and the filter on the advert's addresses. The tests set up
 * the application, the UI loop and the game app before the view, then size it to 240 x 147 and
 * show it. The tab timer's handler is called directly, with a flag for whether the cursor is over
 * the pane, so nothing waits on a clock.
 */
#include "shell/qt/score_board_view.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "client/qt/column_list_ctrl.h"
#include "platform/qt/ui_thread_loop.h"
#include "shell/advert_html_ctrl.h"
#include "shell/hook_game_app.h"
#include "tests/client/qt/fake_web_view.h"
#include "tests/platform/qt/offscreen_app.h"
#include "tests/shell/advert_folders.h"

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

TEST(ScoreBoardView, TheTabsAreFilledAndOutlinedInBlack) {
  qt_test::OffscreenApp();
  platform::UiThreadLoop loop;
  HookGameApp app(true);
  ScoreBoardView view(app);
  view.resize(240, 147);
  view.show();
  const QImage shot = view.grab().toImage();
  const QRgb fills[] = {qRgb(0x66, 0x70, 0x9B), qRgb(0x54, 0x64, 0x89)};  // selected, other
  for (int tab : {0, 1}) {
    const auto corners = view.Tabs().Trapezoid(tab);
    // Corners 1 and 2 are the ends of the top edge; halfway between them the sample stays off the
    // slanted sides. Row 0 is the outline and row 2 the fill.
    const int middle = (corners[1].x + corners[2].x) / 2;
    EXPECT_EQ(shot.pixel(middle, 0) | 0xFF000000, qRgb(0, 0, 0)) << "tab " << tab << "'s top edge";
    EXPECT_EQ(shot.pixel(middle, 2) | 0xFF000000, fills[tab]) << "tab " << tab << " under its edge";
  }
}

TEST(ScoreBoardView, TheAdvertPageShowsUnderTabZeroAndGoesOnlyToTheLobbysListedDomains) {
  qt_test::OffscreenApp();
  platform::UiThreadLoop loop;
  // The domain list and the fake views have to be in place before the view is built, so that its
  // page is a fake one that records what it is asked for.
  AdvertFolders folders({"ads.example"});
  FakeWebViews views;
  HookGameApp app(true);
  ScoreBoardView view(app);
  view.resize(240, 147);
  view.show();
  ASSERT_EQ(views.made.size(), 1u);
  FakeWebView& page = *views.made[0];
  EXPECT_TRUE(page.Widget()->isVisible());
  view.SelectTab(1, ScoreBoardView::kTabTimerClick);
  EXPECT_FALSE(page.Widget()->isVisible());

  // The filter reads the lobby's list with the game ini's key.
  view.OnAdvertNavigate("http://ads.example/window/zq.htm");
  view.OnAdvertNavigate("http://elsewhere.example/zq.htm");
  // This host begins with the listed domain but ends in another, so a filter that compares only
  // the beginning would let it through. Three requests and one load are expected.
  view.OnAdvertNavigate("http://ads.example.elsewhere.example/zq.htm");
  EXPECT_EQ(page.requested.size(), 3u);
  EXPECT_EQ(page.loaded, std::vector<std::string>{"http://ads.example/window/zq.htm"});
  EXPECT_FALSE(view.Advert().IsNavigationFailed());
}

}  // namespace
