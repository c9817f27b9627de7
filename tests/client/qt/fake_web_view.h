#pragma once
// A browser for the web views' tests: a plain widget that asks its owner
// about every navigation, as the real one does, and records what happened.
// FakeWebViews installs the maker while it lives.

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/qt/web_view.h"

class FakeWebView : public platform::WebView {
 public:
  explicit FakeWebView(QWidget* parent) : widget_(new QWidget(parent)) {}
  ~FakeWebView() override { delete widget_.data(); }

  QWidget* Widget() override { return widget_; }
  void SetEvents(platform::WebViewEvents* events) override { events_ = events; }
  void Navigate(std::string_view url, std::string_view headers, std::string_view postData) override {
    requested.emplace_back(url);
    lastHeaders = headers;
    lastPost = postData;
    if (!OwnerCancels(url)) loaded.emplace_back(url);
  }
  void ClickLinksByText(std::string_view text) override { clicked.emplace_back(text); }

  // A navigation the page starts (a click, a redirect): true when the owner
  // cancels it.
  bool OwnerCancels(std::string_view url) { return events_ != nullptr && events_->OnBeforeNavigate2(url); }
  platform::WebViewEvents* events() const { return events_; }

  std::vector<std::string> requested;  // through Navigate
  std::vector<std::string> loaded;     // of those, the ones not cancelled
  std::vector<std::string> clicked;
  std::string lastHeaders;
  std::string lastPost;

 private:
  QPointer<QWidget> widget_;
  platform::WebViewEvents* events_ = nullptr;
};

class FakeWebViews {
 public:
  FakeWebViews() {
    platform::InstallWebViewMaker([this](QWidget* parent) {
      auto view = std::make_unique<FakeWebView>(parent);
      made.push_back(view.get());
      return view;
    });
  }
  ~FakeWebViews() { platform::InstallWebViewMaker(nullptr); }
  std::vector<FakeWebView*> made;  // not owned
};
