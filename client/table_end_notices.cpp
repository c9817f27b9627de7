// The notices that end the table, and the results page.

#include "client/game_client_app.h"
#include "client/game_connection.h"
#include "client/notify_fields.h"
#include "client/screen_metrics.h"
#include "client/table_notify_handler.h"
#include "game/game_log.h"
#include "platform/text.h"

namespace {

constexpr uint32_t kShortNoticeS = 30;
constexpr uint32_t kLongNoticeS = 60;
constexpr int kPeriodLineHeight = 12;  // pixels at 96 dpi

}  // namespace

// Without a main frame the notice is dropped, not kept for later.
void TableNotifyHandler::ShowNotice(const TableNotice& notice) {
  if (frame_ != nullptr) frame_->ShowNotice(notice);
}

void TableNotifyHandler::ShowTableEnd(std::string text, uint32_t seconds, int extraHeight) {
  ShowNotice({.text = std::move(text), .seconds = seconds, .extraHeight = extraHeight});
}

void TableNotifyHandler::OnTableEndedSilver(NotifyData data) {
  ShowTableEnd(platform::Format("%s的银子不够了，这一桌游戏结束。", app_.GetUserName(NotifyInt(data, 0)).c_str()),
               kShortNoticeS);
}

void TableNotifyHandler::OnTableEndedScoreLow(NotifyData data) {
  ShowTableEnd(platform::Format("%s的积分不够了，这一桌游戏结束。", app_.GetUserName(NotifyInt(data, 0)).c_str()),
               kShortNoticeS);
}

void TableNotifyHandler::OnTableEndedScoreHigh(NotifyData data) {
  ShowTableEnd(platform::Format("%s的积分超出限制，这一桌游戏结束。", app_.GetUserName(NotifyInt(data, 0)).c_str()),
               kShortNoticeS);
}

// Reads the user at +0 and the round limit at +12, hence the route's minimum of 16 bytes.
void TableNotifyHandler::OnTableEndedPlayerRounds(NotifyData data) {
  ShowTableEnd(platform::Format("%s的总局数超出限制(%d局)，这一桌游戏结束。",
                                app_.GetUserName(NotifyInt(data, 0)).c_str(), NotifyInt(data, 12)),
               kShortNoticeS);
}

void TableNotifyHandler::OnTableEndedTableRounds(NotifyData data) {
  ShowTableEnd(platform::Format("这一桌的局数超出限制(%d局)，游戏结束。", NotifyInt(data, 8)), kShortNoticeS);
}

// The period count is at +8, followed by two parallel arrays of 4-byte times: starts from +28 and
// ends from +60. The 32 bytes between them hold exactly kMaxOpenPeriods starts, so a larger count
// would read ends as starts.
void TableNotifyHandler::OnTableEndedHours(NotifyData data) {
  const int32_t periods = NotifyInt(data, 8);
  // The route only guarantees 12 bytes, so the arrays are checked here: two periods need 60 + 8 =
  // 68 bytes. The sign is tested first, since a negative count would become huge in the cast to
  // size_t.
  if (periods < 0 || periods > kMaxOpenPeriods ||
      (periods > 0 && data.size() < 60 + 4 * static_cast<size_t>(periods))) {
    GameLog("Opening hours dropped: %d periods in %zu bytes", periods, data.size());
    return;
  }
  std::string text = "已超出限定时间，不能继续游戏。";
  if (periods > 0) text += "下列时间段开放：\r\n\r\n";
  for (int32_t i = 0; i < periods; ++i) {
    const int32_t start = NotifyInt(data, 28 + 4 * i);
    const int32_t end = NotifyInt(data, 60 + 4 * i);
    // Times are packed as hour * 100 + minute: 830 splits into 8 and 30, and 1205 into 12 and 05.
    text += platform::Format("%d点%02d分 ~ %d点%02d分\r\n", start / 100, start % 100, end / 100, end % 100);
  }
  // The box grows by one line per listed period: three periods ask for 36 pixels before scaling.
  ShowTableEnd(std::move(text), kLongNoticeS, DpiScaleY(periods * kPeriodLineHeight));
}

// The text is copied into a string because the notification's bytes are gone after the call.
void TableNotifyHandler::OnTableEndedText(NotifyData data) {
  ShowTableEnd(std::string(NotifyText(data, 8)), kLongNoticeS);
}

void TableNotifyHandler::OnResultsPage(NotifyData data) {
  if (GameConnection* connection = app_.GetConnection()) connection->Disconnect();
  const std::string_view text = NotifyText(data, 32);
  // Only the first bar splits: "a|b|c" gives the text "a" and the link "b|c". Without a bar the
  // whole text is the link and the notice text stays empty.
  const size_t bar = text.find('|');
  TableNotice notice;
  notice.okCaption = "查看成绩";
  notice.cancelCaption = "退出";
  notice.seconds = kLongNoticeS;
  notice.signLink = true;
  if (bar == std::string_view::npos) {
    notice.link = text;
  } else {
    notice.text = text.substr(0, bar);
    notice.link = text.substr(bar + 1);
  }
  ShowNotice(notice);
}
