#pragma once
// The desktop's real HTTP without the rest of the desktop, installed while it
// lives: for tests that fetch from a loopback server.

#include "platform/desktop.h"

class HttpOnlyDesktop : public platform::Desktop {
 public:
  HttpOnlyDesktop() { platform::InstallDesktop(this); }
  ~HttpOnlyDesktop() override { platform::InstallDesktop(nullptr); }
  bool OpenUrl(std::string_view) override { return false; }
  bool SetClipboardText(std::string_view) override { return false; }
  bool IsControlKeyDown() const override { return false; }
  platform::HttpResponse HttpGet(std::string_view url, const platform::HttpGetLimits& limits,
                                 const platform::HttpCancelFlag* cancel) override {
    return platform::HttpGetHere(url, limits, cancel);
  }
};
