/*
 * Offers an address first to the platform-link check, which posts a WebLink back to this control
 * for HandleMessage to run later, and passes it to FixHtmlView only when that declines.
 */
#include "client/qt/scheme_html_ctrl.h"

#include <memory>

#include "client/qt/web_link.h"

bool SchemeHtmlCtrl::PostPlatformLink(std::string_view url) {
  return WebLink::PostToOwner(std::make_unique<WebLink>(url, *this));
}

bool SchemeHtmlCtrl::OnBeforeNavigate2(std::string_view url) {
  return PostPlatformLink(url) || FixHtmlView::OnBeforeNavigate2(url);
}

void SchemeHtmlCtrl::ClickLinkByText(std::string_view text) {
  if (platform::WebView* view = GetWebView()) view->ClickLinksByText(text);
}

intptr_t SchemeHtmlCtrl::HandleMessage(platform::Message& message) {
  if (message.code != UM_WEB_LINK) return 0;
  // The message keeps ownership of the link; a payload of another type is ignored.
  if (auto* link = dynamic_cast<WebLink*>(message.payload.get())) link->Run();
  return 0;
}
