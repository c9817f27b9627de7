// The advert page on the real browser, against pages of a loopback server:
// the control alone, and in the score board as the program makes it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <fstream>
#include <functional>

#include "client/domain_list.h"
#include "platform/path.h"
#include "platform/text.h"
#include "platform/qt/ui_thread_loop.h"
#include "platform/qt/web/engine_web_view.h"
#include "platform/qt/web/web_engine_start.h"
#include "shell/advert_html_ctrl.h"
#include "shell/hook_game_app.h"
#include "shell/qt/score_board_view.h"
#include "tests/client/qt/link_app.h"
#include "tests/platform/fake_desktop.h"
#include "tests/platform/loopback_http_server.h"
#include "tests/platform/qt/offscreen_app.h"
#include "tests/platform/scratch_dir.h"
#include "tests/shell/advert_folders.h"

namespace {

constexpr SharedKey kListKey = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3};
constexpr int kWaitMs = 10000;

const char kAdvertPage[] =
    "<html><body>"
    "<a href=\"lqfnew://www.site.example/rank?n=1\">刷新排名</a> "
    "<a href=\"lqfnew://www.site.example/rank?n=2\">刷新排名</a> "
    "<a href=\"lqfnew://ads.example/other\">刷新</a> "
    "<a href=\"http://localhost:PORT/outside.htm\">外面</a> "
    "<a href=\"lqfnew://www.site.example/vip\">会员</a>"
    "</body></html>";

// One browser for the test program, on its one application (the engine
// cannot start again once an application has gone), prepared as the program
// prepares it.
class BrowserSuite : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::PrepareWebEngine();
    qt_test::OffscreenApp();
    platform::InstallEngineWebViews();
  }
  static void TearDownTestSuite() { platform::InstallWebViewMaker(nullptr); }

  // Runs Qt (and with it the program's queue) until `done`; false after 10 s.
  static bool RunUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > kWaitMs) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }

  // The widget as drawn, for a person to look at; the first paint may follow
  // the load by a moment.
  static QImage Shot(QWidget& widget, const char* name) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QImage shot = widget.grab().toImage();
    if (const QByteArray folder = qgetenv("HG_TEST_OUTPUT"); !folder.isEmpty()) {
      QDir().mkpath(QString::fromUtf8(folder));
      shot.save(QString::fromUtf8(folder) + u'/' + QString::fromUtf8(name));
    }
    return shot;
  }

  platform::UiThreadLoop uiLoop;
  FakeDesktop desktop;
  LoopbackHttpServer server;
};

class WebBrowserTest : public BrowserSuite {
 protected:
  WebBrowserTest() : programDir(platform::NativePath(scratch.path())) {
    std::ofstream(scratch.path() + "hook.ini") << "[CLIENT]\r\nSiteAddress=http://www.site.example/\r\n";
    std::ofstream(scratch.path() + "domain.dat", std::ios::binary) << EncipherDomainList({"127.0.0.1"}, kListKey);
    std::string page = kAdvertPage;
    page.replace(page.find("PORT"), 4, std::to_string(server.Port()));
    server.Serve("/advert.htm", {.body = platform::GbkToUtf8(page)});
    auto* placeholder = new QLabel(&form);
    placeholder->setObjectName("135");
    placeholder->setGeometry(0, 0, 400, 300);
    form.resize(400, 300);
    form.show();
    EXPECT_TRUE(advert.CreateFromStatic(135, &form));
    advert.SetDomainListFile(scratch.path() + "domain.dat");
    advert.SetDomainListKey(kListKey);
    advert.SetUrlFilter(true);
  }

  platform_test::ScratchDir scratch;
  platform::ScopedProgramDir programDir;
  LinkApp app;
  QWidget form;
  AdvertHtmlCtrl advert{app};
};

TEST_F(WebBrowserTest, LinksOfTheAdvertPage) {
  advert.NavigateWithPost(server.Url("/advert.htm"));
  ASSERT_TRUE(RunUntil([&] { return advert.IsPageLoaded(); }));
  Shot(form, "advert_page.png");

  // Both links of that text are clicked, and each reaches the owner.
  advert.ClickLinkByText("刷新排名");
  ASSERT_TRUE(RunUntil([&] { return desktop.opened.size() == 2; }));
  std::vector<std::string> opened = desktop.opened;
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(opened, (std::vector<std::string>{"http://www.site.example/rank?n=1&uid=500&sign=",
                                              "http://www.site.example/rank?n=2&uid=500&sign="}));

  // A host the list does not hold is never asked; the veto is no error.
  advert.ClickLinkByText("外面");
  advert.ClickLinkByText("会员");
  ASSERT_TRUE(RunUntil([&] { return desktop.opened.size() == 3; }));
  EXPECT_EQ(desktop.opened.back(), "http://www.site.example/vip?uid=500&sign=");
  const std::vector<std::string> asked = server.Requests();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "/outside.htm"), 0);
  EXPECT_FALSE(advert.IsNavigationFailed());
}

TEST_F(WebBrowserTest, AMissingPageFailsAndNeverCountsAsLoaded) {
  advert.NavigateWithPost(server.Url("/missing.htm"));
  ASSERT_TRUE(RunUntil([&] { return advert.IsNavigationFailed(); }));
  EXPECT_FALSE(advert.IsPageLoaded());
}

// The score board as the program makes it: the lobby's list under the game
// ini's key lets the server's page in, and tab 0 shows it.
TEST_F(BrowserSuite, TheScoreBoardShowsTheAdvertPageOfItsListedHost) {
  AdvertFolders folders({"127.0.0.1"});
  server.Serve("/zq.htm", {.body = platform::GbkToUtf8("<html><body style=\"background:#20a040;color:#fff\">"
                                                       "<h3>本周排行</h3><p>第一名 矿工甲</p></body></html>")});
  HookGameApp app(true);
  ScoreBoardView view(app);
  view.resize(240, 200);
  view.show();
  view.OnAdvertNavigate(server.Url("/zq.htm"));
  ASSERT_TRUE(RunUntil([&] { return view.Advert().IsPageLoaded(); }));
  const QImage shot = Shot(view, "score_board_advert.png");
  // The page's own background below the tab strip, the strip's colour above.
  EXPECT_EQ(shot.pixelColor(200, 190), QColor(0x20, 0xa0, 0x40));
  EXPECT_EQ(shot.pixelColor(200, 5), QColor(0x54, 0x5c, 0x7f));
}

}  // namespace
