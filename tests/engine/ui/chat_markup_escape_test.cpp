// Other players' texts: escaped, they show exactly as typed and never become
// markup; addresses and names from markup are checked.

#include <gtest/gtest.h>

#include "engine/ui/chat_markup_escape.h"
#include "engine/ui/chat_markup_url.h"
#include "markup_fixture.h"

namespace {

// Wraps each typed sample in the sender's own tags, scans the result and checks that it shows
// exactly as typed, with no object, no load request and one colour throughout. Further tests pin
// what happens to a character cut off after its first byte, and which addresses IsOpenableUrl
// accepts. Samples and addresses are table rows, so a new case needs only a new value.
class EscapedText : public MarkupFixture, public testing::TestWithParam<const char*> {};

TEST_P(EscapedText, ShowsAsTypedInsideTheSendersMarkup) {
  parser.Settings().links = true;
  parser.Settings().urlImages = true;
  std::string typed = GetParam();
  // Markup follows the text directly, so a badly escaped ending shows up: a bare "#" would pair
  // with the '<' behind it and show "<>!" where "#!" is expected.
  MarkupRun run = Scan("<c=255>" + EscapeChatMarkup(typed) + "<>#r!");
  // back() below is undefined on an empty vector, so the test must stop here.
  ASSERT_GE(run.glyphs.size(), 1u);
  EXPECT_EQ(Shown(run), typed + "!");
  EXPECT_TRUE(run.objects.empty());
  EXPECT_TRUE(host.loads.empty());
  for (size_t i = 0; i + 1 < run.glyphs.size(); ++i) EXPECT_EQ(run.glyphs[i].colour, 255u);
  EXPECT_EQ(run.glyphs.back().colour, 0x0000FFu);  // the sender's own markup behind it still works
}

INSTANTIATE_TEST_SUITE_P(
    Typed, EscapedText,
    testing::Values("hello", "#r#b", "<c=65280>", "<>", "#悟空", "<z=lq紫晶>", "##<<>>", "<url=http://a.cn>",
                    "<url_load=http://a.cn/p,n,1>", "#", "#12", "a\xD7\x5C<b", "\xB0\xA1#\xB0\xA1"));

TEST(EscapeChatMarkup, LoneLeadByteAtTheEndCannotSwallowTheNextTag) {
  EXPECT_EQ(EscapeChatMarkup("ab\x81"), "ab?");
  // The length 4 keeps the NUL in the string; it and the lead byte before it leave a single '?'.
  EXPECT_EQ(EscapeChatMarkup(std::string("a\x81\0b", 4)), "a?b");
  EXPECT_EQ(EscapeChatMarkup("\x81<"), "\x81<");  // one character: its second byte is not escaped
}

struct UrlCase {
  const char* url;
  bool openable;
};

class Urls : public testing::TestWithParam<UrlCase> {};

TEST_P(Urls, OnlyPlainHttpAndHttps) { EXPECT_EQ(IsOpenableUrl(GetParam().url), GetParam().openable) << GetParam().url; }

// A four-digit port passes, while an empty or six-digit one does not.
INSTANTIATE_TEST_SUITE_P(
    Addresses, Urls,
    testing::Values(UrlCase{"http://a.cn", true}, UrlCase{"HTTPS://www.a-b.cn:8080/p?q=1&r=2#f", true},
                    UrlCase{"http://a.cn/%E4%B8%AD", true}, UrlCase{"https://", false}, UrlCase{"http://:80/", false},
                    UrlCase{"http://a.cn:/", false}, UrlCase{"http://a.cn:123456/", false},
                    UrlCase{"http://user:pw@a.cn/", false}, UrlCase{"http://a.cn/a b", false},
                    UrlCase{"http://a.cn/\x01", false}, UrlCase{"http://a.cn/\xB0\xA1", false},
                    UrlCase{"http://a.cn/'x", false}, UrlCase{"http://a.cn\\@b.cn", false},
                    UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                    UrlCase{"mailto:a@a.cn", false}, UrlCase{"www.a.cn", false}, UrlCase{"", false},
                    UrlCase{" http://a.cn", false}, UrlCase{"http://-a.cn", false}));

TEST(IsOpenableUrl, LongAddressIsRefused) {
  // The prefix has 12 bytes, so the whole is 2060 and refused, while its first 2048 bytes pass.
  std::string url = "http://a.cn/" + std::string(2048, 'x');
  EXPECT_FALSE(IsOpenableUrl(url));
  EXPECT_TRUE(IsOpenableUrl(url.substr(0, 2048)));
}

}  // namespace
