/*
 * Splits paths and small tag texts held as GBK bytes. The path functions first find where the file
 * name starts and then look for a dot from there on. Separators and dots are searched with
 * GBK-aware calls, while quotes and commas need only a byte search, because GBK trail bytes start
 * at 0x40, above both.
 */
#include "engine/base/text_helpers.h"

#include <algorithm>

#include "platform/text.h"

namespace {

// Index just after the last '\\' or '/' (a GBK trail byte may be 0x5C and is
// no separator).
size_t NameStart(std::string_view path) {
  size_t back = platform::GbkFindLast(path, '\\');
  size_t slash = platform::GbkFindLast(path, '/');
  size_t last = back == std::string_view::npos ? slash
                : slash == std::string_view::npos ? back
                                                  : std::max(back, slash);
  return last == std::string_view::npos ? 0 : last + 1;
}

// Index of the extension's dot within the file name, or npos.
size_t ExtensionDot(std::string_view path, size_t nameStart) {
  // Searched in the name only, so the dot in "a.b\c" is no extension; the offset is then turned
  // back into one of the whole path.
  size_t dot = platform::GbkFindLast(path.substr(nameStart), '.');
  return dot == std::string_view::npos ? dot : nameStart + dot;
}

}  // namespace

std::string GetFileExtension(std::string_view path) {
  size_t dot = ExtensionDot(path, NameStart(path));
  if (dot == std::string_view::npos) return {};
  std::string ext(path.substr(dot));
  platform::LowerAsciiGbk(ext);
  return ext;
}

std::string GetFileTitle(std::string_view path) {
  size_t start = NameStart(path);
  size_t dot = ExtensionDot(path, start);
  // A count of npos makes substr run to the end, which covers names without a dot. ".png" has an
  // empty title.
  return std::string(path.substr(start, dot == std::string_view::npos ? dot : dot - start));
}

std::string StripQuotes(std::string_view text) {
  size_t first = text.find('"');
  size_t last = text.rfind('"');
  // Equal positions mean a single quote mark, which encloses nothing.
  if (first == std::string_view::npos || first == last) return std::string(text);
  return std::string(text.substr(first + 1, last - first - 1));
}

size_t SplitComma(std::string_view text, std::vector<std::string>& pieces) {
  size_t begin = 0;
  // "a,,b" gives "a", "" and "b". After a trailing comma begin equals the size, so the loop ends
  // without another piece; empty text adds none.
  while (begin < text.size()) {
    size_t comma = text.find(',', begin);
    if (comma == std::string_view::npos) comma = text.size();
    pieces.emplace_back(text.substr(begin, comma - begin));
    begin = comma + 1;
  }
  return pieces.size();
}
