/*
 * Builds a fixed 12-pixel sans font, which menus use unchanged.
 */
#include "client/qt/gui_fonts.h"

QFont DefaultGuiFont() {
  QFont font(QStringLiteral("WenQuanYi Zen Hei"));
  font.setPixelSize(12);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

QFont MenuFont() { return DefaultGuiFont(); }
