#pragma once
// COLORREF values (0x00BBGGRR) as Qt colours.

#include <QColor>

#include "client/system_colors.h"

inline QColor ToQColor(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
inline QColor SysQColor(SysColor which) { return ToQColor(GetSysColor(which)); }
