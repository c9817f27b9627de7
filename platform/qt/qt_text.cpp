/*
 * Converts between GBK and QString by way of UTF-8 in both directions.
 */
#include "platform/qt/qt_text.h"

#include "platform/text.h"

namespace platform {

QString ToQString(std::string_view gbk) { return QString::fromStdString(GbkToUtf8(gbk)); }

std::string FromQString(const QString& text) { return Utf8ToGbk(text.toStdString()); }

}  // namespace platform
