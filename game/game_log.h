#pragma once
// The game library's log seam. Records and messages that arrive broken are
// refused with a line here; the application points the sink at its own log,
// until then lines go to stderr. Lines are GBK text without a line end.

#include <cstdarg>

using GameLogSink = void (*)(const char* line);

// Installs `sink` for the whole process; nullptr restores the stderr sink.
void SetGameLogSink(GameLogSink sink);

// Formats one line printf-style (cut at 1023 bytes) and hands it to the sink.
void GameLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
