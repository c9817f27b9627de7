/*
 * Filters one GBK string for the chat's markup in a single pass that ends at the first zero byte.
 * Ordinary characters gather in a plain run, while a kept colour letter or emoticon code goes to
 * the output untouched, so the run before it must be escaped and written first to keep the order.
 * For "a#rb" the output is escaped "a", raw "#r", then escaped "b".
 */
#include "shell/chat/peer_chat_text.h"

#include <cctype>

#include "engine/ui/chat_markup_escape.h"
#include "platform/text.h"

namespace {

bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

bool IsColourLetter(char c) {
  switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'b': case 'g': case 'k': case 'r': case 'w': case 'y': return true;
    default: return false;
  }
}

// The length of the markup kept at `text` (which starts with "#"), 0 for none.
size_t KeptMarkupAt(std::string_view text) {
  if (text.size() >= 2 && IsColourLetter(text[1])) return 2;
  // Two double-byte characters hold none of the "=" that object tags need.
  if (text.size() >= 5 && IsEmoticonCode(text.substr(1, 4))) return 5;
  return 0;
}

}  // namespace

bool IsEmoticonCode(std::string_view code) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(code[i]); };
  return code.size() == 4 && platform::IsGbkLeadByte(b(0)) && IsTrailByte(b(1)) && platform::IsGbkLeadByte(b(2)) &&
         IsTrailByte(b(3));
}

std::string RestrictPeerChatText(std::string_view gbk) {
  std::string out;
  std::string plain;
  const auto flush = [&] {
    out += EscapeChatMarkup(plain);
    plain.clear();
  };
  for (size_t i = 0; i < gbk.size();) {
    const auto c = static_cast<unsigned char>(gbk[i]);
    if (c == '\0') break;
    if (platform::IsGbkLeadByte(c) && i + 1 < gbk.size()) {
      // The pair moves as one unit, so its second byte is not examined as a character of its own.
      plain.append(gbk.substr(i, 2));
      i += 2;
      continue;
    }
    if (c == '#') {
      if (const size_t kept = KeptMarkupAt(gbk.substr(i))) {
        flush();
        out.append(gbk.substr(i, kept));
        i += kept;
        continue;
      }
    }
    // A "#" that starts no kept markup lands here too and is escaped with its run.
    plain += c < 0x20 ? ' ' : static_cast<char>(c);
    ++i;
  }
  flush();
  return out;
}
