// The engine's debug chat commands.

#include "engine/host/game_base.h"
#include "engine/host/game_host_window.h"
#include "engine/host/game_table_host.h"

// Compares the whole text, case and spaces included, so a command with a trailing blank returns 0
// like ordinary chat. A known command returns 1 even when it had nothing to act on, such as
// "/endgame" without a host.
int GameBase::OnDebugCommand(const std::string& text) {
  if (text == "/showsystem") {
    ShowStatistics();
  } else if (text == "/logon") {
    logging_ = true;
  } else if (text == "/logoff") {
    logging_ = false;
  } else if (text == "/showfps") {
    // Takes effect at the next Draw, which reads the flag.
    showFrameTime_ = true;
  } else if (text == "/hidefps") {
    showFrameTime_ = false;
  } else if (text == "/invalidate need") {
    SetFullRedraw(0);
  } else if (text == "/invalidate fullscreen") {
    SetFullRedraw(1);
  } else if (text == "/show invalidatearea") {
    showDirty_ = true;
  } else if (text == "/hide invalidatearea") {
    showDirty_ = false;
  } else if (text == "/endgame") {
    if (host_ != nullptr) host_->Window().QuitMainWindow();
  } else if (text == "/showgameset") {
    ShowGameSettings();
  } else if (text == "/quillfern") {
    OnDeveloperCommand();
  } else {
    return 0;
  }
  return 1;
}
