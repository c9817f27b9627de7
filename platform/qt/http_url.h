#pragma once
// http and https addresses read with Qt's URL parser, so that a check sees
// the host the browser goes to.

#include <optional>
#include <string>
#include <string_view>

#include <QUrl>

namespace platform {

// A valid http or https URL (strictly parsed, GBK text) with a host;
// nothing for anything else.
std::optional<QUrl> ParseHttpUrl(std::string_view url);

// Its host in lower-case ASCII (an IDN in its "xn--" form).
std::optional<std::string> HttpUrlHost(std::string_view url);

}  // namespace platform
