#include "game/game_log.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/text.h"

namespace {

void StderrSink(const char* line) { std::fprintf(stderr, "%s\n", line); }

std::atomic<GameLogSink> g_sink{&StderrSink};

}  // namespace

void SetGameLogSink(GameLogSink sink) { g_sink.store(sink ? sink : &StderrSink); }

// Formatted in the "C" locale whatever Qt set, and cut to the 1023 bytes of
// the original line buffer without splitting a character.
void GameLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = platform::FormatV(format, args);
  va_end(args);
  line.resize(platform::GbkCutLength(line, 1023));
  g_sink.load()(line.c_str());
}
