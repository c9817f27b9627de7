// The advert page on the real browser, against pages of a loopback server.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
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
#include "platform/qt/web/web_link_schemes.h"
#include "shell/advert_html_ctrl.h"
#include "tests/client/qt/link_app.h"
#include "tests/platform/fake_desktop.h"
#include "tests/platform/loopback_http_server.h"
#include "tests/platform/scratch_dir.h"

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

class WebBrowserTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::RegisterWebLinkSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    static int argc = 1;
    static char name[] = "web_browser_tests";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
    platform::InstallEngineWebViews();
  }
  static void TearDownTestSuite() {
    platform::InstallWebViewMaker(nullptr);
    delete app_;
    app_ = nullptr;
  }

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

  // The page as drawn, for a person to look at; the first paint may follow
  // the load by a moment.
  static void SaveShot(QWidget& widget) {
    const QByteArray folder = qgetenv("HG_TEST_OUTPUT");
    if (folder.isEmpty()) return;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QDir().mkpath(QString::fromUtf8(folder));
    widget.grab().save(QString::fromUtf8(folder) + QStringLiteral("/advert_page.png"));
  }

  static inline QApplication* app_ = nullptr;
  platform_test::ScratchDir scratch;
  platform::ScopedProgramDir programDir;
  platform::UiThreadLoop uiLoop;
  FakeDesktop desktop;
  LoopbackHttpServer server;
  LinkApp app;
  QWidget form;
  AdvertHtmlCtrl advert{app};
};

TEST_F(WebBrowserTest, LinksOfTheAdvertPage) {
  advert.NavigateWithPost(server.Url("/advert.htm"));
  ASSERT_TRUE(RunUntil([&] { return advert.IsPageLoaded(); }));
  SaveShot(form);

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

}  // namespace
