#pragma once
// Small text helpers the client framework and the game shell share.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Removes leading and trailing space characters (no other blanks).
void TrimSpaces(std::string& text);

struct BarFields {
  std::vector<std::string_view> fields;
  // The text after the '|' that ended the last field when the maximum count
  // was reached; nothing when the fields ran to the end of the text.
  std::optional<std::string_view> rest;
};
// Splits at '|' into at most `maxCount` fields; an empty text is one empty
// field. The views point into `text`.
BarFields SplitBar(std::string_view text, size_t maxCount);

std::string IntToText(int n);

// Puts "http://" in front unless the text starts with it in any case.
void EnsureHttpPrefix(std::string& text);

using ColorRef = uint32_t;
// "r g b" in decimal (each cut to its low 8 bits) as r + g*256 + b*65536;
// the default for an empty text.
ColorRef ParseRgbText(std::string_view text, ColorRef defaultColor);

// The wealth title of a score (GBK).
const char* GetWealthTitle(int score);
