#pragma once
// Addresses of the web views: joining queries, the host a browser would go
// to, the domain filter's match and the lobby's sign added for the platform's
// own site only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The URL followed, when the query is not empty, by "?" (the URL has no "?"
// yet) or "&" and the query.
std::string AppendUrlQuery(std::string_view url, std::string_view query);

// The filter's rule: an http or https address whose host is a listed domain
// or lies below one (on label boundaries). `javascript:` and other schemes
// are never allowed; an empty list allows nothing.
bool IsUrlAllowedByList(std::string_view url, const std::vector<std::string>& domains);

// Bytes other than letters, digits and "-._~" as %XX.
std::string PercentEncode(std::string_view text);

// Whether the URL is an http or https address on the host of the platform
// site `siteAddress`: only those get the lobby's sign.
bool IsPlatformSiteUrl(std::string_view url, std::string_view siteAddress);
// "uid=<id>&sign=<sign>", the sign percent-encoded.
std::string SignQuery(int32_t userId, std::string_view sign);
