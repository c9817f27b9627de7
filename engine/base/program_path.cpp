/*
 * Builds paths below the program folder and refuses those that reach kMaxEnginePath, before any
 * file is touched.
 */
#include "engine/base/program_path.h"

#include "platform/file.h"
#include "platform/path.h"

std::string GetProgramPath(std::string_view name) {
  std::string path = platform::ProgramDir();
  // With >= a byte is left for the terminating zero: 259 bytes pass, 260 do not.
  if (path.size() + name.size() >= kMaxEnginePath) return {};
  path += name;
  return path;
}

bool FileExists(std::string_view path) {
  return !path.empty() && path.size() < kMaxEnginePath && platform::FileExists(path);
}

std::optional<std::string> ReadProgramResource(int number, std::string_view extension) {
  // Number 12 with ".png" gives "res\12.png".
  const std::string path = GetProgramPath("res\\" + std::to_string(number) + std::string(extension));
  if (path.empty()) return std::nullopt;
  return platform::ReadWholeFile(path);
}

bool ProgramFileExists(std::string_view name) {
  std::string path = GetProgramPath(name);
  return !path.empty() && FileExists(path);
}
