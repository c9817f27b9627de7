#pragma once
// A web view control that hands the platform's own links (WebLink) to itself
// and runs them after the navigation check, and clicks the page's links by
// their text. UI thread; its messages come through the thread's queue.

#include <string_view>

#include "client/qt/html_ctrl.h"
#include "platform/message_target.h"

class GameClientApp;

class SchemeHtmlCtrl : public HtmlCtrl, public platform::MessageTarget {
 public:
  explicit SchemeHtmlCtrl(GameClientApp& app) : app_(app) {}

  // A platform link is cancelled here and run later; any other address goes
  // through the domain filter.
  bool OnBeforeNavigate2(std::string_view url) override;
  // Clicks every link of the page whose text is `text` exactly.
  virtual void ClickLinkByText(std::string_view text);

  intptr_t HandleMessage(platform::Message& message) override;
  GameClientApp& App() const { return app_; }

 protected:
  // True when the address was a platform link, now posted to this control.
  bool PostPlatformLink(std::string_view url);

 private:
  GameClientApp& app_;
};
