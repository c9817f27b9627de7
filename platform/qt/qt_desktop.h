#pragma once
// The desktop on Qt: the user's browser through QDesktopServices, the
// system clipboard, the keyboard's Ctrl state and libcurl's GETs. Made on the
// GUI thread once the QApplication exists.

#include <optional>
#include <string_view>

#include <QUrl>

#include "platform/desktop.h"

namespace platform {

// The address as the browser gets it: a valid http or https URL with a host
// and no user part; nothing for anything else.
std::optional<QUrl> BrowserUrl(std::string_view url);

class QtDesktop : public Desktop {
 public:
  bool OpenUrl(std::string_view url) override;
  bool SetClipboardText(std::string_view gbkText) override;
  bool IsControlKeyDown() const override;
  HttpResponse HttpGet(std::string_view url, const HttpGetLimits& limits,
                       const HttpCancelFlag* cancel = nullptr) override;
};

}  // namespace platform
