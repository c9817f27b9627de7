/*
 * Joins query text to addresses and decides which hosts may be opened or given the lobby's sign.
 * Both host checks rely on HttpUrlHost and refuse an address for which it yields no host.
 * AppendUrlQuery adds its query as it stands, so values must be encoded beforehand, as SignQuery
 * does for the sign.
 */
#include "client/web_url.h"

#include "platform/qt/http_url.h"
#include "platform/text.h"

using platform::HttpUrlHost;

std::string AppendUrlQuery(std::string_view url, std::string_view query) {
  std::string joined(url);
  if (query.empty()) return joined;
  joined += joined.find('?') == std::string::npos ? '?' : '&';
  joined += query;
  return joined;
}

bool IsUrlAllowedByList(std::string_view url, const std::vector<std::string>& domains) {
  const std::optional<std::string> host = HttpUrlHost(url);
  if (!host) return false;
  for (const std::string& domain : domains) {
    if (domain.empty()) continue;
    if (*host == domain) return true;
    // The size test keeps the index in range. For host a.example.com and domain example.com it is
    // 13 - 11 - 1 = 1, the dot; badexample.com has a 'd' there and fails.
    if (host->size() > domain.size() && host->ends_with(domain) && (*host)[host->size() - domain.size() - 1] == '.') {
      return true;
    }
  }
  return false;
}

std::string PercentEncode(std::string_view text) {
  std::string encoded;
  // Read as unsigned, so that byte 0xB0 becomes %B0 and not a sign-extended number.
  for (unsigned char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      encoded += char(c);
    } else {
      encoded += platform::Format("%%%02X", c);
    }
  }
  return encoded;
}

bool IsPlatformSiteUrl(std::string_view url, std::string_view siteAddress) {
  const std::optional<std::string> host = HttpUrlHost(url);
  // The host is tested first because two missing hosts would compare equal.
  return host && host == HttpUrlHost(siteAddress);
}

std::string SignQuery(int32_t userId, std::string_view sign) {
  return platform::Format("uid=%d&sign=%s", userId, PercentEncode(sign).c_str());
}
