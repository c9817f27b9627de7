/*
 * Recognises a link's scheme by its prefix and opens old- and new-window links in two steps:
 * PostToOwner queues the link to its view, and Run later turns it into an http address and opens
 * it.
 */
#include "client/qt/web_link.h"

#include "client/game_client_app.h"
#include "client/qt/scheme_html_ctrl.h"
#include "platform/messaging.h"
#include "platform/text.h"

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && platform::GbkEqualsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

bool WebLink::IsOldWindowLink() const { return StartsWithNoCase(url_, "lqfold:"); }
bool WebLink::IsNewWindowLink() const { return StartsWithNoCase(url_, "lqfnew:"); }
bool WebLink::IsBlank() const { return platform::GbkEqualsNoCase(url_, "about:blank"); }
bool WebLink::IsHttp() const { return StartsWithNoCase(url_, "http:"); }
bool WebLink::IsAppLink() const { return StartsWithNoCase(url_, "lqfapp:"); }

bool WebLink::PostToOwner(std::unique_ptr<WebLink> link) {
  if (!link->IsOldWindowLink() && !link->IsNewWindowLink()) return false;
  // The handle is taken first because the call below moves the link away, and the order in which
  // arguments are evaluated is not fixed.
  const platform::TargetHandle owner = link->owner_.handle();
  platform::PostMessage(owner, UM_WEB_LINK, 0, 0, std::move(link));
  return true;
}

// Links of other kinds open nothing here, yet the result is still true.
bool WebLink::Run() {
  const std::string http = ToHttpUrl();
  GameClientApp& app = owner_.App();
  const bool sign = !app.IsStandalone();
  if (IsNewWindowLink()) {
    app.OpenUrl(http, sign);
  } else if (IsOldWindowLink()) {
    owner_.NavigateWithPost(app.AddSignToUrl(http, sign));
  }
  return true;
}

std::string WebLink::ToHttpUrl() const {
  const size_t colon = url_.find(':');
  // The colon is kept with the rest, so "lqfnew:abc" becomes "http:abc".
  return colon == std::string::npos ? "http" : "http" + url_.substr(colon);
}
