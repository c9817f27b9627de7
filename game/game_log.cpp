#include "game/game_log.h"

#include <atomic>
#include <cstdio>

namespace {

void StderrSink(const char* line) { std::fprintf(stderr, "%s\n", line); }

std::atomic<GameLogSink> g_sink{&StderrSink};

}  // namespace

void SetGameLogSink(GameLogSink sink) { g_sink.store(sink ? sink : &StderrSink); }

void GameLog(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  g_sink.load()(line);
}
