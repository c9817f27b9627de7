/*
 * Builds each time-stamped line and hands it to the sink or, when there is none, to stderr in a
 * single write. TakeGameLog points the game library at GameLogToServerLog, which finds the
 * installed log through the shared atomic pointer and puts the thread's current Context prefix
 * before the line.
 */
#include "tools/table-server/server_log.h"

#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <ctime>

#include "game/game_log.h"
#include "platform/text.h"

namespace {

std::atomic<const ServerLog*> g_gameLogTarget{nullptr};
thread_local std::string g_context;

void GameLogToServerLog(const char* line) {
  if (const ServerLog* log = g_gameLogTarget.load()) log->Line("%s%s", g_context.c_str(), line);
}

}  // namespace

void ServerLog::Line(const char* format, ...) const {
  if (quiet_) return;
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  va_list args;
  va_start(args, format);
  std::string line = platform::Format("%02d:%02d:%02d.%03d ", local.tm_hour, local.tm_min, local.tm_sec,
                                      static_cast<int>(now.tv_usec / 1000)) +
                     platform::FormatV(format, args);
  va_end(args);
  if (sink_) return sink_(line);
  line += '\n';
  [[maybe_unused]] ssize_t written = write(STDERR_FILENO, line.data(), line.size());
}

void ServerLog::TakeGameLog() {
  g_gameLogTarget.store(this);
  SetGameLogSink(&GameLogToServerLog);
}

ServerLog::~ServerLog() {
  const ServerLog* self = this;
  // Clears the sink only if this log is still the installed one; after a later TakeGameLog by
  // another log the exchange fails and that log stays.
  if (g_gameLogTarget.compare_exchange_strong(self, nullptr)) SetGameLogSink(nullptr);
}

ServerLog::Context::Context(std::string prefix) : previous_(std::move(g_context)) {
  g_context = std::move(prefix);
}

ServerLog::Context::~Context() { g_context = std::move(previous_); }
