#pragma once
// The skin engine as the client's plain code calls it: load a skin at
// start-up, change it when the user picks another, remove it at exit. The
// calls that take a window, and the bitmaps by name, are on the Qt side
// (client/skin/qt/skin_engine.h). All calls come from the UI thread.

#include <string>

class SkinLibrary {
 public:
  // The flag every caller passes with a skin.ini path.
  static constexpr int kApplyToAll = 1;

  virtual ~SkinLibrary() = default;
  // 1 when the skin.ini was read and applied, 0 when it could not be read
  // (the windows then keep their plain look).
  virtual int LoadSkin(const std::string& skinIniPath, int flags) = 0;
  virtual void RemoveSkin() = 0;
  // As LoadSkin, for a skin already running; the windows redraw in the new one.
  virtual void ChangeSkin(const std::string& skinIniPath, int flags) = 0;
};
