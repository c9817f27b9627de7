// Links, pictures, animations, buttons and pictures by address: what each
// makes, when it is consumed, and what outside input cannot make it do.

#include <gtest/gtest.h>

#include "markup_fixture.h"

namespace {

// Scans tags with the links or urlImages setting on or off and checks the glyphs, objects and load
// requests that result. A glyph's object field is an index into run.objects, or -1 for none, and
// tests add the pictures they need to host.pictures. A tag may give an object, be consumed with
// nothing shown, or stay as its own text. Parser settings and host.loads carry over between scans
// inside a test, so the order of scans and setting changes matters.
class MarkupLinks : public MarkupFixture, public testing::Test {
 protected:
  MarkupLinks() { parser.Settings().links = true; }
};

TEST_F(MarkupLinks, UrlIsABlueUnderlinedRunWithItsLinkObject) {
  // A base colour other than the default lets the last checks tell a restored style from a reset
  // one.
  base.colour = 0x123456;
  MarkupRun run = Scan("<url=http://a.cn/x>y");
  ASSERT_EQ(Shown(run), "http://a.cn/xy");
  ASSERT_EQ(run.objects.size(), 1u);
  EXPECT_EQ(run.objects[0].kind, MarkupObjectKind::kLink);
  EXPECT_EQ(run.objects[0].address, "http://a.cn/x");
  // The address has 13 characters, so n is 13: glyphs 0 to 12 belong to the link and glyph 13 is
  // the "y" behind it.
  const size_t n = run.glyphs.size() - 1;
  for (size_t i = 0; i < n; ++i) {
    EXPECT_EQ(run.glyphs[i].colour, kColourBlue);
    EXPECT_EQ(run.glyphs[i].object, 0);
    EXPECT_TRUE(run.glyphs[i].flags & kGlyphObjectLink);
    EXPECT_TRUE(run.glyphs[i].flags & kGlyphUnderline);
  }
  EXPECT_TRUE(run.glyphs[0].flags & kGlyphLinkFirst);
  EXPECT_TRUE(run.glyphs[n - 1].flags & kGlyphLinkLast);
  EXPECT_FALSE(run.glyphs[1].flags & (kGlyphLinkFirst | kGlyphLinkLast));
  EXPECT_EQ(run.glyphs[n].colour, 0x123456u);
  EXPECT_EQ(run.glyphs[n].flags, kGlyphSingleByte);
  EXPECT_EQ(run.glyphs[n].object, -1);
}

TEST_F(MarkupLinks, UrlTextShowsItsTextAndKeepsTheHoverPicture) {
  MarkupRun run = Scan("<url_text=https://a.cn,临,lq紫晶>");
  ASSERT_EQ(Shown(run), "临");
  // A link of one character is both its first and its last glyph, so it carries both flags.
  EXPECT_EQ(run.glyphs[0].flags & (kGlyphLinkFirst | kGlyphLinkLast), kGlyphLinkFirst | kGlyphLinkLast);
  ASSERT_EQ(run.objects.size(), 1u);
  EXPECT_EQ(run.objects[0].tip, "lq紫晶");
}

TEST_F(MarkupLinks, LinksOffShowTheTextInTheCurrentStyle) {
  parser.Settings().links = false;
  MarkupRun run = Scan("<url=http://a.cn>");
  EXPECT_EQ(Shown(run), "http://a.cn");
  EXPECT_TRUE(run.objects.empty());
  EXPECT_EQ(run.glyphs[0].flags, kGlyphSingleByte);
}

// Only plain http and https addresses become links; anything else shows as
// the text it is.
TEST_F(MarkupLinks, AddressThatMayNotBeOpenedMakesNoLink) {
  // The addresses fail on a scheme other than http or https, a quote, a user part or an empty
  // host.
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "http://a.cn/\"x", "ftp://a.cn",
                              "http://user@a.cn/", "http:///x"}) {
    MarkupRun run = Scan(std::string("<url_text=") + address + ",go>");
    EXPECT_EQ(Shown(run), "go") << address;
    EXPECT_TRUE(run.objects.empty()) << address;
    // 0 is the base colour here, so the text did not take the link's blue.
    EXPECT_EQ(run.glyphs[0].colour, 0u) << address;
  }
}

TEST_F(MarkupLinks, ButtonNeedsLinksAnAddressAndTwoParts) {
  host.pictures["btn"] = {30, 12, 2};
  MarkupRun run = Scan("<url_btn=http://a.cn/vip,btn,60,0>");
  ASSERT_EQ(Shown(run), "{btn}");
  EXPECT_EQ(run.objects[0].kind, MarkupObjectKind::kButton);
  EXPECT_EQ(run.objects[0].copyText, "http://a.cn/vip");
  EXPECT_EQ(run.glyphs[0].width, 60);  // W replaces the frame's width, H 0 keeps its height
  EXPECT_EQ(run.glyphs[0].height, 12);
  EXPECT_EQ(Shown("<url_btn=http://a.cn,missing>x"), "x");  // consumed, nothing shown
  // Without a picture part the tag is no button and stays text, unlike the tag above, whose
  // picture is named but does not exist.
  EXPECT_EQ(Shown("<url_btn=http://a.cn>"), "<url_btn=http://a.cn>");
  EXPECT_EQ(Shown("<url_btn=javascript:x,btn>"), "<url_btn=javascript:x,btn>");
  parser.Settings().links = false;
  EXPECT_EQ(Shown("<url_btn=http://a.cn,btn>"), "<url_btn=http://a.cn,btn>");
}

TEST_F(MarkupLinks, ChatButtonNeedsBothPictures) {
  host.pictures["btn"] = {30, 12, 1};
  host.pictures["tip"] = {50, 20, 1};
  // The parts are address, button picture and tip picture; a fourth changes nothing.
  MarkupRun run = Scan("<url_btn2=http://a.cn,btn,tip,ignored>");
  ASSERT_EQ(Shown(run), "{btn}");
  EXPECT_EQ(run.objects[0].kind, MarkupObjectKind::kChatUrlButton);
  EXPECT_EQ(run.objects[0].tip, "tip");
  // A tip picture that does not exist drops the whole button, while a tip part left out, as in the
  // next check, leaves the tag as text.
  EXPECT_EQ(Shown("<url_btn2=http://a.cn,btn,none>x"), "x");
  EXPECT_EQ(Shown("<url_btn2=http://a.cn,btn>"), "<url_btn2=http://a.cn,btn>");
  // This tag belongs to the chat variant alone: both pictures exist, yet it now shows as text.
  parser.Settings().chat = false;
  EXPECT_EQ(Shown("<url_btn2=http://a.cn,btn,tip>"), "<url_btn2=http://a.cn,btn,tip>");
}

struct PictureCase {
  const char* markup;
  int frame;
  uint16_t width;
  uint16_t height;
};

class PictureSizes : public MarkupFixture, public testing::TestWithParam<PictureCase> {};

TEST_P(PictureSizes, FrameSizeUnlessFourPartsGiveAnother) {
  const PictureCase& c = GetParam();
  MarkupRun run = Scan(c.markup);
  ASSERT_EQ(run.glyphs.size(), 1u) << c.markup;
  EXPECT_EQ(run.glyphs[0].flags, kGlyphControl);
  EXPECT_EQ(run.objects[0].frame, c.frame);
  EXPECT_EQ(run.objects[0].copyText, "[图片]");
  EXPECT_EQ(run.glyphs[0].width, c.width);
  EXPECT_EQ(run.glyphs[0].height, c.height);
}

// The picture's own frame is 16 by 14. A size of 0, a negative one or 99999 keeps the frame's
// value for that side alone: in the last row "x" reads as frame 0, width 0 keeps 16 and height 40
// replaces 14.
INSTANTIATE_TEST_SUITE_P(Objects, PictureSizes,
                         testing::Values(PictureCase{"<z=lq紫晶>", 0, 16, 14}, PictureCase{"<z=lq紫晶,3>", 3, 16, 14},
                                         PictureCase{"<z=lq紫晶,1,32,28>", 1, 32, 28},
                                         PictureCase{"<z=lq紫晶,1,32>", 1, 16, 14},  // three parts: no size
                                         PictureCase{"<z=lq紫晶,0,-5,99999>", 0, 16, 14},
                                         PictureCase{"<m=lq紫晶,x,0,40>", 0, 16, 40}));

// The tag is still consumed, so a bad frame number does not bring its text back.
TEST_F(MarkupTest, NegativeFrameShowsNothing) { EXPECT_EQ(Shown("<z=lq紫晶,-1>x"), "x"); }

class UrlImages : public MarkupFixture, public testing::Test {
 protected:
  UrlImages() { parser.Settings().urlImages = true; }
};

TEST_F(UrlImages, RequestCarriesNameAddressSaveAndExtra) {
  EXPECT_EQ(Shown("<url_load=http://a.cn/p.png,face1,TRUE,more>x"), "x");
  ASSERT_EQ(host.loads.size(), 1u);
  EXPECT_EQ(host.loads[0].url, "http://a.cn/p.png");
  EXPECT_EQ(host.loads[0].name, "face1");
  EXPECT_TRUE(host.loads[0].save);
  EXPECT_EQ(host.loads[0].extra, "more");
  // Requests add up in host.loads, so this one is at index 1. With the third and fourth parts left
  // out, save is false and extra is unset.
  Scan("<url_load=http://a.cn/p.png,face2>");
  ASSERT_EQ(host.loads.size(), 2u);
  EXPECT_FALSE(host.loads[1].save);
  EXPECT_FALSE(host.loads[1].extra);
}

// A name from the markup becomes a file name in the picture folder when the
// picture is saved, so it may not leave the folder; only http and https are
// fetched.
TEST_F(UrlImages, HostileRequestIsNotMade) {
  // Names with a slash, a backslash or a leading dot are refused, as are a file address and a
  // missing name; each such tag shows as typed.
  for (const char* tag : {"<url_load=http://a.cn/p,../../x,1>", "<url_load=http://a.cn/p,a/b,1>",
                          "<url_load=http://a.cn/p,a\\b,1>", "<url_load=file:///etc/passwd,a,1>",
                          "<url_load=http://a.cn/p>", "<url_load=http://a.cn/p,.hidden>"}) {
    EXPECT_EQ(Shown(tag), tag);
  }
  EXPECT_TRUE(host.loads.empty());
  // The name has to be checked by whole characters: a bytewise search for a backslash would refuse
  // this one too.
  Scan("<url_load=http://a.cn/p,\xD7\x5C>");  // 0x5C is the second byte of the name's character
  EXPECT_EQ(host.loads.size(), 1u);
}

TEST_F(UrlImages, BaseVariantTakesTheDownloadsResult) {
  parser.Settings().chat = false;
  // The result stays 0 for the rest of the test. With chat off it turns the tag back into text;
  // with chat on the tag is consumed all the same.
  host.loadResult = 0;
  EXPECT_EQ(Shown("<url_load=http://a.cn/p,n>"), "<url_load=http://a.cn/p,n>");
  parser.Settings().chat = true;
  EXPECT_EQ(Shown("<url_load=http://a.cn/p,n>x"), "x");
  parser.Settings().urlImages = false;
  EXPECT_EQ(Shown("<url_load=http://a.cn/p,n>"), "<url_load=http://a.cn/p,n>");
  // The first two scans each made a request, even the one that ended as text; with urlImages off
  // the third made none.
  EXPECT_EQ(host.loads.size(), 2u);
}

}  // namespace
