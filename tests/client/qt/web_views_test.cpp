/*
 * Tests the browser control that replaces a form's placeholder and decides where its links may go.
 * A fake view records loads, a fake desktop records pages opened outside, and LinkApp supplies the
 * user's data. Ordinary addresses are judged at once by the domain filter. Platform links are
 * cancelled at once and run later from the thread queue, so those tests must run the queue before
 * looking at the results.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include <filesystem>
#include <fstream>

#include "client/domain_list.h"
#include "client/qt/scheme_html_ctrl.h"
#include "client/qt/web_link.h"
#include "platform/path.h"
#include "platform/thread_queue.h"
#include "tests/client/qt/fake_web_view.h"
#include "tests/client/qt/link_app.h"
#include "tests/client/qt/qt_test_support.h"
#include "tests/platform/fake_desktop.h"
#include "tests/platform/scratch_dir.h"

namespace {

// The list is enciphered with this key and the control must be given the same one to read it.
constexpr SharedKey kListKey = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};

// A control over a placeholder of a form, in a program folder whose game ini
// names the platform site, with a domain list.
class WebViewsTest : public testing::Test {
 protected:
  WebViewsTest() : programDir(platform::NativePath(scratch.path())) {
    std::ofstream(scratch.path() + "hook.ini") << "[CLIENT]\r\nSiteAddress=http://www.site.example/\r\n";
    std::ofstream(scratch.path() + "domain.dat", std::ios::binary)
        << EncipherDomainList({"ads.example", "site.example"}, kListKey);
    placeholder = new QLabel(&form);
    // The control finds its placeholder by the number as object name, so 135 here must match the
    // id passed to CreateFromStatic.
    placeholder->setObjectName("135");
    placeholder->setGeometry(3, 27, 200, 120);
  }
  // Puts the control on the form and gives it the list file and key. Returns the view just made,
  // or null if no placeholder was found, so callers assert on it before use.
  FakeWebView* Create(SchemeHtmlCtrl& ctrl) {
    if (!ctrl.CreateFromStatic(135, &form)) return nullptr;
    ctrl.SetDomainListFile(scratch.path() + "domain.dat");
    ctrl.SetDomainListKey(kListKey);
    return views.made.back();
  }

  QApplication& qt = TestApp();
  platform_test::ScratchDir scratch;
  platform::ScopedProgramDir programDir;
  platform::ThreadQueue queue;
  FakeDesktop desktop;
  FakeWebViews views;
  QWidget form;
  QLabel* placeholder;
  LinkApp app;
};

TEST_F(WebViewsTest, TheBrowserTakesThePlaceholdersPlace) {
  SchemeHtmlCtrl ctrl(app);
  // No widget is named "136", so creation fails.
  EXPECT_FALSE(ctrl.CreateFromStatic(136, &form));
  FakeWebView* view = Create(ctrl);
  ASSERT_NE(view, nullptr);
  const QList<QWidget*> named = form.findChildren<QWidget*>("135");
  // Exactly one widget may carry the name afterwards, and it must be the browser: the label no
  // longer answers to it.
  ASSERT_EQ(named.size(), 1);
  EXPECT_EQ(named[0], view->Widget());
  EXPECT_EQ(view->Widget()->geometry(), QRect(3, 27, 200, 120));
  EXPECT_TRUE(view->Widget()->isVisibleTo(&form));
  EXPECT_EQ(view->events(), &ctrl);
}

TEST_F(WebViewsTest, WithTheFilterOnOnlyListedHostsLoad) {
  SchemeHtmlCtrl ctrl(app);
  FakeWebView* view = Create(ctrl);
  ASSERT_NE(view, nullptr);
  // The filter is still off, so this unlisted host loads.
  ctrl.NavigateWithPost("http://evil.example/");
  ctrl.SetUrlFilter(true);
  for (const char* url : {"http://evil.example/again", "http://www.ads.example/a.htm", "https://ads.example/s",
                          "javascript:alert(1)", "http://evil.example?.ads.example"}) {
    ctrl.NavigateWithPost(url);
  }
  EXPECT_EQ(view->loaded, (std::vector<std::string>{"http://evil.example/", "http://www.ads.example/a.htm",
                                                     "https://ads.example/s"}));
  ctrl.NavigateWithPost("http://ads.example/form", "Content-Type: text/plain\r\n", "a=1");
  EXPECT_EQ(view->lastPost, "a=1");
  EXPECT_EQ(view->lastHeaders, "Content-Type: text/plain\r\n");

  // Without a key, or with the list gone, the filter refuses everything.
  ctrl.SetDomainListKey(std::nullopt);
  EXPECT_TRUE(view->OwnerCancels("http://ads.example/"));
  ctrl.SetDomainListKey(kListKey);
  EXPECT_FALSE(view->OwnerCancels("http://ads.example/"));
  // The key is unchanged and the same address passed a moment ago, so the filter must look at the
  // file on each check and not rely on an earlier reading.
  std::filesystem::remove(scratch.path() + "domain.dat");
  EXPECT_TRUE(view->OwnerCancels("http://ads.example/"));
}

TEST_F(WebViewsTest, PlatformLinksAreCancelledAndRunLaterSignedOnlyForTheSite) {
  SchemeHtmlCtrl ctrl(app);
  FakeWebView* view = Create(ctrl);
  ASSERT_NE(view, nullptr);
  ctrl.SetUrlFilter(true);
  EXPECT_TRUE(view->OwnerCancels("lqfold://www.site.example/rank.asp?t=1"));
  EXPECT_TRUE(view->OwnerCancels("LQFNEW://ads.example/win"));
  EXPECT_TRUE(view->OwnerCancels("lqfnew://www.site.example/vip"));
  EXPECT_TRUE(view->OwnerCancels("lqfold://evil.example/steal"));
  // All four links were cancelled, yet nothing has run: the work waits in the queue.
  EXPECT_TRUE(view->requested.empty());
  EXPECT_TRUE(desktop.opened.empty());
  queue.RunUntilIdle();
  // Old-window links return to the same view. The site's link already has a query, so its data is
  // joined with "&"; the other host gets its address unchanged, without uid or sign.
  EXPECT_EQ(view->requested, (std::vector<std::string>{"http://www.site.example/rank.asp?t=1&uid=500&sign=",
                                                        "http://evil.example/steal"}));
  // The same view's filter still judges where an old-window link goes.
  EXPECT_EQ(view->loaded, std::vector<std::string>{"http://www.site.example/rank.asp?t=1&uid=500&sign="});
  // New-window links go to the desktop instead. The vip address has no query, so its data starts
  // with "?".
  EXPECT_EQ(desktop.opened,
            (std::vector<std::string>{"http://ads.example/win", "http://www.site.example/vip?uid=500&sign="}));

  // An application link is no platform link: the filter decides, nothing runs.
  EXPECT_TRUE(view->OwnerCancels("lqfapp:start"));
  ctrl.SetUrlFilter(false);
  EXPECT_FALSE(view->OwnerCancels("lqfapp:start"));
  queue.RunUntilIdle();
  EXPECT_EQ(desktop.opened.size(), 2u);
}

TEST_F(WebViewsTest, StandaloneLinksOpenUnsignedAndALinkDiesWithItsControl) {
  LinkApp standalone(true);
  SchemeHtmlCtrl ctrl(standalone);
  FakeWebView* view = Create(ctrl);
  ASSERT_NE(view, nullptr);
  // The host is the platform site, but a standalone app adds no uid or sign.
  EXPECT_TRUE(view->OwnerCancels("lqfnew://www.site.example/vip"));
  queue.RunUntilIdle();
  EXPECT_EQ(desktop.opened, std::vector<std::string>{"http://www.site.example/vip"});

  {
    // This control needs no browser to accept a link. It is destroyed while the link is still
    // queued, so running the queue must not open the page, and the count stays at 1.
    SchemeHtmlCtrl gone(app);
    EXPECT_TRUE(gone.OnBeforeNavigate2("lqfnew://www.site.example/later"));
  }
  queue.RunUntilIdle();
  EXPECT_EQ(desktop.opened.size(), 1u);
}

TEST_F(WebViewsTest, LinksAreClickedByTheirText) {
  SchemeHtmlCtrl ctrl(app);
  ctrl.ClickLinkByText("刷新排名");  // no browser yet: nothing
  FakeWebView* view = Create(ctrl);
  ASSERT_NE(view, nullptr);
  ctrl.ClickLinkByText("刷新排名");
  EXPECT_EQ(view->clicked, std::vector<std::string>{"刷新排名"});
}

TEST(WebLink, SchemesAndTheirHttpForm) {
  platform::ThreadQueue queue;
  LinkApp app;
  SchemeHtmlCtrl owner(app);
  // Schemes match in any letter case, and about:blank must match as a whole, so "about:blankx" is
  // not blank. The http form swaps everything before the first colon for "http" and keeps the rest
  // as written: "lqfapp:run" gives "http:run", and "nocolon", having no colon, gives just "http".
  // https does not count as http.
  const struct {
    const char* url;
    bool oldWindow, newWindow, blank, http, appLink;
    const char* httpForm;
  } cases[] = {
      {"lqfold://a.cn/x", true, false, false, false, false, "http://a.cn/x"},
      {"LqfNew://a.cn/x?y", false, true, false, false, false, "http://a.cn/x?y"},
      {"lqfapp:run", false, false, false, false, true, "http:run"},
      {"http://a.cn/", false, false, false, true, false, "http://a.cn/"},
      {"HTTP://a.cn/", false, false, false, true, false, "http://a.cn/"},
      {"https://a.cn/", false, false, false, false, false, "http://a.cn/"},
      {"about:blank", false, false, true, false, false, "http:blank"},
      {"ABOUT:BLANK", false, false, true, false, false, "http:BLANK"},
      {"about:blankx", false, false, false, false, false, "http:blankx"},
      {"nocolon", false, false, false, false, false, "http"},
  };
  for (const auto& c : cases) {
    const WebLink link(c.url, owner);
    EXPECT_EQ(link.IsOldWindowLink(), c.oldWindow) << c.url;
    EXPECT_EQ(link.IsNewWindowLink(), c.newWindow) << c.url;
    EXPECT_EQ(link.IsBlank(), c.blank) << c.url;
    EXPECT_EQ(link.IsHttp(), c.http) << c.url;
    EXPECT_EQ(link.IsAppLink(), c.appLink) << c.url;
    EXPECT_EQ(link.ToHttpUrl(), c.httpForm) << c.url;
  }
}

}  // namespace
