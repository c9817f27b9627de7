/*
 * Owns one browser, receives its events and answers each announced navigation from the filter
 * switch and the domain list.
 */
#include "client/qt/fix_html_view.h"

#include "client/domain_list.h"
#include "client/web_url.h"

FixHtmlView::~FixHtmlView() {
  if (view_) view_->SetEvents(nullptr);
}

void FixHtmlView::AttachWebView(std::unique_ptr<platform::WebView> view) {
  // The outgoing browser loses its receiver first, so its destruction cannot call back here.
  if (view_) view_->SetEvents(nullptr);
  view_ = std::move(view);
  if (view_) view_->SetEvents(this);
}

void FixHtmlView::NavigateWithPost(std::string_view url, std::string_view headers, std::string_view postData) {
  if (view_) view_->Navigate(url, headers, postData);
}

// With the filter off the list file is not read at all.
bool FixHtmlView::OnBeforeNavigate2(std::string_view url) { return filterOn_ && !IsUrlAllowed(url); }

bool FixHtmlView::IsUrlAllowed(std::string_view url) { return IsUrlAllowedByList(url, LoadDomainList()); }

std::vector<std::string> FixHtmlView::LoadDomainList() {
  if (domainListFile_.empty()) return {};
  return ::LoadDomainList(domainListFile_, domainListKey_);
}
