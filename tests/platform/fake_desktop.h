#pragma once
// A desktop for tests: it records what the program opened, copied and
// fetched, and answers GETs with a body the test sets. Installed while it
// lives.

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"

class FakeDesktop : public platform::Desktop {
 public:
  FakeDesktop() { platform::InstallDesktop(this); }
  ~FakeDesktop() override { platform::InstallDesktop(nullptr); }

  bool OpenUrl(std::string_view url) override {
    opened.emplace_back(url);
    return true;
  }
  bool SetClipboardText(std::string_view text) override {
    clipboard = text;
    return true;
  }
  bool IsControlKeyDown() const override { return control; }
  // Ok with `body` when it is set, else Failed.
  platform::HttpResponse HttpGet(std::string_view url, const platform::HttpGetLimits& limits,
                                 const platform::HttpCancelFlag*) override {
    std::lock_guard lock(mutex);
    fetched.emplace_back(url);
    lastLimits = limits;
    platform::HttpResponse response;
    if (body) {
      response.status = platform::HttpStatus::Ok;
      response.code = 200;
      response.body = *body;
    }
    return response;
  }

  std::mutex mutex;  // guards what HttpGet touches, for fetches from workers
  std::vector<std::string> opened;
  std::vector<std::string> fetched;
  platform::HttpGetLimits lastLimits;
  std::optional<std::string> body;
  std::string clipboard;
  bool control = false;
};
