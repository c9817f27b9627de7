#pragma once
// An embedded browser as the web views use it: navigation with an optional
// POST body, a veto over every navigation, the end of each load, and clicks
// on the page's links by their text. The browser itself (platform/qt/web) is
// made through a maker the application installs; tests install a fake.

#include <functional>
#include <memory>
#include <string_view>

class QWidget;

namespace platform {

// What the browser tells its owner. Addresses are GBK text of the browser's
// encoded form.
class WebViewEvents {
 public:
  virtual ~WebViewEvents() = default;
  // Before each navigation of the page or one of its frames; true cancels it.
  virtual bool OnBeforeNavigate2(std::string_view url) = 0;
  virtual void OnDocumentComplete(std::string_view url) = 0;
  // A navigation that failed (not one the owner cancelled): the network's or
  // the server's error. The browser shows its error page.
  virtual void OnNavigateError(std::string_view url, int statusCode) = 0;
};

class WebView {
 public:
  virtual ~WebView() = default;
  virtual QWidget* Widget() = 0;
  // Not owned; null stops the events.
  virtual void SetEvents(WebViewEvents* events) = 0;
  // `headers`: "Name: value" lines ended by CR LF; a non-empty `postData`
  // makes it a POST.
  virtual void Navigate(std::string_view url, std::string_view headers, std::string_view postData) = 0;
  // Clicks every link of the current document whose shown text is exactly
  // `text` (GBK); nothing without a document.
  virtual void ClickLinksByText(std::string_view text) = 0;
};

using WebViewMaker = std::function<std::unique_ptr<WebView>(QWidget* parent)>;

// The application installs the browser's maker at start-up.
void InstallWebViewMaker(WebViewMaker maker);
// Null when no maker is installed.
std::unique_ptr<WebView> MakeWebView(QWidget* parent);

}  // namespace platform
