/*
 * Trims, splits and converts short texts, mostly settings and display strings. The functions keep
 * no state; those taking a std::string reference change it in place.
 */
#include "client/text_helpers.h"

#include "platform/text.h"

void TrimSpaces(std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  // The tail goes first, because erasing the front would shift the positions.
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, first);
}

// With a maximum of 2, "a|b|c" gives a, b and the rest "c", while "a|b" gives a, b and no rest.
// "a|b|" has a rest that is present but empty. A maximum of 0 puts the whole text in the rest.
BarFields SplitBar(std::string_view text, size_t maxCount) {
  BarFields out;
  if (maxCount == 0) {
    out.rest = text;
    return out;
  }
  size_t start = 0;
  for (;;) {
    const size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) {
      out.fields.push_back(text.substr(start));
      return out;
    }
    out.fields.push_back(text.substr(start, bar - start));
    start = bar + 1;
    if (out.fields.size() == maxCount) {
      out.rest = text.substr(start);
      return out;
    }
  }
}

std::string IntToText(int n) { return platform::Format("%d", n); }

void EnsureHttpPrefix(std::string& text) {
  constexpr std::string_view kPrefix = "http://";
  // substr stops at the end of a short text, so an empty one simply becomes the bare prefix.
  if (platform::ToLowerAscii(std::string_view(text).substr(0, kPrefix.size())) != kPrefix) {
    text.insert(0, kPrefix);
  }
}

ColorRef ParseRgbText(std::string_view text, ColorRef defaultColor) {
  if (text.empty()) return defaultColor;
  uint32_t parts[3] = {};
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    parts[i] = static_cast<uint32_t>(platform::ParseInt(text.substr(at))) & 0xFF;
    // The next number starts after the next space past this one's blanks.
    const size_t number = text.find_first_not_of(' ', at);
    const size_t space = number == std::string_view::npos ? number : text.find(' ', number);
    // Numbers that are missing stay 0: "10 20" has no blue.
    if (space == std::string_view::npos) break;
    at = space + 1;
  }
  return parts[0] | parts[1] << 8 | parts[2] << 16;
}

const char* GetWealthTitle(int score) {
  // Highest first; the bounds are 100 * 2^k.
  static const char* const kTitles[] = {
      "世界首富", "超级大富豪", "超级富豪", "大富豪", "富豪", "董事长", "副董事长",
      "董事",     "总裁",       "副总裁",   "总经理", "副总经理", "经理", "副经理",
      "主管",     "副主管",     "正式工",   "合同工", "临时工"};
  constexpr int kLevels = sizeof(kTitles) / sizeof(kTitles[0]);
  static_assert(kLevels == 19);
  if (score < 0) return "负债";
  // A score of 500 passes at k = 2 (400) and takes index 16. Scores from 0 to 99 pass no bound.
  // The largest bound, 100 << 18, still fits an int.
  for (int k = kLevels - 1; k >= 0; --k) {
    if (score >= (100 << k)) return kTitles[kLevels - 1 - k];
  }
  return "待业";
}
