#pragma once
// What the program needs of the desktop it runs on: the user's browser, the
// clipboard, the Ctrl key and HTTP GETs. The application installs one at
// start-up (the Qt one); tests install fakes. Without one, links stay closed,
// the clipboard is left alone and downloads fail.

#include <string_view>

#include "platform/http_get.h"

namespace platform {

class Desktop {
 public:
  virtual ~Desktop() = default;
  // Opens the address in the user's browser with the address as its one
  // argument, never through a shell. Only a valid http or https address with
  // a host is opened; false when it is refused or no browser started.
  virtual bool OpenUrl(std::string_view url) = 0;
  // Replaces the clipboard's text (GBK); false when the clipboard could not
  // be opened, which leaves it unchanged.
  virtual bool SetClipboardText(std::string_view gbkText) = 0;
  virtual bool IsControlKeyDown() const = 0;
  // From any thread; it blocks the caller (the UI thread keeps painting).
  virtual HttpResponse HttpGet(std::string_view url, const HttpGetLimits& limits,
                               const HttpCancelFlag* cancel = nullptr) = 0;
};

// Not owned; null uninstalls. Install before other threads read it.
void InstallDesktop(Desktop* desktop);
Desktop* GetDesktop();

}  // namespace platform
