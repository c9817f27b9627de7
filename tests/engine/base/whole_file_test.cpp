/*
 * Writes and reads whole files under a scratch program folder, then checks which failures leave a
 * line in the log.
 */
#include "engine/base/whole_file.h"

#include <gtest/gtest.h>

#include "engine/base/program_path.h"
#include "platform/clock.h"
#include "platform/path.h"
#include "tests/platform/scratch_dir.h"

namespace {

TEST(WholeFile, RoundTripThroughAConstPathWithSlashes) {
  platform_test::ScratchProgramDir scratch;
  const std::string path = platform::ProgramDir() + "data/Out.BIN";  // the caller's text stays as it is
  std::filesystem::create_directories(scratch / "data");
  // The explicit length 3 keeps the embedded zero byte, which a plain C string would cut off.
  ASSERT_TRUE(WriteWholeFile(path, std::string("a\0b", 3)));
  EXPECT_EQ(path, platform::ProgramDir() + "data/Out.BIN");
  // Other case and other separators must still find the same file.
  std::optional<std::string> back = ReadWholeFile(platform::ProgramDir() + "DATA\\out.bin");
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, std::string("a\0b", 3));
}

TEST(WholeFile, FailuresAreRefusedAndLogged) {
  platform_test::ScratchProgramDir scratch;
  platform::ScopedFakeClock clock;
  EXPECT_FALSE(ReadWholeFile(""));
  EXPECT_FALSE(ReadWholeFile(platform::ProgramDir() + "missing.txt"));
  // Comparing the whole log shows that the empty path was refused without a line of its own.
  EXPECT_EQ(scratch.Read("Game20240305.log"),
            "2024/03/05     09:07:03      文件" + platform::ProgramDir() + "missing.txt 打开失败!\r\n");
  std::string tooLong = platform::ProgramDir() + std::string(300, 'n');
  EXPECT_FALSE(WriteWholeFile(tooLong, "x"));
  EXPECT_FALSE(ReadWholeFile(tooLong));
  EXPECT_FALSE(WriteWholeFile(platform::ProgramDir() + "no\\such\\dir\\f", "x"));
}

}  // namespace
