#pragma once
// What the client's start-up asks of the window side: plain message boxes
// before the main window exists. The Qt application supplies them.

#include <string>

class ClientStartupServices {
 public:
  virtual ~ClientStartupServices() = default;
  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& text) = 0;
  // A stop box with OK.
  virtual void ShowError(const std::string& text) = 0;
};
