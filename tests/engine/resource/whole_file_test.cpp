/*
 * Round-trips a file through paths that differ in letter case and slash style, then checks that
 * bad paths are refused.
 */
#include "engine/resource/whole_file.h"

#include <gtest/gtest.h>

#include "engine/resource/program_path.h"
#include "platform/clock.h"
#include "program_scratch.h"

namespace {

TEST(WholeFile, RoundTripThroughAConstPathWithSlashes) {
  ProgramScratch scratch;
  const std::string path = GetProgramDir() + "data/Out.BIN";  // the caller's text stays as it is
  std::filesystem::create_directories(scratch / "data");
  // The length 3 keeps the zero byte, at which a plain literal would end.
  ASSERT_TRUE(WriteWholeFile(path, std::string("a\0b", 3)));
  EXPECT_EQ(path, GetProgramDir() + "data/Out.BIN");
  std::optional<std::string> back = ReadWholeFile(GetProgramDir() + "DATA\\out.bin");
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, std::string("a\0b", 3));
}

TEST(WholeFile, FailuresAreRefusedAndLogged) {
  ProgramScratch scratch;
  // Fixes the date in the log's name and in its line.
  platform::ScopedFakeClock clock;
  EXPECT_FALSE(ReadWholeFile(""));
  EXPECT_FALSE(ReadWholeFile(GetProgramDir() + "missing.txt"));
  // The whole log is this one line, so the empty path above is refused without an entry.
  EXPECT_EQ(scratch.Read("Game20240305.log"),
            "2024/03/05     09:07:03      文件" + GetProgramDir() + "missing.txt 打开失败!\r\n");
  std::string tooLong = GetProgramDir() + std::string(300, 'n');
  EXPECT_FALSE(WriteWholeFile(tooLong, "x"));
  EXPECT_FALSE(ReadWholeFile(tooLong));
  EXPECT_FALSE(WriteWholeFile(GetProgramDir() + "no\\such\\dir\\f", "x"));
}

}  // namespace
