/*
 * Compares whole log files byte for byte, which works because a scratch folder starts the log
 * afresh and a fake clock fixes the date and time. The clock also picks the file name, so moving
 * it to another day starts another file.
 */
#include "engine/base/engine_log.h"

#include <gtest/gtest.h>

#include "engine/base/program_path.h"
#include "platform/clock.h"
#include "platform/path.h"
#include "tests/platform/scratch_dir.h"

namespace {

TEST(EngineLog, AppendsExactLinesToTheDaysFile) {
  platform_test::ScratchProgramDir scratch;
  platform::ScopedFakeClock clock;  // 5 March 2024, 09:07:03
  EngineLog("abc");
  // The two Chinese characters must arrive as the four GBK bytes BD F0 BF E9.
  EngineLog("%s=%d %.1f", "金块", 7, 2.5);
  EXPECT_EQ(scratch.Read("Game20240305.log"),
            "2024/03/05     09:07:03      abc\r\n"
            "2024/03/05     09:07:03      \xBD\xF0\xBF\xE9=7 2.5\r\n");
}

TEST(EngineLog, CutsLongMessagesTo1023BytesOnACharacterBoundary) {
  platform_test::ScratchProgramDir scratch;
  platform::ScopedFakeClock clock;
  std::string text = "x" + std::string(1100, '\xB0');  // 'x' then two-byte characters
  EngineLog("%s", text.c_str());
  std::string line = scratch.Read("Game20240305.log");
  const std::string prefix = "2024/03/05     09:07:03      ";
  ASSERT_EQ(line.substr(0, prefix.size()), prefix);
  // The message has 1 + 1100 bytes. The limit keeps 'x' and 511 whole pairs, 1 + 1022 = 1023, and
  // the 2 is the closing CR LF.
  EXPECT_EQ(line.size(), prefix.size() + 1023 + 2);
  clock->SetLocalTime({2024, 12, 31, 23, 59, 58, 0, 2});
  EngineLog("late");
  EXPECT_EQ(scratch.Read("Game20241231.log"), "2024/12/31     23:59:58      late\r\n");
}

TEST(EngineLog, UnwritableFolderWritesNothing) {
  platform::ScopedFakeClock clock;
  platform::ScopedProgramDir missing(platform::NativePath("/nonexistent-e2-folder/"));
  EngineLog("lost");  // must not crash or create anything
  EXPECT_FALSE(FileExists(GetProgramPath("Game20240305.log")));
}

TEST(ProgramPath, RefusesPathsOf260BytesOrMore) {
  platform_test::ScratchProgramDir scratch;
  std::string dir = platform::ProgramDir();
  ASSERT_EQ(dir.back(), '\\');
  EXPECT_EQ(GetProgramPath("a.txt"), dir + "a.txt");
  // 259 bytes is the longest path returned; one more gives an empty string.
  EXPECT_EQ(GetProgramPath(std::string(259 - dir.size(), 'n')).size(), 259u);
  EXPECT_EQ(GetProgramPath(std::string(260 - dir.size(), 'n')), "");
  scratch.Write("Sub/File.TXT", {1});
  // Lookup ignores case and accepts either separator.
  EXPECT_TRUE(ProgramFileExists("sub\\file.txt"));
  EXPECT_FALSE(ProgramFileExists("sub\\other.txt"));
}

}  // namespace
