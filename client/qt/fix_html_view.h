#pragma once
// A web view with navigation (optionally POST) and a domain filter: with the
// filter on, a page may go only to hosts of the enciphered domain list.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/key_setting.h"
#include "platform/qt/web_view.h"

class FixHtmlView : public platform::WebViewEvents {
 public:
  FixHtmlView() = default;
  ~FixHtmlView() override;
  FixHtmlView(const FixHtmlView&) = delete;
  FixHtmlView& operator=(const FixHtmlView&) = delete;

  // The browser this view drives; its events come here.
  void AttachWebView(std::unique_ptr<platform::WebView> view);
  platform::WebView* GetWebView() const { return view_.get(); }

  // Nothing without a browser.
  void NavigateWithPost(std::string_view url, std::string_view headers = {}, std::string_view postData = {});
  void SetUrlFilter(bool on) { filterOn_ = on; }
  // A program path.
  void SetDomainListFile(std::string path) { domainListFile_ = std::move(path); }
  // Without a key the list reads as empty.
  void SetDomainListKey(std::optional<SharedKey> key) { domainListKey_ = key; }

  // True cancels: with the filter on, every address the list does not allow.
  bool OnBeforeNavigate2(std::string_view url) override;
  void OnDocumentComplete(std::string_view) override {}
  void OnNavigateError(std::string_view, int) override {}

  // Read from the file at every check.
  virtual bool IsUrlAllowed(std::string_view url);
  virtual std::vector<std::string> LoadDomainList();

 private:
  std::unique_ptr<platform::WebView> view_;
  bool filterOn_ = false;
  std::string domainListFile_;
  std::optional<SharedKey> domainListKey_;
};
