/*
 * Parses an address strictly as http or https, and takes the host from that same parse.
 */
#include "platform/qt/http_url.h"

#include "platform/qt/qt_text.h"
#include "platform/text.h"

namespace platform {

std::optional<QUrl> ParseHttpUrl(std::string_view url) {
  const QUrl parsed(ToQString(url), QUrl::StrictMode);
  const QString scheme = parsed.scheme();
  if (!parsed.isValid() || (scheme != u"http" && scheme != u"https") || parsed.host().isEmpty()) {
    return std::nullopt;
  }
  return parsed;
}

std::optional<std::string> HttpUrlHost(std::string_view url) {
  const std::optional<QUrl> parsed = ParseHttpUrl(url);
  if (!parsed) return std::nullopt;
  return ToLowerAscii(parsed->host(QUrl::FullyEncoded).toStdString());
}

}  // namespace platform
