#pragma once
// Collects the game log's lines for the duration of a test.

#include <string>
#include <vector>

#include "game/game_log.h"

class LogCapture {
 public:
  LogCapture() {
    Lines().clear();
    SetGameLogSink([](const char* line) { Lines().emplace_back(line); });
  }
  ~LogCapture() { SetGameLogSink(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
};
