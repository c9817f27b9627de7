#pragma once
// The game's skin manager: the platform's, and two more figures of the
// current skin's dialog bar.

#include "client/qt/skin_manager.h"

class HookGameSkinManager : public SkinManager {
 public:
  using SkinManager::SkinManager;

  // "DLGBAR"/"BTNTopOffset" of the current skin.ini, 0 when absent.
  int GetDlgBarButtonTopOffset() const { return ReadInt("DLGBAR", "BTNTopOffset", 0); }
  // "DLGBAR"/"BTNInterval", 4 when absent.
  int GetDlgBarButtonInterval() const { return ReadInt("DLGBAR", "BTNInterval", 4); }
};
