#pragma once
// Two kinds of path meet here. A program path is what the program builds and
// stores: GBK bytes, '\' separators, names in any case ("skins\Skin1\skin.ini").
// A NativePath is what the system opens: UTF-8, '/', the names' real case.
// ToNativePath is the only way from the first to the second.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class NativePath {
 public:
  NativePath() = default;
  explicit NativePath(std::string utf8) : path_(std::move(utf8)) {}
  const std::string& str() const { return path_; }
  const char* c_str() const { return path_.c_str(); }
  bool operator==(const NativePath&) const = default;

 private:
  std::string path_;
};

// GBK to UTF-8 first (a GBK trail byte can be 0x5C), then '\' to '/', then
// each component is matched against what exists, ignoring the case of ASCII
// letters: an exact match wins, else the first matching entry in byte order.
// From the first component that matches nothing on, the rest is kept as it
// is, so a file or folder about to be created gets its existing parents' real
// names. A relative path stays relative (to the current directory); a
// trailing separator is kept.
NativePath ToNativePath(std::string_view programPath);

// The folder of the executable, with a trailing '/'.
NativePath NativeProgramDir();
// The same folder in the program's form: GBK, '\' separators, a trailing '\'.
// A folder name that GBK cannot spell gets '?' for those characters.
std::string ProgramDir();

// Replaces the program folder for the whole process (tests); nullopt restores
// the executable's folder.
void OverrideProgramDir(std::optional<NativePath> dir);

class ScopedProgramDir {
 public:
  explicit ScopedProgramDir(NativePath dir) { OverrideProgramDir(std::move(dir)); }
  ~ScopedProgramDir() { OverrideProgramDir(std::nullopt); }
  ScopedProgramDir(const ScopedProgramDir&) = delete;
  ScopedProgramDir& operator=(const ScopedProgramDir&) = delete;
};

}  // namespace platform
