#pragma once
// The boxes of the start-up, before the main window exists.

#include "client/client_startup_services.h"

class StartupBoxes : public ClientStartupServices {
 public:
  // The question names the switch that plays without the lobby.
  bool AskYesNo(const std::string& text) override;
  void ShowError(const std::string& text) override;
};
