#pragma once
// The network library's daily log: "<program dir>/<base><yyyymmdd>.log", one
// "yyyy/mm/dd  hh:mm:ss  text" line per call, the file opened and closed for
// every line. The engine log may write to the same file.

#include <cstdint>
#include <string>

constexpr uint32_t kLogFlagCrLf = 0x8;
constexpr uint32_t kLogFlagFile = 0x80000;

// A non-null name replaces the base name ("VNXLog"); non-zero flags replace
// the flag word (0x00080008).
void LogInit(const char* baseName, uint32_t flags);
void LogWrite(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogAppendLine(const std::string& text);
