#pragma once
// Cursors for Qt widgets: the Windows system cursor names the program uses,
// and the pictures of cursors decoded from ".cur" and ".ani" files.

#include <string_view>

#include <QCursor>

#include "platform/cursor_file.h"

namespace platform {

// The shape of a system cursor name ("IDC_ARROW", "IDC_HAND", ...); the
// arrow for a name it does not know.
Qt::CursorShape SystemCursorShape(std::string_view name);

// One picture of a cursor with its hot spot; the arrow for a picture without
// pixels. AnimatedCursor plays the steps of an animated one.
QCursor ToQCursor(const CursorImage& image);

}  // namespace platform
