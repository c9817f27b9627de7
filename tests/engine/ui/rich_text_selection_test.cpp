// Selections in either direction, copied text with objects, paragraphs over
// wrapped lines, and text link runs.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/rich_text_selection.h"
#include "markup_fixture.h"

namespace {

// 60 pixels wide: ten characters of height 12 a line, lines 14 apart.
class SelectionTest : public MarkupTest {
 protected:
  void Add(std::string_view markup) {
    MarkupRun run = Scan(markup);
    for (GlyphRecord& g : run.glyphs) {
      if (g.object >= 0) g.object += int32_t(objects.size());
    }
    objects.insert(objects.end(), run.objects.begin(), run.objects.end());
    layout.Append(run.glyphs);
  }
  std::string Copy(TextPoint a, TextPoint b) {
    return SelectedText(layout, {a, b, true},
                        [&](int32_t object) { return objects.at(size_t(object)).copyText; });
  }

  RichTextLayout layout{60, 40};
  std::vector<MarkupObject> objects;
};

TEST_F(SelectionTest, EitherDirectionCopiesTheSameText) {
  Add("hello\nworld\nagain");
  EXPECT_EQ(Copy({13, 1}, {13, 15}), "llo\nwor");
  EXPECT_EQ(Copy({13, 15}, {13, 1}), "llo\nwor");
}

TEST_F(SelectionTest, EndBelowTheTextTakesEveryFollowingLine) {
  Add("ab\ncd\n");
  EXPECT_EQ(Copy({0, 0}, {50, 200}), "ab\ncd\n");
  EXPECT_EQ(Copy({50, 0}, {0, 14}), "c");  // no glyph at the first point: from the next one
}

TEST_F(SelectionTest, ObjectsCopyAsTheirCodes) {
  host.pictures["lq系统通知"] = {12, 12, 1};
  Add("a#悟空<z=lq系统通知>b");
  EXPECT_EQ(Copy({0, 0}, {59, 30}), "a#悟空[图片]b");
}

TEST_F(SelectionTest, InactiveSelectionCopiesNothing) {
  Add("abc");
  EXPECT_EQ(SelectedText(layout, {{0, 0}, {20, 0}, false}, [](int32_t) { return std::string("x"); }), "");
}

TEST_F(SelectionTest, ParagraphSpansItsWrappedLines) {
  Add("ab\n" + std::string(15, 'c') + "\nd");
  RichTextSelection paragraph = ParagraphAt(layout, 14);  // on the second wrapped line
  ASSERT_TRUE(paragraph.active);
  EXPECT_EQ(paragraph.anchor.x, 0);
  EXPECT_EQ(paragraph.anchor.y, 15);
  EXPECT_EQ(paragraph.end.x, 6 * 6 - 1);  // the line break behind the fifth 'c'
  EXPECT_EQ(paragraph.end.y, 28 + 11);
  EXPECT_EQ(Copy(paragraph.anchor, paragraph.end), std::string(15, 'c') + "\n");
  EXPECT_FALSE(ParagraphAt(layout, 99).active);
}

TEST_F(SelectionTest, TextLinkRunIsJoined) {
  parser.Settings().links = true;
  Add("see <e=l>http://a.cn/\xB0\xA1<> now");
  EXPECT_EQ(TextLinkAt(layout, 6), "http://a.cn/\xB0\xA1");
  EXPECT_EQ(TextLinkAt(layout, 0), "");
}

TEST_F(SelectionTest, LineBreakEndsATextLinkRun) {
  parser.Settings().links = true;
  Add("<e=l>http://a.cn\n");
  Add("<e=l>http://b.cn\n");
  EXPECT_EQ(TextLinkAt(layout, 0), "http://a.cn");
  EXPECT_EQ(TextLinkAt(layout, 11), "");  // the line break itself
  EXPECT_EQ(TextLinkAt(layout, 12), "http://b.cn");
}

}  // namespace
