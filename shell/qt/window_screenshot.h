#pragma once
// The chat's screenshots show the main window only, never the rest of the
// user's desktop.

#include <optional>

#include "client/screenshot.h"

class QWidget;

// The window as drawn now: 32 bits per pixel, rows from the bottom up.
std::optional<ScreenBits> WindowScreenBits(QWidget& window);
