#pragma once
// Narrow text is GBK inside the program. These are the byte rules every
// module shares: conversion at the edges, GBK-aware scanning, and numbers that
// mean the same whatever locale Qt installed.
//
// Scanning rule used throughout: a byte 0x81..0xFE starts a two-byte character
// and takes the byte after it, whatever that byte is (so a trail byte such as
// 0x5C '\' or 0x5D ']' is never seen as ASCII). Any other byte stands alone.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

inline bool IsGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// GBK (code page 936) to UTF-8. Each byte that does not start a valid
// character becomes U+FFFD.
std::string GbkToUtf8(std::string_view gbk);
// UTF-8 to GBK. Characters GBK lacks and invalid UTF-8 bytes become '?'.
std::string Utf8ToGbk(std::string_view utf8);
// UTF-8 to GBK, or nothing when some character has no GBK form or the input is
// not valid UTF-8 (for names that must round-trip, such as file names).
std::optional<std::string> Utf8ToGbkExact(std::string_view utf8);

// Length of the longest prefix of at most `maxBytes` bytes that ends on a
// character boundary.
size_t GbkCutLength(std::string_view text, size_t maxBytes);
inline std::string_view GbkCut(std::string_view text, size_t maxBytes) {
  return text.substr(0, GbkCutLength(text, maxBytes));
}

// Turns 'A'..'Z' into 'a'..'z'; both bytes of every two-byte character stay as
// they are.
void LowerAsciiGbk(std::string& text);
std::string ToLowerAsciiGbk(std::string_view text);
// Turns every byte 'A'..'Z' into 'a'..'z': for UTF-8 text (file names on
// disk), whose multibyte characters never hold ASCII bytes.
std::string ToLowerAscii(std::string_view text);
// Equal after LowerAsciiGbk of both sides.
bool GbkEqualsNoCase(std::string_view a, std::string_view b);

// Position of the first (last) ASCII byte `c` that is a character of its own,
// or npos. Use these, not find/rfind, for '\\', '[', ']' and the like.
size_t GbkFind(std::string_view text, char c, size_t from = 0);
size_t GbkFindLast(std::string_view text, char c);

// Numbers in the "C" locale, whatever setlocale was called with.
//
// ParseInt reads like atoi: leading white space, an optional sign, then the
// decimal digits up to the first other byte; no digits give 0. Out-of-range
// values saturate at INT_MIN / INT_MAX (atoi's behaviour there is undefined).
int ParseInt(std::string_view text);
// ParseDouble reads like atof in the "C" locale ('.' is the decimal point).
double ParseDouble(std::string_view text);
// The value of one hexadecimal digit, or -1.
int HexDigitValue(char c);
// Exactly 2 x out.size() hexadecimal digits into bytes; false (out unspecified) otherwise.
bool ParseHexBytes(std::string_view hex, std::span<uint8_t> out);

// printf into a std::string, formatted in the "C" locale: %f and %g always use
// '.'. All of printf's narrow conversions and flags work (%d %u %x %s %c %f %g
// ...); wide ones (%ls, %lc) are not for this program's GBK text.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace platform
