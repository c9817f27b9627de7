/*
 * Holds the one process-wide maker.
 */
#include "platform/qt/web_view.h"

namespace platform {
namespace {

WebViewMaker& Maker() {
  static WebViewMaker maker;
  return maker;
}

}  // namespace

void InstallWebViewMaker(WebViewMaker maker) { Maker() = std::move(maker); }

// Calling an empty std::function would throw, hence the test first.
std::unique_ptr<WebView> MakeWebView(QWidget* parent) { return Maker() ? Maker()(parent) : nullptr; }

}  // namespace platform
