#pragma once
// The program's GBK text at the edge to Qt.

#include <QString>

#include <string>
#include <string_view>

namespace platform {

QString ToQString(std::string_view gbk);
// Characters GBK lacks become '?'.
std::string FromQString(const QString& text);

}  // namespace platform
