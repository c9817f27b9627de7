#include <gtest/gtest.h>

#include <string>

#include "engine/ui/fit_caption.h"

namespace {

struct FitCase {
  const char* name;
  int w, h;
  const char* text;
  int hm, vm, fs;
  // expected
  const char* fitted;
  int size, pitch, rowSpace, x, y;
};

class FitCaptionTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitCaptionTest, Layout) {
  const FitCase& c = GetParam();
  std::string text = c.text;
  TextStyle style;
  CaptionPosition pos = FitCaption(c.w, c.h, text, style, c.hm, c.vm, c.fs);
  EXPECT_EQ(text, c.fitted);
  EXPECT_EQ(style.size, c.size);
  EXPECT_EQ(style.pitch, c.pitch);
  EXPECT_EQ(style.rowSpace, c.rowSpace);
  EXPECT_EQ(pos.x, c.x);
  EXPECT_EQ(pos.y, c.y);
  EXPECT_EQ(style.leftMargin, c.x);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitCaptionTest,
    ::testing::Values(
        // 2*80/6 = 26, capped by 30/1.5 = 20; one line, as two rows would be smaller.
        FitCase{"TwoChineseCharacters", 80, 30, "确定", 0, 0, 0, "确定", 20, 10, 0, 10, 5},
        FitCase{"TwoLetters", 80, 30, "OK", 0, 0, 0, "OK", 20, 20, 0, 20, 5},
        // Four characters in a square box: two rows of two give size 20 over 12.
        FitCase{"FourCharactersOnTwoRows", 60, 60, "一二三四", 0, 0, 0, "一二三四", 20, 0, 8, 10, 6},
        // Too small a size elides until 160 / (L + 2) reaches the minimum of 12.
        FitCase{"LongTextElidedToTheMinimumSize", 80, 30, "abcdefghijklmnopqrstuvwxyz", 0, 0, 0,
                "abcdefgh..", 12, 0, 0, 10, 9},
        // Margins given: (160 - 4*10) / 4 = 30, capped by 30 - 2*4 = 22.
        FitCase{"GivenMargins", 80, 30, "确定", 10, 4, 0, "确定", 22, 8, 0, 10, 4},
        // A fixed size too wide for the box: ".." without splitting a character.
        FitCase{"FixedSizeElidesOnACharacterBoundary", 60, 30, "ab中文字x", 0, 0, 16, "ab中..", 16, 0, 0,
                6, 7},
        FitCase{"FixedSizeShortTextKeepsItsFirstCharacter", 40, 30, "中文", 0, 0, 24, "中", 24, 0, 0, 8, 3},
        FitCase{"FixedSizeTinyTextVanishes", 10, 30, "OK", 0, 0, 24, "", 24, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<FitCase>& p) { return p.param.name; });

TEST(FitCaptionEmptyTest, GivesOriginAndLeavesTheStyle) {
  std::string text;
  TextStyle style;
  style.size = 17;
  style.pitch = 3;
  CaptionPosition pos = FitCaption(80, 30, text, style, 0, 0, 0);
  EXPECT_EQ(pos.x, 0);
  EXPECT_EQ(pos.y, 0);
  EXPECT_EQ(style.size, 17);
  EXPECT_EQ(style.pitch, 3);
}

TEST(ElideCaptionTest, NeverSplitsATwoByteCharacter) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (Case c : {Case{"abcdef", "ab.."}, {"ab中文", "ab.."}, {"abc中文", "abc.."}, {"a中文字", "a中.."},
                 {"中文字", "中.."},
                 // The trail byte of 丂 is below 0x80: counting high bytes would cut it in half.
                 {"x丂yz", "x.."}, {"xy丂z", "xy.."}, {"xx丂丂", "xx.."}}) {
    SCOPED_TRACE(c.in);
    std::string text = c.in;
    ElideCaption(text);
    EXPECT_EQ(text, c.out);
  }
}

}  // namespace
