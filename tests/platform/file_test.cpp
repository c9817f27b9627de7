/*
 * Exercises whole-file reads and writes, appending, folders and deletion in a scratch directory.
 * Paths come in two forms: program paths are GBK with backslashes and match existing names
 * whatever their case, while a NativePath is UTF-8 and taken exactly. The tests often write
 * through one form and check through the other or std::filesystem.
 */
#include "platform/file.h"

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

// In C++20 a u8 literal is made of char8_t and does not convert to std::string by itself.
std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class Files : public testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_.path();
    fs::create_directories(root_ + "Data");
    programRoot_ = platform::Utf8ToGbk(root_);
    // Replacing bytes after the conversion is sound because '/' (0x2F) is never the second byte of
    // a GBK character.
    std::replace(programRoot_.begin(), programRoot_.end(), '/', '\\');
  }
  std::string Native(const std::u8string& rel) const {
    return root_ + reinterpret_cast<const char*>(rel.c_str());
  }

  platform_test::ScratchDir scratch_;
  std::string root_;
  std::string programRoot_;  // the same folder in GBK with backslashes
};

TEST_F(Files, WriteAndReadBackThroughAProgramPath) {
  // The explicit length keeps the zero byte, at which a plain C string would end. With \r\n and
  // 0xFF it shows that nothing is translated on the way.
  const std::string data("a\0b\r\n\xFF", 6);
  // The second GBK byte of 乗 is 0x5C, the same as a backslash, so splitting the path byte by byte
  // would cut the name in two.
  const std::string path = programRoot_ + "DATA\\乗.bin";
  const std::string before = path;
  ASSERT_TRUE(platform::WriteWholeFile(path, data));
  EXPECT_EQ(path, before);
  // DATA has to find the existing Data folder instead of creating a second one beside it.
  EXPECT_TRUE(fs::exists(Native(u8"Data/乗.bin")));
  EXPECT_EQ(platform::ReadWholeFile(programRoot_ + "data\\乗.BIN"), data);

  ASSERT_TRUE(platform::WriteWholeFile(NativePath(Native(u8"Data/乗.bin")), "xy"));
  EXPECT_EQ(platform::ReadWholeFile(path), "xy");  // truncated, not overwritten in part
  EXPECT_EQ(platform::ReadWholeFile(NativePath(root_ + "Data")), std::nullopt);
}

TEST_F(Files, FailuresAreReported) {
  EXPECT_EQ(platform::ReadWholeFile(programRoot_ + "missing.txt"), std::nullopt);
  EXPECT_EQ(platform::ReadWholeFile(""), std::nullopt);
  // Writing does not create missing parent folders, and neither does appending; MakeDirectories is
  // there for that.
  EXPECT_FALSE(platform::WriteWholeFile(programRoot_ + "no\\such\\dir.txt", "x"));
  EXPECT_FALSE(platform::AppendToFile(programRoot_ + "no\\such\\dir.txt", "x"));
}

TEST_F(Files, AppendCreatesThenAppends) {
  const std::string path = programRoot_ + "data\\Game.log";
  ASSERT_TRUE(platform::AppendToFile(path, "one\r\n"));
  ASSERT_TRUE(platform::AppendToFile(path, "two\r\n"));
  EXPECT_EQ(platform::ReadWholeFile(NativePath(root_ + "Data/Game.log")), "one\r\ntwo\r\n");
}

TEST_F(Files, ExistsMakeAndDelete) {
  std::ofstream(root_ + "Data/File.TXT") << "x";
  EXPECT_TRUE(platform::FileExists(programRoot_ + "data\\file.txt"));
  EXPECT_TRUE(platform::FileExists(programRoot_ + "data"));
  EXPECT_FALSE(platform::FileExists(programRoot_ + "data\\other.txt"));
  EXPECT_FALSE(platform::FileExists(NativePath(root_ + "Data/file.txt")));  // native: exact names

  ASSERT_TRUE(platform::MakeDirectories(programRoot_ + "DATA\\新\\Deeper"));
  EXPECT_TRUE(fs::is_directory(Native(u8"Data/新/Deeper")));
  EXPECT_TRUE(platform::MakeDirectories(programRoot_ + "data\\新"));  // already there
  // A file stands where a folder would be needed.
  EXPECT_FALSE(platform::MakeDirectories(programRoot_ + "data\\file.txt\\sub"));

  EXPECT_FALSE(platform::DeleteFile(programRoot_ + "data\\新"));  // a folder
  EXPECT_TRUE(platform::DeleteFile(programRoot_ + "DATA\\FILE.txt"));
  EXPECT_FALSE(fs::exists(root_ + "Data/File.TXT"));
  EXPECT_FALSE(platform::DeleteFile(programRoot_ + "data\\file.txt"));
}

TEST_F(Files, SubfoldersInNameOrder) {
  for (const char8_t* name : {u8"b", u8"A", u8"乗", u8"Ab", u8"😀"}) {
    fs::create_directories(Native(std::u8string(u8"Data/skins/") + name));
  }
  // A plain file among the folders, which must not be listed.
  std::ofstream(root_ + "Data/skins/c.txt") << "x";
  EXPECT_EQ(platform::ListSubfolders(programRoot_ + "data\\SKINS\\"),
            (std::vector<std::string>{"A", "Ab", "b", "乗"}));  // GBK cannot spell 😀
  // The native form returns UTF-8, so it can also name the folder that the GBK listing above
  // leaves out.
  EXPECT_EQ(platform::ListSubfolders(NativePath(root_ + "Data/skins")),
            (std::vector<std::string>{"A", "Ab", "b", Utf8(u8"乗"), Utf8(u8"😀")}));
  EXPECT_TRUE(platform::ListSubfolders(programRoot_ + "missing").empty());
}

}  // namespace
