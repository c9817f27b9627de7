#include "game/game_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_last;
void Record(const char* line) { g_last = line; }

TEST(GameLog, LongLinesAreCutWithoutSplittingACharacter) {
  SetGameLogSink(&Record);
  const std::string head(1022, 'a');
  GameLog("%s%s", head.c_str(), "金块");  // the cut at 1023 bytes would fall inside 金
  EXPECT_EQ(g_last, head);
  GameLog("%d %.1f", -7, 2.5);
  EXPECT_EQ(g_last, "-7 2.5");
  SetGameLogSink(nullptr);
}

}  // namespace
