/*
 * Reads the catalogue's text lines into checked entries. Each line is cut at white space into
 * eight columns plus a free description, and the small parsers turn "-" into a default. The first
 * malformed line ends the reading with the file, line number and reason, so a caller gets either
 * every entry or none.
 */
#include "tools/make-assets/catalogue.h"

#include <fstream>
#include <sstream>

namespace {

bool ParseSize(const std::string& text, int* w, int* h) {
  // The outputs stay untouched, so the entry keeps its 0 by 0 size.
  if (text == "-") return true;
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  try {
    *w = std::stoi(text.substr(0, x));
    *h = std::stoi(text.substr(x + 1));
  } catch (...) {
    return false;
  }
  return *w > 0 && *h > 0 && *w <= 4096 && *h <= 4096;
}

bool ParseNumber(const std::string& text, int fallback, int* out) {
  if (text == "-") {
    *out = fallback;
    return true;
  }
  try {
    size_t used = 0;
    *out = std::stoi(text, &used);
    // stoi stops quietly at the first non-digit, so the used count is what rejects "12a". Negative
    // values are refused too.
    return used == text.size() && *out >= 0;
  } catch (...) {
    return false;
  }
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  // There is always at least one part, which Recipe() relies on when it takes args.front().
  if (parts.empty()) parts.emplace_back();
  return parts;
}

}  // namespace

std::optional<std::vector<CatalogueEntry>> ReadCatalogue(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    *error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::vector<CatalogueEntry> entries;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    // Skipped lines still advance the counter, so reported numbers match the file.
    if (text.empty() || text[0] == '#' || text.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::istringstream fields(text);
    CatalogueEntry e;
    std::string size, frames, ms, hot;
    fields >> e.type >> e.place >> e.name >> size >> frames >> ms >> hot >> e.art;
    std::getline(fields >> std::ws, e.what);
    auto fail = [&](const std::string& why) {
      *error = file.string() + ":" + std::to_string(line) + ": " + why;
      return std::nullopt;
    };
    // The columns are read in order and art is the last, so checking it alone catches any missing
    // column.
    if (e.art.empty()) return fail("fewer than eight columns");
    if (!ParseSize(size, &e.width, &e.height)) return fail("size is not WxH");
    if (!ParseNumber(frames, 1, &e.frames) || e.frames < 1) return fail("frames is not a count");
    if (!ParseNumber(ms, 0, &e.frameMs)) return fail("ms is not a number");
    if (hot != "-") {
      const std::vector<std::string> xy = Split(hot, ',');
      // A trailing comma adds no part, so "3," has one part and is refused.
      if (xy.size() != 2 || !ParseNumber(xy[0], 0, &e.hotX) || !ParseNumber(xy[1], 0, &e.hotY)) {
        return fail("hot is not x,y");
      }
      e.hasHotSpot = true;
    }
    if (e.what.empty()) return fail("nothing says what it is");
    e.args = Split(e.art, ':');
    e.line = line;
    entries.push_back(std::move(e));
  }
  return entries;
}
