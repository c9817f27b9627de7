/*
 * Holds an ini file as one GBK string and edits it in place, so that a change touches only the
 * bytes concerned. Each lookup or change calls Locate, which splits the text into lines afresh and
 * gives the section and key as line indexes; the reading, writing and deleting methods work from
 * those offsets. The free functions load the file, do one operation and save it if something
 * changed, under one mutex for the process.
 */
#include "platform/ini_file.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/file.h"
#include "platform/text.h"

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// White space is below 0x40, so it is never a GBK trail byte.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The size check keeps a lone quote as it is, since its first and last byte are the same one. A
// pair with nothing inside gives an empty value, and quotes that differ stay on.
std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Offsets into the text, so an edit makes those behind it stale. The line break takes next - end
// bytes: 2, 1, or 0 on a last line without one.
struct Line {
  size_t begin = 0;  // first byte
  size_t end = 0;    // end of the text, before "\r\n" or "\n"
  size_t next = 0;   // first byte of the next line
  bool terminated = false;
};

// A line ends at CRLF, LF or a CR alone, as files from any system have them.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  size_t begin = 0;
  while (begin < text.size()) {
    const size_t stop = text.find_first_of("\r\n", begin);
    Line line;
    line.begin = begin;
    line.terminated = stop != std::string_view::npos;
    line.end = line.terminated ? stop : text.size();
    line.next = line.end;
    if (line.terminated) {
      // CR and LF side by side are one break. "a\r\nb" gives begin 0, end 1, next 3, then begin 3,
      // end 4, next 4 without a terminator.
      const bool crlf = text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n';
      line.next = stop + (crlf ? 2 : 1);
    }
    lines.push_back(line);
    begin = line.next;
  }
  return lines;
}

std::string_view LineText(std::string_view text, const Line& line) {
  return text.substr(line.begin, line.end - line.begin);
}

// The views point into the line that was parsed and hold only while its text is unchanged.
struct Parsed {
  enum Kind { kOther, kSection, kKey } kind = kOther;
  std::string_view name;
  std::string_view value;   // keys: trimmed, quotes still on
  size_t afterEquals = 0;   // keys: offset in the line just behind its '='
};

Parsed ParseLine(std::string_view line) {
  Parsed p;
  std::string_view body = Trim(line);
  if (body.empty() || body.front() == ';') return p;
  if (body.front() == '[') {
    // Text after the ']' is ignored. Without a ']' the line can still be a key: "[a=1" has the
    // name "[a".
    size_t close = GbkFind(body, ']', 1);
    if (close != std::string_view::npos) {
      p.kind = Parsed::kSection;
      p.name = Trim(body.substr(1, close - 1));
      return p;
    }
  }
  size_t equals = GbkFind(body, '=');
  if (equals == std::string_view::npos) return p;
  p.kind = Parsed::kKey;
  p.name = Trim(body.substr(0, equals));
  p.value = Trim(body.substr(equals + 1));
  // The trimmed body is a view into the line, so the pointer difference is the count of leading
  // blanks. For "  a = 1" that is 2, the '=' is at 2 in the body, and the result is 2 + 2 + 1 = 5.
  p.afterEquals = static_cast<size_t>(body.data() - line.data()) + equals + 1;
  return p;
}

// Where one section and one of its keys sit, as indexes into the lines.
struct Location {
  std::vector<Line> lines;
  std::optional<size_t> header;   // the section's header line
  size_t sectionEnd = 0;          // the line after its last line
  std::optional<size_t> key;      // the key's line
  std::optional<size_t> lastKey;  // the section's last key line
};

Location Locate(std::string_view text, std::string_view section, std::string_view key) {
  section = Trim(section);
  key = Trim(key);
  Location at;
  at.lines = SplitLines(text);
  size_t i = 0;
  // The index steps on before the header is tested, so on a match it already stands on the line
  // after the header.
  for (; i < at.lines.size() && !at.header; ++i) {
    Parsed p = ParseLine(LineText(text, at.lines[i]));
    if (p.kind == Parsed::kSection && GbkEqualsNoCase(p.name, section)) at.header = i;
  }
  if (!at.header) return at;
  // Goes on after the key is found, because the last key line and the section's end are needed
  // too. Only the first match is kept.
  for (; i < at.lines.size(); ++i) {
    Parsed p = ParseLine(LineText(text, at.lines[i]));
    if (p.kind == Parsed::kSection) break;
    if (p.kind != Parsed::kKey) continue;
    at.lastKey = i;
    if (!at.key && GbkEqualsNoCase(p.name, key)) at.key = i;
  }
  // One past the last line when the section runs to the end of the file. It is always above the
  // header's index, which DeleteSection relies on when it subtracts 1.
  at.sectionEnd = i;
  return at;
}

std::string_view TrimTrailingSpaces(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// One file is read, changed and written back by one thread at a time.
std::mutex fileMutex;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

IniFile::IniFile(std::string bytes) {
  // The mark is taken off before converting and remembered, so that bytes() can put it back.
  if (std::string_view(bytes).starts_with(kUtf8Mark)) {
    utf8_ = true;
    text_ = Utf8ToGbk(std::string_view(bytes).substr(kUtf8Mark.size()));
  } else {
    text_ = std::move(bytes);
  }
}

std::string IniFile::bytes() const {
  if (!utf8_) return text_;
  return std::string(kUtf8Mark) + GbkToUtf8(text_);
}

IniFile IniFile::Load(const NativePath& path) {
  return IniFile(ReadWholeFile(path).value_or(std::string()));
}

IniFile IniFile::Load(std::string_view programPath) { return Load(ToNativePath(programPath)); }

bool IniFile::Save(const NativePath& path) const { return WriteWholeFile(path, bytes()); }

bool IniFile::Save(std::string_view programPath) const {
  return Save(ToNativePath(programPath));
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  Location at = Locate(text_, section, key);
  if (!at.key) return std::nullopt;
  return std::string(StripQuotes(ParseLine(LineText(text_, at.lines[*at.key])).value));
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue, size_t bufferSize) const {
  // Must come first, as bufferSize - 1 below would wrap round at 0.
  if (bufferSize == 0) return std::string();
  std::optional<std::string> value = Find(section, key);
  std::string_view text = value ? std::string_view(*value) : TrimTrailingSpaces(defaultValue);
  // The size counts the terminating zero, so a size of 5 leaves room for 4 bytes.
  return std::string(GbkCut(text, bufferSize - 1));
}

int IniFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
  std::optional<std::string> value = Find(section, key);
  // Quotes are gone by now, so a value of "" counts as empty and gives the default.
  return value && !value->empty() ? ParseInt(*value) : defaultValue;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  Location at = Locate(text_, section, key);
  std::string keyLine = std::string(key) + "=" + std::string(value) + "\r\n";
  if (!at.header) {
    // Ends an unfinished last line first, or the new header would be joined to it.
    if (!text_.empty() && text_.back() != '\n') text_ += "\r\n";
    text_ += "[" + std::string(section) + "]\r\n" + keyLine;
    return;
  }
  if (at.key) {
    const Line& line = at.lines[*at.key];
    // Replaces everything from behind the '=' to the end of the line, but not the line break:
    // writing 2 over "a = 1" gives "a =2".
    size_t from = line.begin + ParseLine(LineText(text_, line)).afterEquals;
    text_.replace(from, line.end - from, value);
    return;
  }
  // A section without keys takes the new one right behind its header. Comments and blank lines
  // after the last key stay below the new line. If the line before has no break, one is put in
  // first.
  const Line& after = at.lines[at.lastKey.value_or(*at.header)];
  text_.insert(after.next, after.terminated ? keyLine : "\r\n" + keyLine);
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
  Location at = Locate(text_, section, key);
  if (!at.key) return false;
  const Line& line = at.lines[*at.key];
  // Erasing up to next takes the line break too, so no blank line is left.
  text_.erase(line.begin, line.next - line.begin);
  return true;
}

bool IniFile::DeleteSection(std::string_view section) {
  // Only the header and the section's end are used, so the key can be empty.
  Location at = Locate(text_, section, {});
  if (!at.header) return false;
  size_t from = at.lines[*at.header].begin;
  text_.erase(from, at.lines[at.sectionEnd - 1].next - from);
  return true;
}

size_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                               char* out, size_t size, std::string_view path) {
  if (!out || size == 0) return 0;
  std::string value;
  if (section && key) {
    // Called without the lock, because the overload takes it and a thread must not lock this mutex
    // twice.
    value = GetPrivateProfileString(section, key, defaultValue ? defaultValue : "", size, path);
  }
  // GetString has cut the value to at most size - 1 bytes, so the zero copied with it still fits.
  std::memcpy(out, value.c_str(), value.size() + 1);
  return value.size();
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, size_t size,
                                    std::string_view path) {
  std::lock_guard lock(fileMutex);
  return IniFile::Load(path).GetString(section, key, defaultValue, size);
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                         std::string_view path) {
  std::lock_guard lock(fileMutex);
  return IniFile::Load(path).GetInt(section, key, defaultValue);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               std::string_view path) {
  if (!section) return false;
  NativePath file = ToNativePath(path);
  // Held from loading to saving; otherwise two threads could load the same text and the later save
  // would undo the earlier one.
  std::lock_guard lock(fileMutex);
  IniFile ini = IniFile::Load(file);
  if (!key) {
    if (!ini.DeleteSection(section)) return true;
  } else if (!value) {
    if (!ini.DeleteKey(section, key)) return true;
  } else {
    ini.WriteString(section, key, value);
  }
  return ini.Save(file);
}

}  // namespace platform
