/*
 * Checks how query text is joined to a link and which links pass two host tests. The list test
 * accepts a listed domain and whatever lies below it; the platform test accepts only the site's
 * own host. Both must take the host out of the link first, so many cases put the wanted name
 * elsewhere: in the path, query, fragment or user-info. SignQuery builds the query text that
 * carries the user id and the escaped sign.
 */
#include "client/web_url.h"

#include <gtest/gtest.h>

namespace {

TEST(AppendUrlQuery, JoinsWithQuestionMarkOrAmpersand) {
  EXPECT_EQ(AppendUrlQuery("http://a.cn/p", "x=1"), "http://a.cn/p?x=1");
  EXPECT_EQ(AppendUrlQuery("http://a.cn/p?y=2", "x=1"), "http://a.cn/p?y=2&x=1");
  // A question mark anywhere in the link selects the ampersand, even when nothing follows it yet.
  EXPECT_EQ(AppendUrlQuery("http://a.cn/p?", "x=1"), "http://a.cn/p?&x=1");
  EXPECT_EQ(AppendUrlQuery("http://a.cn/p", ""), "http://a.cn/p");
}

TEST(IsUrlAllowedByList, ListedDomainsAndTheirSubdomainsOnLabelBoundaries) {
  // b.c.d allows itself and a.b.c.d, but neither its parent c.d nor ab.c.d, which merely ends in
  // the same letters.
  const std::vector<std::string> list = {"b.c.d", "good.com", "127.0.0.1"};
  const struct {
    const char* url;
    bool allowed;
  } cases[] = {
      {"http://a.b.c.d/page", true},
      {"http://b.c.d/", true},
      {"http://c.d/", false},
      {"http://x.a.b.c.d/", true},
      {"http://ab.c.d/", false},  // not on a label boundary
      {"http://good.com.evil.example/", false},
      {"http://evilgood.com/", false},
      {"https://www.good.com/secure", true},  // https is judged by the list too
      {"HTTP://WWW.GOOD.COM/", true},
      {"http://www.good.com:8080/", true},
      {"http://user:pw@www.good.com/", true},
      {"http://www.good.com@evil.example/", false},  // user-info is not the host
      {"http://evil.example?.good.com", false},
      {"http://evil.example#.good.com", false},
      {"http://evil.example\\.good.com/", false},
      {"http://evil.example/.good.com", false},
      {"http://例子.good.com/", true},    // IDN below a listed domain
      {"http://例子.example/", false},
      {"http://127.0.0.1:8123/advert.htm", true},
      {"javascript:alert(1)", false},
      {"JavaScript:document.location='http://evil.example'", false},
      {"ftp://good.com/file", false},
      {"file:///etc/passwd", false},
      {"about:blank", false},
      {"http:///nohost", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsUrlAllowedByList(c.url, list), c.allowed) << c.url;
  // An empty list allows nothing.
  EXPECT_FALSE(IsUrlAllowedByList("http://good.com/", {}));
}

TEST(SignedLinks, OnlyThePlatformSiteGetsTheSign) {
  const char* site = "http://www.site.example/";
  EXPECT_TRUE(IsPlatformSiteUrl("http://www.site.example/rank.asp?x=1", site));
  // Scheme, case and port may differ from the site's; only the host is compared.
  EXPECT_TRUE(IsPlatformSiteUrl("HTTPS://WWW.SITE.EXAMPLE:443/", site));
  // The host must be equal, so the parent domain does not count.
  EXPECT_FALSE(IsPlatformSiteUrl("http://site.example/", site));
  EXPECT_FALSE(IsPlatformSiteUrl("http://www.site.example.evil.example/", site));
  EXPECT_FALSE(IsPlatformSiteUrl("http://evil.example/?www.site.example", site));
  EXPECT_FALSE(IsPlatformSiteUrl("http://www.site.example@evil.example/", site));
  EXPECT_FALSE(IsPlatformSiteUrl("javascript:'http://www.site.example/'", site));
  // A site text without a host matches no link.
  EXPECT_FALSE(IsPlatformSiteUrl("http://www.site.example/", "not a site"));

  // A plus sign left as it is could be read as a space in a query, so it becomes %2B, and a space
  // becomes %20.
  EXPECT_EQ(SignQuery(500, "ab+c/d=&e f"), "uid=500&sign=ab%2Bc%2Fd%3D%26e%20f");
  // Letters, digits and - . _ ~ need no escape and stay.
  EXPECT_EQ(SignQuery(-1, "AZaz09-._~"), "uid=-1&sign=AZaz09-._~");
}

}  // namespace
