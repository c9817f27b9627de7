/*
 * Wraps the platform's whole-file calls with the engine's path limit and logs failed reads; failed
 * writes are reported only by the result.
 */
#include "engine/base/whole_file.h"

#include "engine/base/engine_log.h"
#include "engine/base/program_path.h"
#include "platform/file.h"

std::optional<std::string> ReadWholeFile(std::string_view path) {
  if (path.empty()) return std::nullopt;
  std::optional<std::string> bytes;
  if (path.size() < kMaxEnginePath) bytes = platform::ReadWholeFile(path);
  // An overlong path also ends here, unread. The length is passed because a string_view need not
  // end in a zero.
  if (!bytes) EngineLog("文件%.*s 打开失败!", static_cast<int>(path.size()), path.data());
  return bytes;
}

bool WriteWholeFile(std::string_view path, std::string_view data) {
  return !path.empty() && path.size() < kMaxEnginePath && platform::WriteWholeFile(path, data);
}
