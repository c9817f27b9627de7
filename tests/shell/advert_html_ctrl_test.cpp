/*
 * Feeds an advert browser control the events of a page load and checks the two flags it keeps,
 * loaded and failed. An error or the cancelled page sets failed, and a document that completes
 * afterwards no longer counts as loaded. The result of OnBeforeNavigate2 tells links that the
 * owner takes over from pages the browser goes on to open.
 */
#include "shell/advert_html_ctrl.h"

#include <gtest/gtest.h>

#include "client/game_client_app.h"
#include "platform/thread_queue.h"

namespace {

class AdvertApp : public GameClientApp {
 public:
  AdvertApp() : GameClientApp("hook", 21327, 4, 0) {}
};

// The browser's events in the order a page load gives them.
class AdvertHtmlCtrlTest : public testing::Test {
 protected:
  platform::ThreadQueue queue;
  AdvertApp app;
  AdvertHtmlCtrl advert{app};
};

TEST_F(AdvertHtmlCtrlTest, AGoodPageCountsAsLoaded) {
  EXPECT_FALSE(advert.OnBeforeNavigate2("http://ads.example/advert/window/8/zq.htm"));
  advert.OnDocumentComplete("http://ads.example/advert/window/8/zq.htm");
  EXPECT_TRUE(advert.IsPageLoaded());
  EXPECT_FALSE(advert.IsNavigationFailed());
}

TEST_F(AdvertHtmlCtrlTest, AnErrorIsNeverLoadedEvenWhenItsDocumentCompletes) {
  advert.OnNavigateError("http://ads.example/missing.htm", 404);
  advert.OnDocumentComplete("http://ads.example/missing.htm");
  EXPECT_TRUE(advert.IsNavigationFailed());
  EXPECT_FALSE(advert.IsPageLoaded());
}

TEST_F(AdvertHtmlCtrlTest, BlankPagesAndTheCancelledPageDoNotLoad) {
  advert.OnDocumentComplete("about:blank");
  // Neither upper case nor a fragment after the address stops it from counting as blank.
  advert.OnDocumentComplete("ABOUT:BLANK#x");
  advert.OnDocumentComplete("");
  EXPECT_FALSE(advert.IsPageLoaded());
  EXPECT_FALSE(advert.IsNavigationFailed());
  advert.OnBeforeNavigate2("res://ieframe.dll/NAVCANCL.htm");
  EXPECT_TRUE(advert.IsNavigationFailed());
  advert.OnDocumentComplete("http://ads.example/");
  EXPECT_FALSE(advert.IsPageLoaded());
}

TEST_F(AdvertHtmlCtrlTest, APlatformLinkGoesToTheOwnerAndLeavesTheFlags) {
  // The scheme decides first: this address ends in navcancl.htm, yet failed stays unset.
  EXPECT_TRUE(advert.OnBeforeNavigate2("lqfnew://www.site.example/navcancl.htm"));
  EXPECT_TRUE(advert.OnBeforeNavigate2("lqfold://ads.example/x"));
  EXPECT_FALSE(advert.IsNavigationFailed());
  EXPECT_FALSE(advert.IsPageLoaded());
}

}  // namespace
