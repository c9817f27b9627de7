#pragma once
// What the wait dialog takes from a skin.ini: its background bitmap
// ("BitmapResource"/"CommDlgBK", relative to the skin.ini's folder) and the
// wait bar's two colours ("CommColors"/"WaitBarfg", "WaitBarbg").

#include <optional>
#include <string>
#include <string_view>

#include "client/text_helpers.h"
#include "platform/path.h"

struct WaitDialogSkin {
  static constexpr ColorRef kDefaultBarPeak = 0x1A462E;
  static constexpr ColorRef kDefaultBarBackground = 0x429473;

  std::optional<platform::NativePath> background;  // none: the button-face colour
  ColorRef barPeak = kDefaultBarPeak;
  ColorRef barBackground = kDefaultBarBackground;
};

// A skin.ini that is missing or empty gives the defaults.
WaitDialogSkin LoadWaitDialogSkin(std::string_view skinIniPath);
