#pragma once
// App hooks that record message boxes and process ends instead of showing or
// ending anything.

#include <string>
#include <vector>

#include "engine/base/app_hooks.h"

class RecordingAppHooks : public EngineAppHooks {
 public:
  RecordingAppHooks() { InstallEngineAppHooks(this); }
  ~RecordingAppHooks() override { InstallEngineAppHooks(nullptr); }

  bool IsMainWindowVisible() override { return visible; }
  void ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon) override {
    boxes.push_back(caption + "|" + text);
    icons.push_back(icon);
  }
  void ExitProcess(int code) override { exits.push_back(code); }

  bool visible = false;
  std::vector<std::string> boxes;
  std::vector<MessageBoxIcon> icons;
  std::vector<int> exits;
};
