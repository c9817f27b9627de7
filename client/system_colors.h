#pragma once
// The desktop's colour scheme as the client's own drawing reads it. Two
// schemes are built in: the classic grey one, where menus share the 3-D face
// colour, and a flat one, where they do not; the classic one is in force
// until another is installed.

#include "client/text_helpers.h"

enum class SysColor {
  kBtnFace,  // also the 3-D face
  kBtnShadow,
  kBtnHighlight,
  k3dLight,
  kMenu,
  kMenuText,
  kHighlight,
  kHighlightText,
  kGrayText,
};

struct ColorScheme {
  ColorRef btnFace;
  ColorRef btnShadow;
  ColorRef btnHighlight;
  ColorRef light3d;
  ColorRef menu;
  ColorRef menuText;
  ColorRef highlight;
  ColorRef highlightText;
  ColorRef grayText;
};

ColorScheme ClassicColorScheme();
ColorScheme FlatColorScheme();

// Installs the scheme for the whole process (UI thread).
void SetColorScheme(const ColorScheme& scheme);
ColorRef GetSysColor(SysColor which);

// Each channel c becomes c + f x (255 - c), truncated, for 0 < f <= 1; any
// other factor leaves the colour as it is.
ColorRef LightenColor(ColorRef color, double factor);

// The parts of a COLORREF (0x00BBGGRR).
inline int RedOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
inline int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }
inline ColorRef MakeColorRef(int r, int g, int b) {
  return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
