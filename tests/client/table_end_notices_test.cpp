/*
 * Feeds raw notification bytes to a TableNotifyHandler and checks the notice it passes to the main
 * frame. The fixture app supplies the seated players and the connection, and a recording frame
 * keeps each notice instead of showing it. One test walks a table of end-of-game codes with their
 * text, time and height; the other covers the results page, which also drops the connection.
 */
#include <gtest/gtest.h>

#include <vector>

#include "client/screen_metrics.h"
#include "client/table_notify_handler.h"
#include "tests/client/notify_fixtures.h"
#include "tests/client/recording_table_frame.h"

namespace {

using clienttest::NotifyBytes;
using clienttest::NotifyTestApp;
using clienttest::RecordingTableFrame;

TEST(TableEndNotices, EachNoticeHasItsTextPeriodAndSize) {
  struct Case {
    int32_t code;
    NotifyBytes data;
    const char* text;
    uint32_t seconds;
    int extraHeight;
  };
  // User 6002 is seated below as "other", so that name leads the text; 9999 sits nowhere, so the
  // name is empty. For the opening hours, the count is at byte 8, the start times begin at 28 and
  // the end times at 60. Times are hour * 100 + minute, so 830 with 1200 reads 8:30 to 12:00.
  const std::vector<Case> cases = {
      {NTF_END_SILVER, NotifyBytes(4).Int(0, 6002), "other的银子不够了，这一桌游戏结束。", 30, 0},
      {NTF_END_SCORE_LOW, NotifyBytes(4).Int(0, 6002), "other的积分不够了，这一桌游戏结束。", 30, 0},
      {NTF_END_SCORE_HIGH, NotifyBytes(4).Int(0, 9999), "的积分超出限制，这一桌游戏结束。", 30, 0},
      {NTF_END_PLAYER_ROUNDS, NotifyBytes(16).Int(0, 6002).Int(12, 40),
       "other的总局数超出限制(40局)，这一桌游戏结束。", 30, 0},
      {NTF_END_TABLE_ROUNDS, NotifyBytes(12).Int(8, 88), "这一桌的局数超出限制(88局)，游戏结束。", 30, 0},
      {NTF_END_HOURS, NotifyBytes(12), "已超出限定时间，不能继续游戏。", 60, 0},
      {NTF_END_HOURS, NotifyBytes(92).Int(8, 2).Int(28, 830).Int(32, 1400).Int(60, 1200).Int(64, 2330),
       "已超出限定时间，不能继续游戏。下列时间段开放：\r\n\r\n8点30分 ~ 12点00分\r\n14点00分 ~ 23点30分\r\n", 60, 48},
      {NTF_END_TEXT, NotifyBytes(20).Text(8, "到点了"), "到点了", 60, 0},
      // A text without its terminator ends with the data.
      {NTF_END_TEXT, NotifyBytes(12).Text(8, "abcd"), "abcd", 60, 0},
  };
  // 192 dpi: the period lines' 24 pixels at 96 dpi become 48.
  SetLogicalDpiSource([](ScreenAxis) { return 192; });
  NotifyTestApp app;
  app.Seat(2, 6002, "other");
  RecordingTableFrame frame;
  TableNotifyHandler handler(app);
  handler.SetMainFrame(&frame);
  for (const Case& c : cases) {
    // Emptied for each case, so exactly one notice must come from each code.
    frame.notices.clear();
    handler.OnNotification(c.code, c.data);
    ASSERT_EQ(frame.notices.size(), 1u) << c.text;
    const TableNotice& n = frame.notices[0];
    EXPECT_EQ(n.text, c.text);
    EXPECT_EQ(n.seconds, c.seconds) << c.text;
    EXPECT_EQ(n.extraHeight, c.extraHeight) << c.text;
    EXPECT_EQ(n.okCaption, "确定");
    EXPECT_EQ(n.cancelCaption, "取消");
    EXPECT_EQ(n.type, 0x41u);
    EXPECT_TRUE(n.link.empty());
  }
  // The source is shared by the whole process; left in place, it would scale lengths in later
  // tests.
  SetLogicalDpiSource(nullptr);

  // More periods than a notice lists, or fewer than the data holds: dropped.
  frame.notices.clear();
  // Bytes 28 to 59 have room for eight start times, so a count of 9 is refused.
  handler.OnNotification(NTF_END_HOURS, NotifyBytes(100).Int(8, 9));
  // The first end time fills bytes 60 to 63 and needs 64 bytes of data; 63 is one short.
  handler.OnNotification(NTF_END_HOURS, NotifyBytes(63).Int(8, 1));
  EXPECT_TRUE(frame.notices.empty());

  // Without a main window no notice shows.
  handler.SetMainFrame(nullptr);
  handler.OnNotification(NTF_END_SILVER, NotifyBytes(4).Int(0, 6002));
  EXPECT_TRUE(frame.notices.empty());
}

TEST(TableEndNotices, TheResultsPageSplitsAtTheFirstBarAndDisconnects) {
  NotifyTestApp app;
  RecordingTableFrame frame;
  TableNotifyHandler handler(app);
  handler.SetMainFrame(&frame);
  // The text starts at byte 32. Only the first bar divides it, so the one inside the address stays
  // part of the link.
  handler.OnNotification(NTF_RESULTS_PAGE, NotifyBytes(80).Text(32, "比赛结束|http://x/r?a|b"));
  // With no bar the whole text is the link and the message is empty.
  handler.OnNotification(NTF_RESULTS_PAGE, NotifyBytes(80).Text(32, "http://x/only"));
  // Each results page closes the connection, with or without a message.
  EXPECT_EQ(app.connection.disconnects, 2);
  ASSERT_EQ(frame.notices.size(), 2u);
  EXPECT_EQ(frame.notices[0].text, "比赛结束");
  EXPECT_EQ(frame.notices[0].link, "http://x/r?a|b");
  EXPECT_EQ(frame.notices[0].okCaption, "查看成绩");
  EXPECT_EQ(frame.notices[0].cancelCaption, "退出");
  EXPECT_EQ(frame.notices[0].seconds, 60u);
  EXPECT_TRUE(frame.notices[0].signLink);
  EXPECT_EQ(frame.notices[1].text, "");
  EXPECT_EQ(frame.notices[1].link, "http://x/only");
}

}  // namespace
