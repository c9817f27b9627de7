/*
 * Decides from the bytes alone whether an address or a picture name taken from markup is
 * acceptable; nothing is decoded, rewritten or fetched. IsOpenableUrl takes off the scheme, cuts
 * the rest at the first "/", "?" or "#", gives the front to IsAuthority and tests the tail byte by
 * byte. IsSafeImageName stands apart and walks a name by GBK characters.
 */
#include "engine/ui/chat_markup_url.h"

#include <cstddef>

#include "platform/text.h"

namespace {

constexpr size_t kMaxUrlBytes = 2048;
constexpr size_t kMaxImageNameBytes = 64;

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  // Only the text is lowered, so `prefix` must be given in lower case.
  return text.size() >= prefix.size() && platform::ToLowerAscii(text.substr(0, prefix.size())) == prefix;
}

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool IsPathChar(char c) {
  // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where it
  // is unsigned they fail the second.
  if (c <= 0x20 || c >= 0x7F) return false;
  switch (c) {
    case '"': case '\'': case '<': case '>': case '\\': case '`': return false;
    default: return true;
  }
}

bool IsAuthority(std::string_view authority) {
  size_t colon = authority.find(':');
  std::string_view host = authority.substr(0, colon);
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  for (char c : host) {
    // This also refuses a user part: "a@b" fails here on the "@", and "a:1@b" fails below because
    // "1@b" is no port.
    if (!IsHostChar(c)) return false;
  }
  if (colon == std::string_view::npos) return true;
  std::string_view port = authority.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
  if (url.size() > kMaxUrlBytes) return false;
  std::string_view rest;
  if (StartsNoCase(url, "http://")) {
    rest = url.substr(7);
  } else if (StartsNoCase(url, "https://")) {
    rest = url.substr(8);
  } else {
    return false;
  }
  size_t end = rest.find_first_of("/?#");
  if (!IsAuthority(rest.substr(0, end))) return false;
  if (end == std::string_view::npos) return true;
  for (char c : rest.substr(end)) {
    if (!IsPathChar(c)) return false;
  }
  return true;
}

bool IsSafeImageName(std::string_view name) {
  if (name.empty() || name.size() > kMaxImageNameBytes || name.front() == '.') return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (platform::IsGbkLeadByte(c)) {
      // A lead byte with nothing behind it is half a character, so the name is refused.
      if (i + 1 >= name.size()) return false;
      ++i;  // a trail byte such as 0x5C is part of its character
      continue;
    }
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}
