#pragma once
// Ini files read and written by the Windows private-profile rules, over GBK
// bytes:
// - A section starts at a line "[name]"; a key line is "name=value"; a line
//   starting with ';', or one that is neither, is kept but never read. Lines
//   before the first section belong to none.
// - Names are compared ignoring the case of ASCII letters only; a GBK trail
//   byte is never taken for '[', ']' or '='. Names and values are trimmed of
//   white space, and one pair of matching quotes ("..." or '...') around a
//   value is removed.
// - The first of duplicate sections, and the first of duplicate keys within
//   it, is the one read, written and deleted.
// - A write rewrites only the one line concerned (it keeps the line's text up
//   to and including its '=' and puts the new value after it); every other
//   byte of the file stays as it was. A new key goes after the last key line
//   of its section, a new section at the end of the file; new lines end in
//   CRLF. A line ends at CRLF, LF or a CR alone.
// - A file that starts with a UTF-8 byte-order mark is read as UTF-8 (its
//   values come out as GBK) and written back as UTF-8 with the mark.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/path.h"

namespace platform {

class IniFile {
 public:
  IniFile() = default;
  // `bytes` as they are in the file.
  explicit IniFile(std::string bytes);

  // A file that is missing or cannot be read loads as an empty one.
  static IniFile Load(const NativePath& path);
  static IniFile Load(std::string_view programPath);
  bool Save(const NativePath& path) const;
  bool Save(std::string_view programPath) const;
  // The file's bytes, in the file's encoding.
  std::string bytes() const;

  // Section and key names are compared without their surrounding spaces.
  // The key's value as read (trimmed, quotes removed); nothing when the
  // section or the key is absent.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  // The value, or when the key is absent `defaultValue` without its trailing
  // spaces; either cut to bufferSize - 1 bytes without splitting a character
  // (bufferSize 0 gives the empty string).
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view defaultValue, size_t bufferSize) const;
  // The value's leading decimal number with its sign (0 when it has none);
  // `defaultValue` when the key is absent or its value empty.
  int GetInt(std::string_view section, std::string_view key, int defaultValue) const;

  // Sets the key, creating the section and the key as needed.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Removes the key's line; true when there was one.
  bool DeleteKey(std::string_view section, std::string_view key);
  // Removes the section's header and every line up to the next section.
  bool DeleteSection(std::string_view section);

 private:
  std::string text_;  // GBK
  bool utf8_ = false;
};

// The calls in the shape the program makes them, on a file named by a program
// path. The file is read on every call, so changes by other programs are seen.
// Section and key must not be null (a listing of sections or keys is not
// offered); a null default reads as empty. Returns the length copied, without
// the terminating zero that is always written when `size` is not 0.
size_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                               char* out, size_t size, std::string_view path);
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, size_t size,
                                    std::string_view path);
int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                         std::string_view path);
// A null value deletes the key, a null key the whole section; a null section
// does nothing and fails. The file is created when a key is written to a
// missing one. True when the file was written or nothing had to change.
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               std::string_view path);

}  // namespace platform
