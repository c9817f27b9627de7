/*
 * Appends time-stamped text to a log file in the program's directory, one file per day. The
 * settings live in a single state whose mutex the public functions hold while they change it or
 * write. The file is opened and closed for each entry, so nothing is kept open between calls and a
 * new day simply leads to a new name.
 */
#include "net/net_log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/clock.h"
#include "platform/path.h"
#include "platform/text.h"

namespace {

struct LogState {
  std::mutex lock;
  std::string baseName = "VNXLog";
  uint32_t flags = 0x00080008;
};

// Locked from the first line on, so early writers on two threads are safe too.
LogState& State() {
  // Built on the first call, which C++ makes safe across threads, so logging also works during
  // static initialisation.
  static LogState state;
  return state;
}

std::string FilePathFor(const platform::LocalTime& t, const std::string& baseName) {
  char date[16];
  // The remainders hold the fields to 4, 2 and 2 digits, so 8 characters and the NUL fit.
  std::snprintf(date, sizeof date, "%04d%02d%02d", t.year % 10000, t.month % 100, t.day % 100);
  return platform::NativeProgramDir().str() + baseName + date + ".log";
}

// The caller must hold state.lock.
void AppendLocked(LogState& state, const std::string& text) {
  platform::LocalTime t = platform::GetLocalTime();
  if ((state.flags & kLogFlagFile) == 0) return;
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d  %02d:%02d:%02d  ", t.year % 10000,
                t.month % 100, t.day % 100, t.hour % 100, t.minute % 100, t.second % 100);
  std::string line = stamp + text;
  if (state.flags & kLogFlagCrLf) line += "\r\n";
  // Uses the same `t` as the stamp, so an entry written around midnight lands in the file of the
  // day it shows.
  std::FILE* f = std::fopen(FilePathFor(t, state.baseName).c_str(), "ab");
  if (f == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), f);
  std::fclose(f);
}

}  // namespace

void LogInit(const char* baseName, uint32_t flags) {
  LogState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  if (baseName != nullptr) state.baseName = baseName;
  // 0 keeps the current flags; turning the file off takes a non-zero value without kLogFlagFile.
  if (flags != 0) state.flags = flags;
}

void LogWrite(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // In the "C" locale whatever the UI toolkit set.
  std::string text = platform::FormatV(format, args);
  va_end(args);
  LogState& state = State();
  // Taken after formatting, so other writers wait only for the file work.
  std::lock_guard<std::mutex> guard(state.lock);
  AppendLocked(state, text);
}

// The text is written as it stands, so a percent sign in it is not read as a format.
void LogAppendLine(const std::string& text) {
  LogState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  AppendLocked(state, text);
}
