#pragma once
// A link of the platform's own schemes met by a web view: "lqfold:" opens the
// address in the same view, "lqfnew:" in the user's browser, both with the
// lobby's sign where the site is the platform's; "lqfapp:" is recognised and
// left alone. The view posts such links to itself and runs them later.

#include <memory>
#include <string>
#include <string_view>

#include "platform/message.h"

class SchemeHtmlCtrl;

constexpr uint32_t UM_WEB_LINK = 0x85B9;  // payload: the WebLink

class WebLink : public platform::MessagePayload {
 public:
  WebLink(std::string_view url, SchemeHtmlCtrl& owner) : url_(url), owner_(owner) {}

  bool IsOldWindowLink() const;
  bool IsNewWindowLink() const;
  bool IsBlank() const;
  bool IsHttp() const;
  bool IsAppLink() const;

  // Old- and new-window links go to the owner as UM_WEB_LINK (true: the owner
  // runs them later); any other link is freed (false).
  static bool PostToOwner(std::unique_ptr<WebLink> link);
  // Opens the link's http form: in the user's browser (new window) or in the
  // owner view (old window), signed unless the application runs standalone.
  bool Run();
  // The URL from its first ":" on with "http" in front; "http" without ":".
  std::string ToHttpUrl() const;

  const std::string& url() const { return url_; }

 private:
  std::string url_;
  SchemeHtmlCtrl& owner_;
};
