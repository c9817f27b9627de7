#include "platform/text.h"

#include <clocale>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/scratch_dir.h"

namespace {

// u8 literals stay UTF-8; plain literals are GBK in this program.
std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

TEST(Text, GbkAndUtf8RoundTrip) {
  struct Case {
    std::string gbk, utf8;
  } cases[] = {
      {"abc", "abc"},
      {"金块", Utf8(u8"金块")},
      {"\xBD\xF0", Utf8(u8"金")},
      {"乗\\x", Utf8(u8"乗\\x")},  // 乗 is 81 5C: its trail byte is a backslash
      {"\x80", Utf8(u8"€")},       // 0x80 is the euro sign, as on Windows
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::GbkToUtf8(c.gbk), c.utf8) << c.utf8;
    EXPECT_EQ(platform::Utf8ToGbk(c.utf8), c.gbk) << c.utf8;
    EXPECT_EQ(platform::Utf8ToGbkExact(c.utf8), c.gbk) << c.utf8;
  }
  EXPECT_EQ(std::string("乗"), "\x81\x5C");
}

TEST(Text, InvalidInputIsReplaced) {
  const std::string bad = Utf8(u8"\uFFFD");
  struct Case {
    std::string gbk, utf8;
  } gbkCases[] = {
      {"a\x81", "a" + bad},             // lead byte cut off at the end
      {"\x81" "0b", bad + "0b"},        // a lead before a non-trail: the byte is read again
      {"\xA1\x40z", bad + "z"},         // an unmapped pair is one character
      {"\xFF金", bad + Utf8(u8"金")},
  };
  for (const Case& c : gbkCases) EXPECT_EQ(platform::GbkToUtf8(c.gbk), c.utf8) << c.utf8;

  struct Back {
    std::string utf8, gbk;
  } utf8Cases[] = {
      {Utf8(u8"a😀金"), "a?金"},       // no GBK form: one '?' for the whole character
      {"x\xC3", "x?"},                 // cut-off sequence
      {"\xE4\xB8" "A", "??A"},         // broken sequence: one '?' per byte
      {"\xED\xA0\x80", "???"},         // a surrogate is not UTF-8
  };
  for (const Back& c : utf8Cases) {
    EXPECT_EQ(platform::Utf8ToGbk(c.utf8), c.gbk) << c.gbk;
    EXPECT_EQ(platform::Utf8ToGbkExact(c.utf8), std::nullopt) << c.gbk;
  }
}

TEST(Text, CutNeverSplitsACharacter) {
  struct Case {
    std::string text;
    size_t max;
    std::string want;
  } cases[] = {
      {"金块", 3, "金"},
      {"金块", 4, "金块"},
      {"a金", 2, "a"},
      {"a乗b", 3, "a乗"},
      {"abc", 0, ""},
      {"a\x81", 2, "a\x81"},  // a lone lead byte at the end is one byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::GbkCut(c.text, c.max), c.want) << c.text << " " << c.max;
  }
}

TEST(Text, LowerCasingLeavesTwoByteCharactersAlone) {
  // 丄 is 81 41: its trail byte is 'A'.
  std::string s = "丄AbC金Z\x80Q";
  platform::LowerAsciiGbk(s);
  EXPECT_EQ(s, "丄abc金z\x80q");
  EXPECT_EQ(std::string("丄"), "\x81\x41");
  EXPECT_TRUE(platform::GbkEqualsNoCase("Skins\\丄X", "skins\\丄x"));
  EXPECT_FALSE(platform::GbkEqualsNoCase("\x81\x41", "\x81\x61"));
  EXPECT_EQ(platform::ToLowerAscii("ABC\xE4\xB8\x80" "D"), "abc\xE4\xB8\x80" "d");
}

TEST(Text, FindSkipsTrailBytes) {
  const std::string s = "乗\\a\\";  // 81 5C 5C 61 5C
  EXPECT_EQ(platform::GbkFind(s, '\\'), 2u);
  EXPECT_EQ(platform::GbkFind(s, '\\', 3), 4u);
  EXPECT_EQ(platform::GbkFind(s, '\\', 1), 2u);
  EXPECT_EQ(platform::GbkFindLast(s, '\\'), 4u);
  EXPECT_EQ(platform::GbkFindLast("乗", '\\'), std::string_view::npos);
  EXPECT_EQ(platform::GbkFind("[丄]", ']'), 3u);
}

TEST(Text, ParseIntReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    int want;
  } cases[] = {
      {"12", 12},           {"  -34xyz", -34},    {"+5", 5},
      {"\t7;", 7},          {"abc", 0},           {"", 0},
      {"- 5", 0},           {"0x10", 0},          {"2147483647", INT_MAX},
      {"2147483648", INT_MAX}, {"-2147483648", INT_MIN}, {"-99999999999", INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ParseInt(c.text), c.want) << c.text;
}

TEST(Text, ParseDoubleReadsLikeAtof) {
  EXPECT_DOUBLE_EQ(platform::ParseDouble("1.5"), 1.5);
  EXPECT_DOUBLE_EQ(platform::ParseDouble(" -2.25e1abc"), -22.5);
  EXPECT_DOUBLE_EQ(platform::ParseDouble("3,5"), 3.0);
  EXPECT_DOUBLE_EQ(platform::ParseDouble("x"), 0.0);
}

TEST(Text, FormatLikePrintf) {
  EXPECT_EQ(platform::Format("%d|%u|%x|%X|%s|%c|%.2f|%g|%05d|%-3s|",
                             -7, 4000000000u, 255, 0xABu, "金块", 'q', 2.345, 0.5, 42, "a"),
            "-7|4000000000|ff|AB|金块|q|2.35|0.5|00042|a  |");
  std::string longText(1000, 'z');
  EXPECT_EQ(platform::Format("<%s>", longText.c_str()), "<" + longText + ">");
}

// A locale whose decimal point is ',' (as Qt's setlocale may install), built
// with localedef into the scratch folder.
class CommaLocale : public testing::Test {
 protected:
  void SetUp() override {
    const std::string source = scratch_.path() + "comma.def";
    std::ofstream(source) << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\n"
                             "grouping 3\nEND LC_NUMERIC\n";
    // No -f: localedef's built-in ASCII character map needs no locale data files.
    const std::string command =
        "localedef -c -i " + source + " " + scratch_.path() + "xx_XX >/dev/null 2>&1";
    [[maybe_unused]] int ignored = std::system(command.c_str());  // -c exits 1 on warnings
    setenv("LOCPATH", scratch_.path().c_str(), 1);
    if (!std::setlocale(LC_NUMERIC, "xx_XX")) {
      unsetenv("LOCPATH");
      GTEST_SKIP() << "localedef could not build a test locale";
    }
  }
  void TearDown() override {
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
  }

  platform_test::ScratchDir scratch_;
};

TEST_F(CommaLocale, NumbersKeepTheirMeaning) {
  char raw[32];
  std::snprintf(raw, sizeof raw, "%.1f", 1.5);
  ASSERT_EQ(std::string(raw), "1,5");  // the locale is in force
  EXPECT_EQ(platform::Format("%.1f %g %d", 1.5, 0.25, 1234567), "1.5 0.25 1234567");
  EXPECT_DOUBLE_EQ(platform::ParseDouble("2.5"), 2.5);
  EXPECT_EQ(platform::ParseInt("1.234"), 1);
}

}  // namespace

namespace {

TEST(TextHex, DigitsAndBytes) {
  EXPECT_EQ(platform::HexDigitValue('0'), 0);
  EXPECT_EQ(platform::HexDigitValue('f'), 15);
  EXPECT_EQ(platform::HexDigitValue('C'), 12);
  EXPECT_EQ(platform::HexDigitValue('g'), -1);
  uint8_t bytes[3] = {};
  EXPECT_TRUE(platform::ParseHexBytes("00aBfF", bytes));
  EXPECT_EQ(bytes[0], 0x00);
  EXPECT_EQ(bytes[1], 0xAB);
  EXPECT_EQ(bytes[2], 0xFF);
  EXPECT_FALSE(platform::ParseHexBytes("00aBf", bytes));   // short
  EXPECT_FALSE(platform::ParseHexBytes("00aBfF0", bytes));  // long
  EXPECT_FALSE(platform::ParseHexBytes("00a Ff", bytes));   // not a digit
}

}  // namespace
