/*
 * Formats and cuts the message, then stamps it with the local time and appends it to that day's
 * file.
 */
#include "engine/base/engine_log.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/program_path.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/text.h"

void EngineLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = platform::FormatV(format, args);
  va_end(args);
  // Only the message is limited; the time stamp and line end come on top.
  message.resize(platform::GbkCutLength(message, 1023));

  // One reading serves both the file name and the stamp, so they agree even around midnight.
  platform::LocalTime t = platform::GetLocalTime();
  char name[32];
  std::snprintf(name, sizeof name, "Game%d%02d%02d.log", t.year, t.month, t.day);
  std::string path = GetProgramPath(name);
  // The path is empty when it would be too long; the line is then dropped silently.
  if (path.empty()) return;
  // Opened and closed for every line, so that a crash loses nothing.
  platform::AppendToFile(path, platform::Format("%02d/%02d/%02d     %02d:%02d:%02d      %s\r\n", t.year,
                                                t.month, t.day, t.hour, t.minute, t.second,
                                                message.c_str()));
}
