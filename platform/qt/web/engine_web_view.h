#pragma once
// The web view on Qt WebEngine: a QWebEngineView whose page asks the owner
// about every navigation, reports each finished load, and clicks links by
// their text with a script.

#include <QPointer>
#include <QUrl>
#include <QWebEngineView>

#include "platform/qt/web_view.h"

namespace platform {

constexpr const char* kWebLinkSchemes[] = {"lqfold", "lqfnew", "lqfapp"};

class EngineWebView : public WebView {
 public:
  explicit EngineWebView(QWidget* parent);
  ~EngineWebView() override;

  QWidget* Widget() override { return view_; }
  void SetEvents(WebViewEvents* events) override;
  void Navigate(std::string_view url, std::string_view headers, std::string_view postData) override;
  void ClickLinksByText(std::string_view text) override;

 private:
  QPointer<QWebEngineView> view_;
};

// Makes every web view an EngineWebView; after the QApplication exists, with
// the schemes registered before it (RegisterWebLinkSchemes).
void InstallEngineWebViews();

}  // namespace platform
