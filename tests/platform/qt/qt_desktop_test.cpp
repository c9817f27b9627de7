/*
 * Exercises the Qt desktop services: opening web addresses, setting the clipboard and fetching
 * over HTTP. Opened addresses are diverted to a recording object and HTTP goes to a loopback
 * server, so neither a browser nor an outside network is needed. The fetch test also counts the
 * ticks of a Qt timer to prove that the blocking call keeps Qt's events going.
 */
#include "platform/qt/qt_desktop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QTimer>

#include <vector>

#include "platform/qt/ui_thread_loop.h"
#include "tests/platform/loopback_http_server.h"
#include "tests/platform/qt/offscreen_app.h"

namespace {

// Takes the browser's place: QDesktopServices hands it what it would open.
class BrowserStandIn : public QObject {
  Q_OBJECT

 public:
  std::vector<QUrl> opened;

 public slots:
  void Open(const QUrl& url) { opened.push_back(url); }
};

class QtDesktopTest : public qt_test::OffscreenAppTest {
 protected:
  platform::QtDesktop desktop;
};

TEST_F(QtDesktopTest, OnlyHttpAddressesWithAHostReachTheBrowser) {
  BrowserStandIn browser;
  // Schemes that must be refused get a handler too, so an address let through by mistake is
  // counted here instead of reaching the system.
  QDesktopServices::setUrlHandler("http", &browser, "Open");
  QDesktopServices::setUrlHandler("https", &browser, "Open");
  QDesktopServices::setUrlHandler("file", &browser, "Open");
  QDesktopServices::setUrlHandler("javascript", &browser, "Open");
  const struct {
    const char* url;
    bool opened;
  } cases[] = {
      {"http://a.cn/x?y=1", true},
      {"HTTPS://A.cn:8080/p#f", true},
      {"http://a.cn/中文", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"http://", false},
      {"http:///path", false},
      {"http://user:pw@a.cn/", false},
      {"www.a.cn", false},
      {"/usr/bin/xterm", false},
      {"http://a b.cn/", false},
      {"", false},
  };
  for (const auto& c : cases) {
    browser.opened.clear();
    EXPECT_EQ(desktop.OpenUrl(c.url), c.opened) << c.url;
    EXPECT_EQ(browser.opened.size(), c.opened ? 1u : 0u) << c.url;
  }
  browser.opened.clear();
  desktop.OpenUrl("HTTPS://A.cn:8080/p#f");
  ASSERT_EQ(browser.opened.size(), 1u);
  // QUrl lower-cases the host; the port survives.
  EXPECT_EQ(browser.opened[0].host(), u"a.cn");
  EXPECT_EQ(browser.opened[0].port(), 8080);
  // URL handlers are process-wide, and this receiver ends with the test.
  for (const char* scheme : {"http", "https", "file", "javascript"}) QDesktopServices::unsetUrlHandler(scheme);
}

TEST_F(QtDesktopTest, ClipboardTextIsGbkOnTheProgramsSide) {
  ASSERT_TRUE(desktop.SetClipboardText("金块 gold"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), u"金块 gold");
}

TEST_F(QtDesktopTest, GetsOnTheUiThreadArriveWhileQtKeepsRunning) {
  platform::UiThreadLoop uiLoop;
  LoopbackHttpServer server;
  // The delay leaves room for about 30 ticks of the 10 ms timer below; the test asks only for more
  // than 5, which tolerates a slow machine.
  server.Serve("/notify.txt", {.body = "<notify>hello", .delayMs = 300});
  int ticks = 0;
  QTimer painter;
  QObject::connect(&painter, &QTimer::timeout, [&] { ++ticks; });
  painter.start(10);
  const platform::HttpResponse response = desktop.HttpGet(server.Url("/notify.txt"), {});
  EXPECT_TRUE(response.ok());
  EXPECT_EQ(response.body, "<notify>hello");
  EXPECT_GT(ticks, 5);  // Qt's own timers ran during the wait
}

}  // namespace

#include "qt_desktop_test.moc"
