/*
 * Checks what reaches the daily log file under different flag words, with a scratch folder and a
 * fake clock that make file names and stamps predictable. Each test calls LogInit before it
 * writes, as the log's name and flags are global.
 */
#include "net/net_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "tests/platform/scratch_dir.h"

namespace {

class NetLogTest : public testing::Test {
 protected:
  // The settings outlast a test, so a fixed name and flag word replace those the test chose.
  void TearDown() override { LogInit("VNXLog", 0x00080008); }
  std::string Read(const std::string& name) { return scratch_.Read(name); }

  platform_test::ScratchProgramDir scratch_;
};

TEST_F(NetLogTest, GameFlagsWriteStampedCrLfLinesToTheDailyFile) {
  platform::ScopedFakeClock clock;
  clock->SetLocalTime({2026, 12, 17, 8, 5, 9, 0, 4});
  LogInit("Game", 0xA001D);
  LogWrite("packet length error! len = %ld", 4001L);
  std::string long_text(6000, 'x');  // longer than any fixed buffer: written whole
  LogWrite("%s", long_text.c_str());
  EXPECT_EQ(Read("Game20261217.log"),
            "2026/12/17  08:05:09  packet length error! len = 4001\r\n"
            "2026/12/17  08:05:09  " + long_text + "\r\n");
  clock->SetLocalTime({2026, 12, 18, 0, 0, 1, 0, 5});
  // Only the clock has moved, without a new LogInit: the date is looked up for the write, not kept
  // from the start.
  LogWrite("next day");
  EXPECT_EQ(Read("Game20261218.log"), "2026/12/18  00:00:01  next day\r\n");
}

TEST_F(NetLogTest, WithoutTheFileFlagNothingIsWritten) {
  platform::ScopedFakeClock clock;
  LogInit("Quiet", 0x8);
  LogWrite("hidden");
  // Not even an empty file may appear.
  EXPECT_TRUE(std::filesystem::is_empty(scratch_.path()));
}

TEST_F(NetLogTest, WithoutTheCrLfFlagLinesHaveNoEnd) {
  platform::ScopedFakeClock clock;
  clock->SetLocalTime({2026, 1, 2, 3, 4, 5, 0, 5});
  LogInit("Bare", 0x80000);
  LogWrite("a");
  LogWrite("b");
  EXPECT_EQ(Read("Bare20260102.log"), "2026/01/02  03:04:05  a2026/01/02  03:04:05  b");
}

}  // namespace
