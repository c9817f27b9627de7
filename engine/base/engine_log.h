#pragma once
// The engine's log: one line per call, appended to the program folder's
// "Game<yyyymmdd>.log" of the day, the file opened and closed every time.
// Resource, entity and control errors are always written.

// printf-style; the message is cut to 1023 bytes (never inside a GBK character).
void EngineLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
