#include "engine/script/script_blocks.h"

TypedValue SplitScriptBlocks(std::string_view text, size_t& position) {
  if (position >= text.size()) return TypedValue();
  size_t start = text.find("脚本开始", position);
  if (start == std::string_view::npos) return TypedValue();
  // The end is looked for after the start: an earlier stray end word would
  // otherwise give a block that ends before it begins.
  size_t end = text.find("脚本结束", start);
  if (end == std::string_view::npos) return TypedValue();
  size_t semicolon = text.find(';', end);
  if (semicolon == std::string_view::npos) return TypedValue();
  position = semicolon + 1;
  return TypedValue::FromText(text.substr(start, semicolon + 1 - start));
}

void StripScriptComments(std::string& block) {
  // One pass: the text before a comment never ends in '/', so removing a
  // comment cannot join two slashes into a new one. A comment starts only
  // outside quoted text ("http://..." is text); quotes pair up as the language
  // reads them. Neither '/' nor '"' is ever a GBK trail byte.
  std::string out;
  out.reserve(block.size());
  bool quoted = false;
  size_t at = 0;
  while (at < block.size()) {
    const char c = block[at];
    if (c == '"') quoted = !quoted;
    if (quoted || c != '/' || at + 1 >= block.size() || block[at + 1] != '/') {
      out.push_back(c);
      ++at;
      continue;
    }
    size_t lineEnd = block.find('\n', at + 2);
    if (lineEnd == std::string::npos) break;
    at = lineEnd + 1;
  }
  block = std::move(out);
}
