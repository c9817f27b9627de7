#pragma once
// The browser of the score board's advert page: a SchemeHtmlCtrl that also
// records whether the current page failed to load or has loaded. Both flags
// only ever go from false to true here.

#include <string_view>

#include "client/qt/scheme_html_ctrl.h"

class AdvertHtmlCtrl : public SchemeHtmlCtrl {
 public:
  using SchemeHtmlCtrl::SchemeHtmlCtrl;

  bool OnBeforeNavigate2(std::string_view url) override;
  void OnDocumentComplete(std::string_view url) override;
  // The browser shows its error page; the navigation is not cancelled.
  void OnNavigateError(std::string_view url, int statusCode) override;

  bool IsNavigationFailed() const { return navigationFailed_; }
  bool IsPageLoaded() const { return pageLoaded_; }

 private:
  bool navigationFailed_ = false;
  bool pageLoaded_ = false;
};
