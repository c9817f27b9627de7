#pragma once
// Cursors for Qt widgets: the Windows system cursor names the program uses,
// and cursor pictures decoded from ".cur" and ".ani" files.

#include <string_view>

#include <QCursor>

#include "platform/cursor_file.h"

namespace platform {

// The shape of a system cursor name ("IDC_ARROW", "IDC_HAND", ...); the
// arrow for a name it does not know.
Qt::CursorShape SystemCursorShape(std::string_view name);

// The picture of the cursor's first step with its hot spot; an animated
// cursor stays on that picture. The arrow when there is no picture.
QCursor ToQCursor(const CursorPicture& picture);

}  // namespace platform
