/*
 * Walks a path once, byte by byte, cutting it into components at each separator and giving up at
 * the first bad one. A separator at the end leaves an empty last component, so "a/" is refused.
 */
#include "engine/script/script_paths.h"

#include "engine/base/program_path.h"
#include "platform/text.h"

namespace {

bool IsSeparator(unsigned char c) { return c == '\\' || c == '/'; }

bool IsPlainComponent(std::string_view component) {
  return !component.empty() && component != "." && component != "..";
}

}  // namespace

bool IsPathBelowFolder(std::string_view path) {
  if (path.empty() || path.size() >= kMaxEnginePath) return false;
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    // A trail byte can equal '\' (0x5C), so it must be stepped over before the separator test.
    if (platform::IsGbkLeadByte(c)) {
      if (i + 1 >= path.size()) return false;
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7F || c == ':') return false;
    if (IsSeparator(c)) {
      if (!IsPlainComponent(path.substr(start, i - start))) return false;
      start = i + 1;
    }
  }
  return IsPlainComponent(path.substr(start));
}
