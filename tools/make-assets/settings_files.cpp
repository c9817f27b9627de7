/*
 * Reads the catalogue's one-line ini notation, items separated by semicolons. IniText expands it
 * into file text, while FindSetting searches the same notation directly, so its values are not
 * converted to GBK.
 */
#include "tools/make-assets/settings_files.h"

#include <sstream>

#include "platform/text.h"

// "[A]x=1;[B]y=2" becomes [A], x=1, a blank line, [B], y=2. Fails on an unclosed bracket, an item
// without '=', a key before the first section, or no section at all.
std::optional<std::string> IniText(const std::string& spec) {
  std::string out;
  std::string item;
  std::istringstream in(spec);
  bool inSection = false;
  while (std::getline(in, item, ';')) {
    // A loop, so that a section without keys may be followed directly by another header.
    while (!item.empty() && item[0] == '[') {
      const size_t close = item.find(']');
      if (close == std::string::npos) return std::nullopt;
      if (inSection) out += "\r\n";
      out += item.substr(0, close + 1) + "\r\n";
      inSection = true;
      item.erase(0, close + 1);
    }
    if (item.empty()) continue;
    if (!inSection || item.find('=') == std::string::npos) return std::nullopt;
    out += item + "\r\n";
  }
  std::optional<std::string> gbk = platform::Utf8ToGbkExact(out);
  return inSection ? gbk : std::nullopt;
}

std::optional<std::string> FindSetting(const std::vector<CatalogueEntry>& entries, const std::string& key) {
  for (const CatalogueEntry& e : entries) {
    if (e.type != "ini") continue;
    std::istringstream in(e.art);
    std::string item;
    while (std::getline(in, item, ';')) {
      const size_t close = item.rfind(']');
      if (close != std::string::npos) item.erase(0, close + 1);
      // Including '=' in the prefix keeps "Width" from matching "WidthMax=5". Sections are not
      // compared; the first match in catalogue order wins.
      if (item.rfind(key + "=", 0) == 0) return item.substr(key.size() + 1);
    }
  }
  return std::nullopt;
}
