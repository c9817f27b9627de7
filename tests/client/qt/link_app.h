#pragma once
// The application of the web views' tests: user 500 at table 6, chair 2,
// started by the lobby unless it runs standalone.

#include "client/client_startup_services.h"
#include "client/game_client_app.h"

class LinkApp : public GameClientApp {
 public:
  explicit LinkApp(bool standalone = false) : GameClientApp("hook", 21327, 4, 0) {
    if (standalone) SetStandalone();
    class NoBoxes : public ClientStartupServices {
     public:
      bool AskYesNo(const std::string&) override { return false; }
      void ShowError(const std::string&) override {}
    } boxes;
    ParseCommandLine("8|host|2|3|4|500|6|2|0", boxes);
  }
};
