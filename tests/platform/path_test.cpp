/*
 * Checks how program paths, GBK text with backslashes, become native UTF-8 paths with slashes, and
 * how the program's own folder is reported in both forms. The fixture builds a small tree in a
 * scratch folder, and results are compared as whole strings, so letter case and trailing slashes
 * count. The relative-path test also changes the working directory, which the whole process
 * shares, and puts it back before checking.
 */
#include "platform/path.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/platform/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::NativePath;

std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// How the program spells a native folder: GBK with backslashes.
std::string ProgramForm(const std::string& native) {
  std::string s = platform::Utf8ToGbk(native);
  // GBK trail bytes start at 0x40, so a 0x2F byte is a real slash even after the conversion.
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

class Paths : public testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_.path();
    fs::create_directories(root_ + Utf8(u8"Skins/乗"));
    std::ofstream(root_ + Utf8(u8"Skins/乗/Skin.INI")) << "x";
    // These two names differ only in case, so the scratch folder must be on a case-sensitive file
    // system.
    fs::create_directories(root_ + "Data/b");
    fs::create_directories(root_ + "Data/B");
  }

  platform_test::ScratchDir scratch_;
  std::string root_;
};

TEST_F(Paths, ResolvesEachComponentIgnoringCase) {
  struct Case {
    std::string program;  // below the scratch folder, GBK
    std::string native;   // expected, below the scratch folder, UTF-8
  } cases[] = {
      {"skins\\乗\\skin.ini", Utf8(u8"Skins/乗/Skin.INI")},  // 乗's trail byte is '\'
      {"SKINS\\乗\\", Utf8(u8"Skins/乗/")},
      {"skins\\乗\\New\\x.TXT", Utf8(u8"Skins/乗/New/x.TXT")},  // the missing tail is kept
      {"Nothing\\Skins", "Nothing/Skins"},  // nothing is resolved after a missing folder
      {"data\\\\b", "Data/b"},              // an exact match wins over another case
      {"DATA\\B", "Data/B"},
      {"Data\\.\\..\\skins", "Data/./../Skins"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ToNativePath(ProgramForm(root_) + c.program).str(), root_ + c.native)
        << c.native;
  }
}

TEST_F(Paths, RelativePathStaysRelative) {
  const fs::path previous = fs::current_path();
  fs::current_path(root_);
  std::string got = platform::ToNativePath("skins\\乗\\SKIN.ini").str();
  fs::current_path(previous);
  EXPECT_EQ(got, Utf8(u8"Skins/乗/Skin.INI"));
}

TEST(ProgramDir, IsTheExecutablesFolderUnlessOverridden) {
  std::string exeDir = fs::canonical("/proc/self/exe").parent_path().string() + "/";
  EXPECT_EQ(platform::NativeProgramDir().str(), exeDir);
  EXPECT_EQ(platform::ProgramDir(), ProgramForm(exeDir));
  {
    // Given without a trailing slash, yet both forms must end in one; the override lasts until
    // this block ends.
    platform::ScopedProgramDir dir(NativePath(Utf8(u8"/opt/钩/乗")));
    EXPECT_EQ(platform::NativeProgramDir().str(), Utf8(u8"/opt/钩/乗/"));
    EXPECT_EQ(platform::ProgramDir(), "\\opt\\钩\\乗\\");
  }
  EXPECT_EQ(platform::NativeProgramDir().str(), exeDir);
}

}  // namespace
