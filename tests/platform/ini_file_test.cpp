/*
 * Checks reading, writing and deleting ini entries through the private-profile calls. Put lays
 * down exact bytes in a scratch file, the calls work on its path, and Bytes reads the file back so
 * that a write is judged byte for byte. Reads share one sample text in which the lines stand for
 * different parsing rules; writes are mostly listed as before and after pairs. Non-ASCII
 * characters in the tables take two bytes, and sizes count bytes, not characters.
 */
#include "platform/ini_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/file.h"
#include "platform/text.h"
#include "tests/platform/scratch_dir.h"

namespace {

using platform::NativePath;

// 乗 is 81 5C, 乚 is 81 5D (']'), 乕 is 81 5B ('['), 丄 is 81 41 ('A').
const std::string kSample =
    "; settings\r\n"
    "orphan=before any section\r\n"
    "[Main]\r\n"
    "Name = 金块 \r\n"
    "Quoted = \"  padded  \"\r\n"
    "Single='x'\r\n"
    "Mixed=\"a'\r\n"
    "Empty=\r\n"
    "Blank =   \r\n"
    "Num = -42abc\r\n"
    "QNum=\"15\"\r\n"
    "NoDigits=abc\r\n"
    "Plus=+7\r\n"
    "Dup=first\r\n"
    "dup=second\r\n"
    "Long=金块金块\r\n"
    "NoEquals\r\n"
    "乗=trail is a backslash\n"
    "[丄]\r\n"
    "k=upper trail\r\n"
    "[main]\r\n"
    "Extra=only in the second Main\r\n"
    "[  Spaced  ]\r\n"
    "k = spaced section\r\n"
    "[乚]\r\n"
    "k=bracket trail\r\n"
    "[乕x]\r\n"
    "k=open bracket trail";

class Ini : public testing::Test {
 protected:
  // Sets the path without creating a file; MissingFileReadsDefaults depends on that.
  void SetUp() override { path_ = scratch_.path() + "Settings.ini"; }
  // A failed ASSERT leaves only this helper, and the calling test carries on.
  void Put(const std::string& bytes) { ASSERT_TRUE(platform::WriteWholeFile(NativePath(path_), bytes)); }
  std::optional<std::string> Bytes() const { return platform::ReadWholeFile(NativePath(path_)); }

  platform_test::ScratchDir scratch_;
  std::string path_;  // ASCII, so the same in native and program form
};

// Names match whatever the case of their ASCII letters, but a two-byte character has to match
// exactly. 丄 is 81 41, so 81 61 is another name, although 41 and 61 alone are 'A' and 'a'. In the
// same way the ']' inside 乚 must not end a section header.
TEST_F(Ini, ReadTable) {
  Put(kSample);
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    // Includes the closing zero. Size 4 leaves three bytes, which is one two-byte character and a
    // half, and the half is dropped. Sizes 1 and 0 leave no room for text.
    size_t size;
    std::string want;
  } cases[] = {
      {"Main", "Name", "d", 260, "金块"},
      {"MAIN", "nAME", "d", 260, "金块"},
      {"Main", "Quoted", "d", 260, "  padded  "},
      {"Main", "Single", "d", 260, "x"},
      {"Main", "Mixed", "d", 260, "\"a'"},  // quotes that do not match stay
      {"Main", "Empty", "d", 260, ""},      // empty is not absent
      {"Main", "Blank", "d", 260, ""},
      {"Main", "Dup", "d", 260, "first"},
      {"Main", "Extra", "def", 260, "def"},  // only the first [Main] is read
      {"Main", "Nope", "def  ", 260, "def"},  // the default loses its trailing spaces
      {"Main", "NoEquals", "def", 260, "def"},
      {"Main", "orphan", "def", 260, "def"},
      {"Main", "; settings", "def", 260, "def"},
      {"Nope", "Name", " d", 260, " d"},
      {"Main", "乗", "d", 260, "trail is a backslash"},
      {"丄", "K", "d", 260, "upper trail"},
      {"\x81\x61", "k", "d", 260, "d"},  // a trail byte is not a letter
      {"spaced", "K", "d", 260, "spaced section"},
      {"乚", "k", "d", 260, "bracket trail"},
      {"乕X", "k", "d", 260, "open bracket trail"},
      {"Main", "Long", "d", 9, "金块金块"},
      {"Main", "Long", "d", 8, "金块金"},  // 7 bytes fit: three characters
      {"Main", "Long", "d", 4, "金"},
      {"Main", "Long", "d", 1, ""},
      {"Main", "Nope", "金块", 4, "金"},  // the default is cut too
      {"Main", "Name", "d", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::GetPrivateProfileString(c.section, c.key, c.def, c.size, path_), c.want)
        << c.section << "/" << c.key << " " << c.size;
  }
}

// The default 9 stands in for an absent key and also for an empty or blank value. A value with
// text but no number gives 0 instead. Parsing stops at the first character that is not a digit, so
// -42abc gives -42, and matching quotes are removed first.
TEST_F(Ini, ReadIntegers) {
  Put(kSample);
  struct Case {
    const char* key;
    int want;
  } cases[] = {
      {"Num", -42}, {"QNum", 15}, {"NoDigits", 0}, {"Plus", 7}, {"Empty", 9}, {"Blank", 9},
      {"Nope", 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::GetPrivateProfileInt("main", c.key, 9, path_), c.want) << c.key;
  }
}

TEST_F(Ini, MissingFileReadsDefaults) {
  EXPECT_EQ(platform::GetPrivateProfileString("A", "k", "def", 260, path_), "def");
  EXPECT_EQ(platform::GetPrivateProfileInt("A", "k", -3, path_), -3);
  // Reading must not create the file as a side effect.
  EXPECT_FALSE(Bytes().has_value());
}

TEST_F(Ini, BufferShape) {
  Put(kSample);
  char buffer[8];
  // The filler makes a missing terminator visible: without it the text would run on into 'z'.
  std::memset(buffer, 'z', sizeof buffer);
  // The value has 8 bytes and the buffer 8, one of them for the zero. Three whole characters fit,
  // and the result counts their 6 bytes without the zero.
  EXPECT_EQ(platform::GetPrivateProfileString("Main", "Long", "", buffer, sizeof buffer, path_), 6u);
  EXPECT_EQ(std::string(buffer), "金块金");  // zero-terminated inside the buffer
  // A null default acts as an empty string, and the buffer still gets its terminator.
  EXPECT_EQ(platform::GetPrivateProfileString("Main", "Nope", nullptr, buffer, sizeof buffer, path_),
            0u);
  EXPECT_EQ(std::string(buffer), "");
  buffer[0] = 'z';
  // With size 0 there is no room even for the terminator, so the buffer must stay untouched.
  EXPECT_EQ(platform::GetPrivateProfileString("Main", "Name", "", buffer, 0, path_), 0u);
  EXPECT_EQ(buffer[0], 'z');
}

TEST_F(Ini, WriteTable) {
  struct Case {
    std::optional<std::string> before;  // nothing: no file
    const char* section;
    const char* key;
    // Null deletes the key, and with a null key as well the whole section goes. An empty string is
    // a real value: k=1 becomes k= and the line stays.
    const char* value;
    // A replacement swaps everything between '=' and the line end, so "  X = old value " becomes "
    // X =new". An added key follows the section's last entry, ahead of the comment and blank line
    // before [B]. Deleting a section takes its lines up to the next header, comments included, and
    // only the first section of that name.
    std::optional<std::string> after;
  } cases[] = {
      // new file, new section, new key
      {std::nullopt, "S", "k", "v", "[S]\r\nk=v\r\n"},
      {"[A]\r\nx=1\r\n", "B", "y", "2", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
      {"[A]\r\nx=1", "B", "y", "2", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
      {"[A]\r\nx=1\r\n; about B\r\n\r\n[B]\r\nz=3\r\n", "a", "y", "2",
       "[A]\r\nx=1\r\ny=2\r\n; about B\r\n\r\n[B]\r\nz=3\r\n"},
      {"[A]\r\n[B]\r\n", "A", "k", "v", "[A]\r\nk=v\r\n[B]\r\n"},
      {"[A]\r\nx=1", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
      {"[A]\r\nk=1\r\n[a]\r\nk=2\r\n", "A", "j", "3", "[A]\r\nk=1\r\nj=3\r\n[a]\r\nk=2\r\n"},
      // replace in place: every other byte stays
      {"; c\r\n[A]\r\n  X = old value \r\ny=2\n[B]\r\nx=keep\r\n", "a", "x", "new",
       "; c\r\n[A]\r\n  X =new\r\ny=2\n[B]\r\nx=keep\r\n"},
      {"[A]\r\nk=1\r\nK=2\r\n", "A", "k", "9", "[A]\r\nk=9\r\nK=2\r\n"},
      {"[A]\r\nk=1", "A", "k", "", "[A]\r\nk="},
      {"[乗]\r\n丄=1\r\n", "乗", "丄", "金", "[乗]\r\n丄=金\r\n"},
      // delete a key or a section
      {"[A]\r\nx=1\r\ny=2\r\n", "A", "X", nullptr, "[A]\r\ny=2\r\n"},
      {"[A]\r\nx=1\r\n", "A", "nope", nullptr, "[A]\r\nx=1\r\n"},
      {std::nullopt, "A", "x", nullptr, std::nullopt},
      {"[A]\r\nx=1\r\n[B]\r\ny=2\r\n; c\r\n[C]\r\nz=3\r\n", "b", nullptr, nullptr,
       "[A]\r\nx=1\r\n[C]\r\nz=3\r\n"},
      {"[A]\r\nx=1\r\n[B]\r\ny=2", "B", nullptr, nullptr, "[A]\r\nx=1\r\n"},
      {"[A]\r\nx=1\r\n[a]\r\ny=2\r\n", "A", nullptr, nullptr, "[a]\r\ny=2\r\n"},
      {std::nullopt, "A", nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    // Rows share one path, so the last row's file must go first, or a row that starts with no file
    // would not. The result is ignored because there may be nothing to remove.
    std::remove(path_.c_str());
    if (c.before) Put(*c.before);
    // Deleting something that does not exist also counts as success, and does not create a file.
    EXPECT_TRUE(platform::WritePrivateProfileString(c.section, c.key, c.value, path_))
        << c.before.value_or("(none)");
    EXPECT_EQ(Bytes(), c.after) << c.before.value_or("(none)");
  }
}

TEST_F(Ini, WriteFailures) {
  Put("[A]\r\nx=1\r\n");
  // Without a section there is nowhere to write: the call fails and the file keeps its bytes.
  EXPECT_FALSE(platform::WritePrivateProfileString(nullptr, "x", "2", path_));
  EXPECT_EQ(Bytes(), "[A]\r\nx=1\r\n");
  EXPECT_FALSE(platform::WritePrivateProfileString("A", "x", "2", scratch_.path() + "no/such.ini"));
}

// Files written by other programs: UTF-8 with a byte-order mark, lines ended
// by a CR alone, names handed over with spaces around them.
TEST_F(Ini, FilesFromOtherPrograms) {
  const std::string mark = "\xEF\xBB\xBF";
  // The file holds UTF-8 while the calls take and return two-byte text, so names have to be
  // matched across the two encodings.
  Put(mark + platform::GbkToUtf8("[游戏]\r\n名字=金块\r\n"));
  EXPECT_EQ(platform::GetPrivateProfileString("游戏", "名字", "", 64, path_), "金块");
  ASSERT_TRUE(platform::WritePrivateProfileString("游戏", "名字", "银块", path_));
  // The write keeps the mark and stores the new value in the file's own encoding.
  EXPECT_EQ(Bytes(), mark + platform::GbkToUtf8("[游戏]\r\n名字=银块\r\n"));

  Put("[A]\rx=1\ry=2");
  EXPECT_EQ(platform::GetPrivateProfileInt("A", "x", 0, path_), 1);
  EXPECT_EQ(platform::GetPrivateProfileInt("A", "y", 0, path_), 2);
  ASSERT_TRUE(platform::WritePrivateProfileString("A", "x", "3", path_));
  // The lone CRs survive the write, and the last line still gets no line end.
  EXPECT_EQ(Bytes(), "[A]\rx=3\ry=2");

  EXPECT_EQ(platform::GetPrivateProfileInt(" A ", "\tx ", 0, path_), 3);
  std::remove(path_.c_str());
  // Spaces around names are dropped on writing too. If they were kept, the second call would add
  // another section instead of replacing v with w.
  ASSERT_TRUE(platform::WritePrivateProfileString(" B ", " k ", "v", path_));
  ASSERT_TRUE(platform::WritePrivateProfileString("B", "k", "w", path_));
  EXPECT_EQ(Bytes(), "[B]\r\nk=w\r\n");
}

TEST_F(Ini, ProgramPathIsResolved) {
  Put("[A]\r\nx=1\r\n");
  std::string programPath = path_;
  // Backslashes and capitals turn a path such as /tmp/a/Settings.ini into \TMP\A\SETTINGS.INI,
  // which has to lead back to the existing file.
  std::replace(programPath.begin(), programPath.end(), '/', '\\');
  for (char& c : programPath) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ASSERT_TRUE(platform::WritePrivateProfileString("A", "x", "2", programPath));
  EXPECT_EQ(platform::GetPrivateProfileInt("A", "x", 0, programPath), 2);
  // Read through the native path, so a write that had made a second file would show here.
  EXPECT_EQ(Bytes(), "[A]\r\nx=2\r\n");
}

}  // namespace
