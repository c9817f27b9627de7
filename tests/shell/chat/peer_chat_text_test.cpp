#include "shell/chat/peer_chat_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PeerChatText, OnlyEmoticonCodesAndColourLettersStayMarkup) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"hello", "hello"},
      {"#r红#B蓝#x", "#r红#B蓝##x"},
      {"#悟空 hi", "#悟空 hi"},
      {"<url=http://evil/x>", "#<url=http://evil/x#>"},
      {"<url_load=http://evil/a.png,pic,1>", "#<url_load=http://evil/a.png,pic,1#>"},
      {"<z=lq系统通知>", "#<z=lq系统通知#>"},
      {"<c=255,e=b,s=240>fake", "#<c=255,e=b,s=240#>fake"},
      // "#" with bytes an object tag would read as "z=": not an emoticon.
      {"#1z=a", "##1z=a"},
      {"#ab", "##ab"},
      {"##", "####"},
      {"line\r\n#<forged>", "line  ###<forged#>"},
      {std::string("cut\xCE", 4), "cut?"},  // a lead byte without its second byte
      {std::string("a\0<b>", 5), "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(RestrictPeerChatText(c.in), c.out) << c.in;
}

}  // namespace
