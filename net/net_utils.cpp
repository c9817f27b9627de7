/*
 * Locates the program's folder through /proc/self/exe and joins path parts as plain strings.
 */
#include "net/net_utils.h"

#include <unistd.h>

#include <climits>

std::string GetModuleDirectory() {
  char path[PATH_MAX];
  // readlink writes no terminator, so the string is built from n bytes.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string exe(path, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}
