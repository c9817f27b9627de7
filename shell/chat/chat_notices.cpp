/*
 * Each handler turns one table event into at most one piece of chat markup for the sink. Those
 * given a raw record check its length before reading fields at fixed offsets; the others work from
 * a user id, a PlayerRecord or the app's own names. Small helpers build the badge, the names and
 * the spoken line, and their results are already markup, so they go into a line as they are.
 * Nothing is kept between calls: flags, names and the table number are read from the app when the
 * line is written.
 */
#include "shell/chat/chat_notices.h"

#include "client/game_client_app.h"
#include "client/notify_fields.h"
#include "engine/ui/chat_markup_escape.h"
#include "game/game_log.h"
#include "platform/text.h"
#include "shell/chat/chat_text_sink.h"
#include "shell/chat/peer_chat_text.h"

namespace {

// A null record counts as the flag not being set, so a user the app cannot find gets no badge,
// speaks in the ordinary colour and still has watch lines shown.
bool HasFlag(const PlayerRecord* record, int32_t flag) { return record != nullptr && (record->Flags & flag) != 0; }

// `needed` is the end of the last integer read, or the offset where the text begins. A chat record
// of exactly 48 bytes therefore passes with no text bytes after it, while one of 47 is logged and
// dropped.
bool LongEnough(std::span<const uint8_t> record, size_t needed, const char* what) {
  if (record.size() >= needed) return true;
  GameLog("%s dropped: %zu bytes, %zu needed", what, record.size(), needed);
  return false;
}

// The table as players count them, from 1; the server's number may be any int.
long long ShownTableNo(const GameClientApp& app) { return static_cast<long long>(app.GetTableNo()) + 1; }

}  // namespace

std::string ChatNotices::Badge(int32_t userId) const {
  return HasFlag(app_.FindUserRecord(userId), PlayerRecord::kMember) ? "<m=lq紫晶>" : " ";
}

std::string ChatNotices::DisplayName(int32_t userId) const {
  return EscapeChatMarkup(app_.GetUserDisplayName(userId));
}

std::string ChatNotices::Name(int32_t userId) const { return EscapeChatMarkup(app_.GetUserName(userId)); }

std::string ChatNotices::SaysLine(int32_t sender, std::string_view who, std::string_view text) const {
  // The tag takes the colour as a decimal COLORREF: 0x808040 goes in as 8421440, and 255 is pure
  // red because red is the low byte.
  const std::string colour = HasFlag(app_.FindUserRecord(sender), PlayerRecord::kRedChat)
                                 ? "<c=255,e=b,s=240>"
                                 : platform::Format("<c=%d>", kChatSayColour);
  return Badge(sender) + std::string(who) + "说: " + colour + RestrictPeerChatText(text) + "<><>\r\n";
}

void ChatNotices::ShowPlayerSays(std::span<const uint8_t> record) {
  if (!LongEnough(record, kSaysTextOffset, "Chat line")) return;
  const int32_t sender = NotifyInt(record, 0);
  sink_.AppendChatMarkup(SaysLine(sender, DisplayName(sender), NotifyText(record, kSaysTextOffset)));
}

// Kinds other than 2 and 8 write nothing. No line end is added for either kind, so the chat breaks
// the line only where the server's text does.
void ChatNotices::ShowServerText(std::span<const uint8_t> record) {
  if (!LongEnough(record, kServerTextOffset, "Server text")) return;
  const int32_t kind = NotifyInt(record, 8);
  const std::string text = RestrictPeerChatText(NotifyText(record, kServerTextOffset));
  if (kind == kServerTextPlain) {
    sink_.AppendChatMarkup(text);
  } else if (kind == kServerTextSaid) {
    const int32_t sender = NotifyInt(record, 0);
    // The own user is shown as "我" without a name lookup. For others an empty name drops the line,
    // so no text appears without a speaker.
    const std::string name = sender == app_.GetUserId() ? std::string("我") : Name(sender);
    if (!name.empty()) sink_.AppendChatMarkup(platform::Format(" %s说：%s", name.c_str(), text.c_str()));
  }
}

void ChatNotices::ShowPlayerCall(std::span<const uint8_t> record) {
  // The called user's four bytes start at +16, hence 20.
  if (!LongEnough(record, 20, "Call line")) return;
  const int32_t caller = NotifyInt(record, 0);
  sink_.AppendChatMarkup(platform::Format("%s%s呼叫 <c=%d>%s<><>\r\n", Badge(caller).c_str(),
                                          DisplayName(caller).c_str(), kChatCalledColour,
                                          DisplayName(NotifyInt(record, 16)).c_str()));
}

// `format` must take a string, an integer and a string, in that order: badge, colour, name. Users
// with the red chat flag come and go as watchers without a line.
void ChatNotices::ShowWatch(int32_t userId, const char* format) {
  if (HasFlag(app_.FindUserRecord(userId), PlayerRecord::kRedChat)) return;
  sink_.AppendChatMarkup(
      platform::Format(format, Badge(userId).c_str(), kChatWatchColour, DisplayName(userId).c_str()));
}

void ChatNotices::ShowWatchStarted(int32_t userId) { ShowWatch(userId, "%s<c=%d>%s进入旁观 \n"); }

void ChatNotices::ShowWatchEnded(int32_t userId) { ShowWatch(userId, "%s<c=%d>%s退出旁观 \n"); }

void ChatNotices::ShowPlayerStarted(int32_t userId) {
  sink_.AppendChatMarkup(platform::Format("<c=%d> %s 已经开始\r\n", kChatStartedColour, DisplayName(userId).c_str()));
}

void ChatNotices::ShowLookNotice(std::span<const uint8_t> record) {
  // The last field read is the answer at +20, so 24 bytes are needed; any nonzero value there
  // counts as allowed.
  if (!LongEnough(record, 24, "Look notice")) return;
  sink_.AppendChatMarkup(platform::Format(" <c=%d>%s%s%s看牌 \r\n", kChatWatchColour,
                                          Name(NotifyInt(record, 0)).c_str(),
                                          NotifyInt(record, 20) != 0 ? "允许" : "禁止",
                                          Name(NotifyInt(record, 16)).c_str()));
}

void ChatNotices::ShowPlayerEntered(const PlayerRecord& record) {
  sink_.AppendChatMarkup(platform::Format(" <c=%d>%s进入第%lld桌 \r\n", kChatTableColour,
                                          EscapeChatMarkup(RecordText(record.UserName)).c_str(),
                                          ShownTableNo(app_)));
}

void ChatNotices::ShowPlayerLeft(const PlayerRecord& record) {
  // The name comes from the record passed in, so the line needs no lookup of a user who is
  // leaving.
  sink_.AppendChatMarkup(platform::Format(" <c=%d>%s离开第%lld桌 \r\n", kChatTableColour,
                                          EscapeChatMarkup(RecordText(record.UserName)).c_str(),
                                          ShownTableNo(app_)));
}

void ChatNotices::ShowRandomSeat() {
  // The number is widened before 1 is added: table 0 shows as 1, and 2147483647 as 2147483648
  // instead of overflowing.
  sink_.AppendChatMarkup(platform::Format(" <c=255>您已经被随机分配到第%lld桌\r\n", ShownTableNo(app_)));
}

void ChatNotices::ShowWelcome() {
  sink_.AppendChatMarkup(platform::Format(" 欢迎来到<s=180,c=%d,e=b>%s\n<> 您的位置： %s 第%lld桌\r\n", kChatPlaceColour,
                                          EscapeChatMarkup(app_.GetAreaName()).c_str(),
                                          EscapeChatMarkup(app_.GetRoomName()).c_str(), ShownTableNo(app_)));
}
