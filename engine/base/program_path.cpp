#include "engine/base/program_path.h"

#include "platform/file.h"
#include "platform/path.h"

std::string GetProgramPath(std::string_view name) {
  std::string path = platform::ProgramDir();
  if (path.size() + name.size() >= kMaxEnginePath) return {};
  path += name;
  return path;
}

bool FileExists(std::string_view path) {
  return !path.empty() && path.size() < kMaxEnginePath && platform::FileExists(path);
}

bool ProgramFileExists(std::string_view name) {
  std::string path = GetProgramPath(name);
  return !path.empty() && FileExists(path);
}
