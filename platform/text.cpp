#include "platform/text.h"

#include <iconv.h>
#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <system_error>

namespace platform {
namespace {

// One iconv descriptor per thread and direction: descriptors keep state and
// must not be shared, and opening one per call is slow.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::system_error(errno, std::generic_category(), "iconv_open");
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  enum class Stop { kDone, kInvalid };

  // Converts from `*pos` on, appending to `out`, until the end of `in` or the
  // first byte that cannot be converted; `*pos` is left there.
  Stop Run(std::string_view in, size_t* pos, std::string* out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data()) + *pos;
    size_t srcLeft = in.size() - *pos;
    Stop stop = Stop::kDone;
    while (srcLeft > 0) {
      char buffer[512];
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out->append(buffer, dst - buffer);
      if (r == static_cast<size_t>(-1) && errno != E2BIG) {
        stop = Stop::kInvalid;  // EILSEQ, or EINVAL for a cut-off character at the end
        break;
      }
    }
    *pos = in.size() - srcLeft;
    return stop;
  }

 private:
  iconv_t cd_;
};

Converter& GbkToUtf8Converter() {
  thread_local Converter c("UTF-8", "CP936");
  return c;
}

Converter& Utf8ToGbkConverter() {
  thread_local Converter c("CP936", "UTF-8");
  return c;
}

bool IsGbkTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// Length of the well-formed UTF-8 sequence at the start of `s`, 0 if there is none.
size_t Utf8SequenceLength(std::string_view s) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = byte(0);
  size_t n = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3
           : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (n == 0 || n > s.size()) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  // Overlong forms, surrogates and code points above U+10FFFF.
  if ((c == 0xE0 && byte(1) < 0xA0) || (c == 0xED && byte(1) >= 0xA0) ||
      (c == 0xF0 && byte(1) < 0x90) || (c == 0xF4 && byte(1) >= 0x90)) {
    return 0;
  }
  return n;
}

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// Switches the calling thread to the "C" locale for its lifetime.
class ScopedCLocale {
 public:
  ScopedCLocale() : previous_(uselocale(CLocale())) {}
  ~ScopedCLocale() { uselocale(previous_); }
  ScopedCLocale(const ScopedCLocale&) = delete;
  ScopedCLocale& operator=(const ScopedCLocale&) = delete;

 private:
  locale_t previous_;
};

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size() * 3 / 2);
  size_t pos = 0;
  while (GbkToUtf8Converter().Run(gbk, &pos, &out) == Converter::Stop::kInvalid) {
    out += "\xEF\xBF\xBD";
    // An unmapped pair is one bad character; a lead byte before a byte that
    // cannot be a trail is bad alone, and that byte is read again.
    bool pair = pos + 1 < gbk.size() && IsGbkLeadByte(gbk[pos]) && IsGbkTrailByte(gbk[pos + 1]);
    pos += pair ? 2 : 1;
  }
  return out;
}

std::string Utf8ToGbk(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (Utf8ToGbkConverter().Run(utf8, &pos, &out) == Converter::Stop::kInvalid) {
    out += '?';
    size_t n = Utf8SequenceLength(utf8.substr(pos));
    pos += n ? n : 1;
  }
  return out;
}

std::optional<std::string> Utf8ToGbkExact(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  if (Utf8ToGbkConverter().Run(utf8, &pos, &out) == Converter::Stop::kInvalid) return std::nullopt;
  return out;
}

size_t GbkCutLength(std::string_view text, size_t maxBytes) {
  size_t i = 0;
  while (i < text.size()) {
    size_t n = IsGbkLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
    if (i + n > maxBytes) break;
    i += n;
  }
  return i;
}

void LowerAsciiGbk(std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    char& c = text[i];
    if (IsGbkLeadByte(c)) {
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
}

std::string ToLowerAsciiGbk(std::string_view text) {
  std::string s(text);
  LowerAsciiGbk(s);
  return s;
}

std::string ToLowerAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

bool GbkEqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ToLowerAsciiGbk(a) == ToLowerAsciiGbk(b);
}

size_t GbkFind(std::string_view text, char c, size_t from) {
  // Scan from the start so that `from` inside a character is handled.
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsGbkLeadByte(text[i])) {
      ++i;
    } else if (i >= from && text[i] == c) {
      return i;
    }
  }
  return std::string_view::npos;
}

size_t GbkFindLast(std::string_view text, char c) {
  size_t found = std::string_view::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsGbkLeadByte(text[i])) {
      ++i;
    } else if (text[i] == c) {
      found = i;
    }
  }
  return found;
}

int ParseInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min(value * 10 + (text[i] - '0'), limit);
  }
  return static_cast<int>(negative ? -value : value);
}

double ParseDouble(std::string_view text) {
  std::string copy(text);  // strtod needs the terminating zero
  return strtod_l(copy.c_str(), nullptr, CLocale());
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHexBytes(std::string_view hex, std::span<uint8_t> out) {
  if (hex.size() != 2 * out.size()) return false;
  for (size_t i = 0; i < out.size(); ++i) {
    const int high = HexDigitValue(hex[2 * i]);
    const int low = HexDigitValue(hex[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    out[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return true;
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string s = FormatV(format, args);
  va_end(args);
  return s;
}

std::string FormatV(const char* format, va_list args) {
  ScopedCLocale cLocale;
  char buffer[256];
  va_list again;
  va_copy(again, args);
  int n = vsnprintf(buffer, sizeof buffer, format, args);
  std::string s;
  if (n >= 0 && static_cast<size_t>(n) < sizeof buffer) {
    s.assign(buffer, n);
  } else if (n >= 0) {
    s.resize(n);
    vsnprintf(s.data(), s.size() + 1, format, again);
  }
  va_end(again);
  return s;
}

}  // namespace platform
