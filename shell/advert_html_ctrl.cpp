/*
 * Turns browser events into two one-way flags. A cancelled or failed navigation marks failure, and
 * a finished page counts as loaded only if it is neither empty nor blank and no failure came
 * before.
 */
#include "shell/advert_html_ctrl.h"

#include "platform/text.h"

bool AdvertHtmlCtrl::OnBeforeNavigate2(std::string_view url) {
  if (PostPlatformLink(url)) return true;
  // The page a browser shows for a cancelled navigation.
  if (platform::ToLowerAsciiGbk(url).find("navcancl.") != std::string::npos) navigationFailed_ = true;
  return FixHtmlView::OnBeforeNavigate2(url);
}

void AdvertHtmlCtrl::OnDocumentComplete(std::string_view url) {
  if (!url.empty() && platform::ToLowerAsciiGbk(url).find("about:blank") == std::string::npos && !navigationFailed_) {
    pageLoaded_ = true;
  }
}

void AdvertHtmlCtrl::OnNavigateError(std::string_view, int) { navigationFailed_ = true; }
