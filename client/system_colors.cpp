/*
 * Holds one colour scheme for the whole process and answers colour lookups from it. A lookup reads
 * the scheme in force at that moment, so a colour fetched before SetColorScheme keeps its old
 * value.
 */
#include "client/system_colors.h"

namespace {

ColorScheme& CurrentScheme() {
  // Built on first use, so even a lookup during static initialisation finds the classic scheme.
  static ColorScheme scheme = ClassicColorScheme();
  return scheme;
}

}  // namespace

// Values are 0x00BBGGRR: the highlight 0x800000 is a dark blue, not a red.
ColorScheme ClassicColorScheme() {
  return {
      .btnFace = 0xC0C0C0,
      .btnShadow = 0x808080,
      .btnHighlight = 0xFFFFFF,
      .light3d = 0xDFDFDF,
      .menu = 0xC0C0C0,
      .menuText = 0x000000,
      .highlight = 0x800000,
      .highlightText = 0xFFFFFF,
      .grayText = 0x808080,
  };
}

ColorScheme FlatColorScheme() {
  return {
      .btnFace = 0xD8E9EC,
      .btnShadow = 0x99A8AC,
      .btnHighlight = 0xFFFFFF,
      .light3d = 0xF1EFE2,
      .menu = 0xFFFFFF,
      .menuText = 0x000000,
      .highlight = 0xC56A31,
      .highlightText = 0xFFFFFF,
      .grayText = 0xA0ACAC,
  };
}

void SetColorScheme(const ColorScheme& scheme) { CurrentScheme() = scheme; }

ColorRef GetSysColor(SysColor which) {
  const ColorScheme& s = CurrentScheme();
  switch (which) {
    case SysColor::kBtnFace: return s.btnFace;
    case SysColor::kBtnShadow: return s.btnShadow;
    case SysColor::kBtnHighlight: return s.btnHighlight;
    case SysColor::k3dLight: return s.light3d;
    case SysColor::kMenu: return s.menu;
    case SysColor::kMenuText: return s.menuText;
    case SysColor::kHighlight: return s.highlight;
    case SysColor::kHighlightText: return s.highlightText;
    case SysColor::kGrayText: return s.grayText;
  }
  return 0;
}

ColorRef LightenColor(ColorRef color, double factor) {
  // The negated range test also catches NaN, which fails both comparisons.
  if (!(factor > 0.0 && factor <= 1.0)) return color;
  // Channel 128 with factor 0.5 gives 191.5, cut to 191.
  auto lighten = [factor](int c) { return static_cast<int>(c + factor * (255 - c)); };
  return MakeColorRef(lighten(RedOf(color)), lighten(GreenOf(color)), lighten(BlueOf(color)));
}
