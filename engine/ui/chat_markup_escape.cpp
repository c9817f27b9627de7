/*
 * Escapes in a single pass that consumes both bytes of a GBK pair together.
 */
#include "engine/ui/chat_markup_escape.h"

#include "platform/text.h"

std::string EscapeChatMarkup(std::string_view gbk) {
  std::string out;
  // A first guess only: eight "#" reserve 10 bytes but become 16, and the string grows.
  out.reserve(gbk.size() + gbk.size() / 4);
  for (size_t i = 0; i < gbk.size(); ++i) {
    char c = gbk[i];
    if (platform::IsGbkLeadByte(c)) {
      if (i + 1 < gbk.size() && gbk[i + 1] != '\0') {
        out += c;
        out += gbk[++i];
      } else {
        out += '?';
      }
    } else if (c == '#' || c == '<' || c == '>') {
      out += '#';
      out += c;
    } else if (c != '\0') {
      out += c;
    }
  }
  return out;
}
