#pragma once
// Text helpers the engine shares: path splitting and the small parsers of the
// text renderer's tags. All text is GBK bytes.

#include <string>
#include <string_view>
#include <vector>

// The extension with its dot, lower-cased, or empty ("a\\B.PNG" -> ".png").
std::string GetFileExtension(std::string_view path);
// The file name without directory and extension ("a\\b.png" -> "b").
std::string GetFileTitle(std::string_view path);
// The text strictly between the first and the last double quote; the text
// itself when it has fewer than two.
std::string StripQuotes(std::string_view text);
// Appends the comma-separated pieces (an empty piece for ",,", none after a
// trailing comma) and returns the list's size.
size_t SplitComma(std::string_view text, std::vector<std::string>& pieces);
