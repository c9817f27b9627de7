#pragma once
// Whole-file reads and writes by program path (GBK, '\' or '/', any case).
// Paths of kMaxEnginePath bytes or more are refused.

#include <optional>
#include <string>
#include <string_view>

// The file's bytes; nothing for an empty path, and nothing with the log line
// "文件<path> 打开失败!" when the file cannot be read.
std::optional<std::string> ReadWholeFile(std::string_view path);
// Creates or truncates the file; true when every byte was written.
bool WriteWholeFile(std::string_view path, std::string_view data);
