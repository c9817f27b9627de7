#pragma once
// A small skin made in code for the window tests: a skin.ini with a frame,
// caption, caption buttons, button and scroll bar pictures whose cells have
// colours the tests can look for.

#include <string>

#include <QColor>

namespace skin_test {

// Each state cell of the button picture has its own fill.
QColor ButtonFill(int state);
QColor BorderColor();
QColor TrackColor();

// Writes the skin into `nativeFolder` (with a trailing '/'), tinted by `hue`
// (0-359); returns the skin.ini's program path.
std::string WriteTestSkin(const std::string& nativeFolder, const std::string& name, int hue);

// The program form of a native path: '/' become '\'.
std::string ProgramPathOf(std::string native);

}  // namespace skin_test
