/*
 * Reads and writes whole files through stdio and handles folders through POSIX calls and
 * std::filesystem. The NativePath overloads do the work; those taking a program path convert it
 * and hand over. Failures come back as false, nothing or an empty list, so a folder that cannot be
 * opened looks like one without sub-folders.
 */
#include "platform/file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/text.h"

namespace platform {
namespace {

bool WriteFile(const NativePath& path, std::string_view data, const char* mode) {
  std::FILE* f = std::fopen(path.c_str(), mode);
  if (!f) return false;
  bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // fclose writes out what stdio still buffers, so a full disk may show only here. It stands first
  // so that the file is closed after a short write too.
  return std::fclose(f) == 0 && written;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Name order with ASCII case ignored; `lower` folds a name.
template <typename Lower>
void SortNames(std::vector<std::string>& names, Lower lower) {
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    std::string la = lower(a), lb = lower(b);
    // "Ab" and "ab" both fold to "ab", so their bytes decide and "Ab" comes first.
    return la != lb ? la < lb : a < b;
  });
}

}  // namespace

std::optional<std::string> ReadWholeFile(const NativePath& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string data;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.append(buffer, n);
  // fread returns 0 at the end and on an error alike; the flag tells them apart and must be read
  // before closing.
  bool failed = std::ferror(f);
  std::fclose(f);
  if (failed) return std::nullopt;
  return data;
}

bool WriteWholeFile(const NativePath& path, std::string_view data) {
  return WriteFile(path, data, "wb");
}

bool AppendToFile(const NativePath& path, std::string_view data) {
  return WriteFile(path, data, "ab");
}

bool FileExists(const NativePath& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool MakeDirectories(const NativePath& path) {
  std::error_code ignored;
  // The error is dropped because the check below decides: an existing folder counts as success, a
  // file of that name as failure.
  std::filesystem::create_directories(path.str(), ignored);
  return IsDirectory(path.str());
}

bool DeleteFile(const NativePath& path) {
  return !IsDirectory(path.str()) && unlink(path.c_str()) == 0;
}

std::vector<std::string> ListSubfolders(const NativePath& path) {
  std::vector<std::string> names;
  DIR* d = opendir(path.c_str());
  if (!d) return names;
  std::string prefix = path.str();
  if (!prefix.ends_with('/')) prefix += '/';
  while (dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    if (IsDirectory(prefix + e->d_name)) names.emplace_back(name);
  }
  closedir(d);
  SortNames(names, [](const std::string& s) { return ToLowerAscii(s); });
  return names;
}

std::optional<std::string> ReadWholeFile(std::string_view programPath) {
  return ReadWholeFile(ToNativePath(programPath));
}

bool WriteWholeFile(std::string_view programPath, std::string_view data) {
  return WriteWholeFile(ToNativePath(programPath), data);
}

bool AppendToFile(std::string_view programPath, std::string_view data) {
  return AppendToFile(ToNativePath(programPath), data);
}

bool FileExists(std::string_view programPath) { return FileExists(ToNativePath(programPath)); }

bool MakeDirectories(std::string_view programPath) {
  return MakeDirectories(ToNativePath(programPath));
}

bool DeleteFile(std::string_view programPath) { return DeleteFile(ToNativePath(programPath)); }

std::vector<std::string> ListSubfolders(std::string_view programPath) {
  std::vector<std::string> names;
  for (const std::string& utf8 : ListSubfolders(ToNativePath(programPath))) {
    if (std::optional<std::string> gbk = Utf8ToGbkExact(utf8)) names.push_back(std::move(*gbk));
  }
  // Sorted again because GBK bytes order differently from UTF-8, and a GBK trail byte can look
  // like an ASCII letter, which needs its own fold.
  SortNames(names, [](const std::string& s) { return ToLowerAsciiGbk(s); });
  return names;
}

}  // namespace platform
