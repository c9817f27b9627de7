/*
 * Checks the chat line written for each kind of notice. Most notices are built as raw records,
 * with numbers and text put at fixed byte offsets, and the result is compared with the exact line
 * that reaches the sink. User ids in a record are looked up among the seats and lookers that the
 * fixture fills, which supply names, badges and colours. Later tests cover an extreme table number
 * and records that must write nothing.
 */
#include "shell/chat/chat_notices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/client/notify_fixtures.h"
#include "tests/shell/chat/recording_chat_sink.h"

namespace {

using clienttest::NotifyBytes;
using clienttest::NotifyTestApp;

constexpr int32_t kHostile = 6002;  // a name and nickname full of markup
constexpr int32_t kMember = 6003;
constexpr int32_t kRed = 6004;

class ChatNoticesTest : public testing::Test {
 protected:
  ChatNoticesTest() {
    app.Seat(1, NotifyTestApp::kOwnId, "me");
    // The name and nickname hold each character that needs escaping: < > and #. The nickname #r
    // therefore shows as [##r].
    app.Seat(0, kHostile, "<url=http://x>", "#r");
    app.Seat(2, kMember, "vip").Flags = PlayerRecord::kMember;
    // This user is in a looker slot, not a seat, so a line that shows the name proves that lookers
    // are searched too.
    app.LookerSlot(0).UserId = kRed;
    app.LookerSlot(0).Flags = PlayerRecord::kRedChat | PlayerRecord::kMember;
    SetRecordText(app.LookerSlot(0).UserName, "red");
  }

  NotifyTestApp app;  // table 4
  chattest::RecordingChatSink sink;
  ChatNotices notices{app, sink};
};

TEST_F(ChatNoticesTest, EachLineHasItsFormatWithNamesEscapedAndPeerTextRestricted) {
  // Peer text is treated less strictly than names: the tag's brackets are escaped, but the face
  // code and #r stay as they are.
  const std::string hostileLine = "<url_load=http://evil/a.png,pic,1>#悟空#r!";
  struct Case {
    std::function<void()> show;
    std::string line;
  };
  // A look notice has the one who decides at 0, the other user at 16 and the answer at 20, where 1
  // allows and a field left unset forbids. Server text has its kind at 8: kind 2 shows the text
  // alone, while kind 8 puts the sender found at 0 in front.
  const std::vector<Case> cases = {
      {[&] { notices.ShowPlayerSays(NotifyBytes(120).Int(0, kHostile).Text(48, hostileLine)); },
       " #<url=http://x#>[##r]说: <c=8421440>#<url_load=http://evil/a.png,pic,1#>#悟空#r!<><>\r\n"},
      {[&] { notices.ShowPlayerSays(NotifyBytes(60).Int(0, kRed).Text(48, "hi")); },
       "<m=lq紫晶>red说: <c=255,e=b,s=240>hi<><>\r\n"},
      {[&] { notices.ShowPlayerCall(NotifyBytes(20).Int(0, kMember).Int(16, kHostile)); },
       "<m=lq紫晶>vip呼叫 <c=32768>#<url=http://x#>[##r]<><>\r\n"},
      {[&] { notices.ShowWatchStarted(kHostile); }, " <c=2906200>#<url=http://x#>[##r]进入旁观 \n"},
      {[&] { notices.ShowWatchEnded(kMember); }, "<m=lq紫晶><c=2906200>vip退出旁观 \n"},
      {[&] { notices.ShowPlayerStarted(kHostile); }, "<c=8421504> #<url=http://x#>[##r] 已经开始\r\n"},
      {[&] { notices.ShowLookNotice(NotifyBytes(24).Int(0, kMember).Int(16, kHostile).Int(20, 1)); },
       " <c=2906200>vip允许#<url=http://x#>看牌 \r\n"},
      {[&] { notices.ShowLookNotice(NotifyBytes(24).Int(0, kMember).Int(16, kMember)); },
       " <c=2906200>vip禁止vip看牌 \r\n"},
      {[&] { notices.ShowServerText(NotifyBytes(60).Int(8, 2).Text(36, "<z=lq系统通知>#g系统")); },
       "#<z=lq系统通知#>#g系统"},
      {[&] { notices.ShowServerText(NotifyBytes(60).Int(0, kHostile).Int(8, 8).Text(36, "<b>")); },
       " #<url=http://x#>说：#<b#>"},
      {[&] { notices.ShowServerText(NotifyBytes(60).Int(0, NotifyTestApp::kOwnId).Int(8, 8).Text(36, "yo")); },
       " 我说：yo"},
      {[&] { notices.ShowPlayerEntered(app.PlayerSlot(0)); }, " <c=255>#<url=http://x#>进入第5桌 \r\n"},
      {[&] { notices.ShowPlayerLeft(app.PlayerSlot(2)); }, " <c=255>vip离开第5桌 \r\n"},
      {[&] { notices.ShowTableInfo(); }, " <c=255>您已经被随机分配到第5桌\r\n"},
  };
  for (const Case& c : cases) {
    // Emptied before each case, so a size of one proves that this notice wrote exactly one line.
    sink.lines.clear();
    c.show();
    ASSERT_EQ(sink.lines.size(), 1u) << c.line;
    EXPECT_EQ(sink.lines[0], c.line);
  }
}

// The server's table info may name any table: the shown number is one more, whatever it is.
TEST_F(ChatNoticesTest, TheLastTableNumberIsShownPlusOne) {
  // INT32_MAX plus one is 2147483648, which no longer fits a signed 32-bit integer, so the sum
  // needs a wider type.
  ASSERT_TRUE(app.TakeTableInfo(NotifyBytes(64).Int(4, INT32_MAX)));
  notices.ShowTableInfo();
  notices.ShowPlayerLeft(app.PlayerSlot(0));
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[0], " <c=255>您已经被随机分配到第2147483648桌\r\n");
  // No name stands before the text: once the new table info is taken, seat 0 no longer shows its
  // former user.
  EXPECT_EQ(sink.lines[1], " <c=255>离开第2147483648桌 \r\n");
}

TEST_F(ChatNoticesTest, LinesThatHaveNothingToSayWriteNothing) {
  notices.ShowWatchStarted(kRed);  // a red user's watching is not announced
  notices.ShowWatchEnded(kRed);
  notices.ShowServerText(NotifyBytes(60).Int(0, 9999).Int(8, 8).Text(36, "who?"));  // no such sender
  notices.ShowServerText(NotifyBytes(60).Int(8, 3).Text(36, "kind 3"));
  // Records shorter than their fields.
  notices.ShowPlayerSays(NotifyBytes(47));
  // Each record stops one byte short: server text begins at 36, and the four-byte fields at 20 and
  // 16 need 24 and 20 bytes.
  notices.ShowServerText(NotifyBytes(35));
  notices.ShowLookNotice(NotifyBytes(23));
  notices.ShowPlayerCall(NotifyBytes(19));
  EXPECT_TRUE(sink.lines.empty());
  // A text that fills the record without a terminator ends with it.
  notices.ShowPlayerSays(NotifyBytes(50).Int(0, kMember).Text(48, "ab"));
  ASSERT_EQ(sink.lines.size(), 1u);
  // The text starts at 48 in a record of 50 bytes, so the two letters fill it and reading must
  // stop at its end.
  EXPECT_EQ(sink.lines[0], "<m=lq紫晶>vip说: <c=8421440>ab<><>\r\n");
}

}  // namespace
