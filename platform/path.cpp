/*
 * Turns program paths into paths the system can open and keeps track of the program's folder. A
 * conversion goes through encoding, then separators, then a walk that looks up each component on
 * disk beneath the part already resolved. The folder comes from the running executable unless an
 * override, guarded by a mutex, is set.
 */
#include "platform/path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/text.h"

namespace platform {
namespace {

// lstat does not follow links, so a dangling symbolic link still counts as an existing name.
bool EntryExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` but for ASCII case (names on
// disk are UTF-8; strcasecmp would fold by the current locale).
std::optional<std::string> FindNoCase(const std::string& dir, std::string_view name) {
  DIR* d = opendir(dir.c_str());
  if (!d) return std::nullopt;
  const std::string wanted = ToLowerAscii(name);
  std::optional<std::string> best;
  while (dirent* e = readdir(d)) {
    std::string_view entry = e->d_name;
    // readdir gives entries in no fixed order; keeping the smallest name makes the choice
    // repeatable when both "Skin" and "skin" exist.
    if (entry.size() == wanted.size() && ToLowerAscii(entry) == wanted && (!best || entry < *best)) {
      best = std::string(entry);
    }
  }
  closedir(d);
  return best;
}

std::string ResolveCase(std::string_view path) {
  std::string out;
  size_t i = 0;
  if (!path.empty() && path[0] == '/') {
    out = "/";
    i = 1;
  }
  bool resolving = true;
  while (i < path.size()) {
    size_t end = std::min(path.find('/', i), path.size());
    std::string_view part = path.substr(i, end - i);
    bool separator = end < path.size();
    i = end + 1;
    if (part.empty()) continue;  // "a//b"
    std::optional<std::string> match;
    // With "Skins/a.ini" on disk, "skins/new/a.ini" becomes "Skins/new/a.ini": "new" matches
    // nothing, which ends the lookups for all that follows.
    if (resolving && part != "." && part != ".." && !EntryExists(out + std::string(part))) {
      match = FindNoCase(out.empty() ? "." : out, part);
      resolving = match.has_value();
    }
    out += match ? std::string_view(*match) : part;
    if (separator) out += '/';
  }
  return out;
}

NativePath ExecutableDir() {
  std::string buffer(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink truncates silently, so a result that fills the buffer may be cut short and is
  // refused.
  if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return NativePath("./");
  buffer.resize(n);
  buffer.erase(buffer.rfind('/') + 1);
  return NativePath(buffer);
}

std::mutex overrideMutex;
std::optional<NativePath> overrideDir;

}  // namespace

NativePath ToNativePath(std::string_view programPath) {
  std::string utf8 = GbkToUtf8(programPath);
  std::replace(utf8.begin(), utf8.end(), '\\', '/');
  return NativePath(ResolveCase(utf8));
}

NativePath NativeProgramDir() {
  {
    std::lock_guard lock(overrideMutex);
    if (overrideDir) return *overrideDir;
  }
  static const NativePath dir = ExecutableDir();
  return dir;
}

std::string ProgramDir() {
  std::string dir = Utf8ToGbk(NativeProgramDir().str());
  std::replace(dir.begin(), dir.end(), '/', '\\');  // a GBK trail byte is never '/'
  return dir;
}

void OverrideProgramDir(std::optional<NativePath> dir) {
  // Callers append names directly to the folder, so the trailing slash is added here.
  if (dir && !dir->str().ends_with('/')) dir = NativePath(dir->str() + '/');
  std::lock_guard lock(overrideMutex);
  overrideDir = std::move(dir);
}

}  // namespace platform
