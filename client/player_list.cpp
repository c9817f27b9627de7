/*
 * Keeps the people at the table in a ReportList with the user id as each row's data, so a row is
 * found by id and its position may shift. Joins and leaves add or delete whole rows. Round results
 * go into the application's PlayerRecord first, and RefreshRow then copies level, score and silver
 * from the record to the cells, which the menu texts are later read from. Cells are addressed by
 * column title, so SetupColumns has to run before rows are filled. Chat input, detail requests and
 * popups go out through host_.
 */
#include "client/player_list.h"

#include <cstring>

#include "client/game_client_app.h"
#include "client/game_connection.h"
#include "client/game_requests.h"
#include "client/program_sounds.h"
#include "client/screen_metrics.h"
#include "client/table_notify_handler.h"
#include "game/game_log.h"
#include "game/record_io.h"
#include "net/byte_order.h"
#include "platform/ini_file.h"
#include "platform/text.h"

namespace {

// Words of the round result block.
constexpr size_t kChairCountWord = 2;
// The number blocks hold one word per chair: chair 1's score is word 41, at byte 164, and its
// change is word 73.
constexpr size_t kScoreWord = 40;
constexpr size_t kSilverWord = 48;
constexpr size_t kScoreChangeWord = 72;
constexpr size_t kSilverChangeWord = 80;
constexpr size_t kLevelWord = 96;
// A name takes four words, so chair 1's text starts at word 108, byte 432.
constexpr size_t kLevelNameWord = 104;
constexpr size_t kLevelNameBytes = 16;

// Does no bounds check; the block's size has to be checked before the first call, as
// UpdatePlayerResults does.
int32_t Word(std::span<const uint8_t> block, size_t word) { return LoadLEInt32(block.data() + 4 * word); }

}  // namespace

PlayerList::PlayerList(GameClientApp& app, ReportList& rows, PlayerListHost& host)
    : app_(app), rows_(rows), host_(host) {}

// The fallbacks equal the members' initial values, so a missing key gives the same colour as never
// reading the file.
void PlayerList::ReadUserColors() {
  const std::string file = app_.GetUserDatPath();
  friendColor_ = static_cast<ColorRef>(platform::GetPrivateProfileInt("PLAYER", "FriendColor", 0x808040, file));
  knownColor_ = static_cast<ColorRef>(platform::GetPrivateProfileInt("PLAYER", "KnowColor", 0xA3835C, file));
  unwelcomeColor_ = static_cast<ColorRef>(platform::GetPrivateProfileInt("PLAYER", "UnwelcomeColor", 0x303030, file));
}

void PlayerList::SetupColumns() {
  // Both specs carry the same five titles. They have to match the title constants of the class,
  // because SetCell and Cell look columns up by them.
  rows_.SetColumnSpec(app_.UseSilverFirstColumns() ? "用户名|140|0|银子|80|0|级别|60|0|积分|60|0|旁观对象|100|0|"
                                                   : "用户名|140|0|级别|60|0|积分|80|0|银子|60|0|旁观对象|100|0|");
  rows_.RebuildColumns();
}

void PlayerList::OnGameEntered() {
  SetupColumns();
  rows_.DeleteAllRows();
  for (int chair = 0; chair < GameClientApp::kPlayerSlots; ++chair) AddUserRow(app_.PlayerSlot(chair));
  for (int i = 0; i < GameClientApp::kLookerSlots; ++i) AddUserRow(app_.LookerSlot(i));
}

void PlayerList::SetCell(int row, const char* title, const std::string& text) {
  rows_.SetItemText(row, rows_.FindColumnByTitle(title), text);
}

std::string PlayerList::Cell(int row, const char* title) const {
  return rows_.ItemText(row, rows_.FindColumnByTitle(title));
}

void PlayerList::AddUserRow(const PlayerRecord& record) {
  const std::string name(RecordText(record.UserName));
  // Empty slots end here, which lets OnGameEntered and RefillPlayerRows pass slots without looking
  // at them.
  if (record.UserId == 0 || name.empty()) return;
  const int32_t userId = record.UserId;
  if (const int old = rows_.FindItemByData(userId); old >= 0) rows_.DeleteRow(old);
  const bool looker = record.LookerOn != 0;
  const int row = rows_.InsertRow(rows_.RowCount(), name, looker ? -1 : app_.GetPortraitImage(record.PortraitId));
  // The id has to be set before RefreshRow, which finds the row by it and would otherwise return
  // without filling the cells.
  rows_.SetItemData(row, userId);
  RefreshRow(record);
  if (looker) {
    if (record.Chair < 0 || record.Chair >= GameClientApp::kPlayerSlots)
      GameLog("Player list: looker-on %d watches chair %d", userId, record.Chair);
    SetCell(row, kWatchedTitle, app_.GetPlayerName(record.Chair));
  }
}

void PlayerList::RefreshRow(const PlayerRecord& record) {
  const int row = rows_.FindItemByData(record.UserId);
  if (row < 0) return;
  SetCell(row, kLevelTitle, std::string(RecordText(record.LevelName)));
  SetCell(row, kScoreTitle, IntToText(record.Score));
  SetCell(row, kSilverTitle, IntToText(record.Silver));
}

void PlayerList::RemoveUserRow(const PlayerRecord& record) {
  const int row = rows_.FindItemByData(record.UserId);
  if (row >= 0) rows_.DeleteRow(row);
}

// Unlike RemoveUserRow, this forgets the user altogether: the row, the look permission and the
// application's record. A user without a row still loses the other two.
void PlayerList::RemoveUser(const PlayerRecord& record) {
  const int32_t userId = record.UserId;  // the record may be the slot cleared below
  if (userId == 0) return;
  if (const int row = rows_.FindItemByData(userId); row >= 0) rows_.DeleteRow(row);
  lookAllowed_.erase(userId);
  if (PlayerRecord* slot = app_.FindUserRecord(userId)) *slot = PlayerRecord{};
}

// Looker-on rows go too, and only the seated players are added back.
void PlayerList::RefillPlayerRows() {
  rows_.DeleteAllRows();
  for (int chair = 0; chair < GameClientApp::kPlayerSlots; ++chair) AddUserRow(app_.PlayerSlot(chair));
}

void PlayerList::UpdatePlayerResults(std::span<const uint8_t> result) {
  // This one check covers the fixed offsets read below; a longer block is accepted and its tail is
  // not read.
  if (result.size() < kRoundResultBytes) {
    GameLog("Player list: round result of %zu bytes ignored", result.size());
    return;
  }
  const int32_t chairs = Word(result, kChairCountWord);
  // The count comes from the data and indexes the player slots, so a value outside their range
  // drops the whole result before any record changes.
  if (chairs < 0 || chairs > GameClientApp::kPlayerSlots) {
    GameLog("Player list: round result for %d chairs ignored", chairs);
    return;
  }
  for (int i = 0; i < chairs; ++i) {
    PlayerRecord& record = app_.PlayerSlot(i);
    record.LevelIndex = Word(result, kLevelWord + i);
    const auto* text = reinterpret_cast<const char*>(result.data() + 4 * (kLevelNameWord + 4 * i));
    // A name that fills all 16 bytes has no NUL, hence the bounded length.
    std::string level(text, strnlen(text, kLevelNameBytes));
    // A result without level texts (the table rules send none) takes the
    // lobby's name of the new level, and keeps the old text without one.
    if (level.empty()) level = app_.GetLevelName(record.LevelIndex);
    if (!level.empty()) SetRecordText(record.LevelName, level);
    // The new total is the sum of two words: a score of 500 with a change of -20 is stored as 480.
    record.Score = Word(result, kScoreWord + i) + Word(result, kScoreChangeWord + i);
    record.Silver = Word(result, kSilverWord + i) + Word(result, kSilverChangeWord + i);
    // The record of an empty chair is updated as well, but it has no user whose row could be
    // refreshed.
    if (record.UserId != 0) RefreshRow(record);
  }
}

// Only the user ids are read from the data. The cells get what the records hold at this moment, so
// new scores have to be in the records before the call.
void PlayerList::UpdateScoreRows(std::span<const uint8_t> data) {
  const size_t offset = TableNotifyHandler::kScoreRowsOffset;
  const size_t bytes = TableNotifyHandler::kScoreRowBytes;
  const int32_t count = data.size() >= 4 ? LoadLEInt32(data.data()) : 0;
  // Counts whole rows only: with room for two and a half rows this is 2, and a count of 3 rejects
  // the notification. Data of under four bytes counts as zero rows and passes silently.
  const size_t fit = data.size() > offset ? (data.size() - offset) / bytes : 0;
  if (count < 0 || static_cast<size_t>(count) > fit) {
    GameLog("Player list: %d score rows in %zu bytes ignored", count, data.size());
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    const PlayerRecord* record = app_.FindUserRecord(LoadLEInt32(data.data() + offset + bytes * i));
    if (record != nullptr) RefreshRow(*record);
  }
}

bool PlayerList::IsOwnRow(int row) const {
  return row >= 0 && row < rows_.RowCount() && rows_.RowAt(row).data == app_.GetUserId();
}

// The first match wins, so a user who is both friend and unwelcome gets the friend colour. The own
// row, like a row out of range, has no colour of its own.
std::optional<ColorRef> PlayerList::RowColor(int row) const {
  if (!colorMarking_ || row < 0 || row >= rows_.RowCount() || IsOwnRow(row)) return std::nullopt;
  const auto userId = static_cast<int32_t>(rows_.RowAt(row).data);
  if (app_.IsFriend(userId)) return friendColor_;
  if (app_.IsKnown(userId)) return knownColor_;
  if (app_.IsUnwelcome(userId)) return unwelcomeColor_;
  return std::nullopt;
}

void PlayerList::OnRowClicked(int row) {
  if (row < 0 || row >= rows_.RowCount()) return;
  host_.SetChatInput(Cell(row, kNameTitle) + ",");
}

void PlayerList::OnRowDoubleClicked(int row) {
  if (row < 0 || row >= rows_.RowCount()) return;
  host_.RequestUserDetails(static_cast<int32_t>(rows_.RowAt(row).data));
}

// A row out of range gives the default texts, with calling disabled. Otherwise the numbers are the
// cell texts, so a score cell of 120 becomes "积分：120分". Calling needs both sides seated: neither
// the own user nor the target may be a looker-on.
PlayerMenuTexts PlayerList::MenuTextsFor(int row) const {
  PlayerMenuTexts texts;
  if (row < 0 || row >= rows_.RowCount()) return texts;
  const auto userId = static_cast<int32_t>(rows_.RowAt(row).data);
  texts.displayName = app_.GetUserDisplayName(userId);
  texts.portraitImage = app_.GetPortraitImage(app_.GetUserPortraitId(userId));
  texts.level = platform::Format("级别：%s", Cell(row, kLevelTitle).c_str());
  texts.score = platform::Format("积分：%s分", Cell(row, kScoreTitle).c_str());
  texts.silver = platform::Format("银子：%s两", Cell(row, kSilverTitle).c_str());
  texts.silverFirst = app_.UseSilverFirstColumns();
  texts.callEnabled = !IsOwnRow(row) && !app_.IsLookerOn() && !app_.IsUserLookerOn(userId);
  return texts;
}

void PlayerList::OnCommand(uint32_t command, int32_t userId) {
  // The user may have left while the menu was open. The command carries the id and not the row,
  // since rows move when others leave.
  if (rows_.FindItemByData(userId) < 0) return;
  switch (command) {
    case kCmdPlayerHello:
      host_.SetChatInput(app_.GetUserName(userId) + ",");
      break;
    case kCmdPlayerDetails:
      host_.RequestUserDetails(userId);
      break;
    case kCmdCallPlayer: {
      if (app_.FindUserRecord(userId) == nullptr) return;
      // Without a connection nothing is sent, but the sound and the notice in the chat view still
      // follow.
      if (GameConnection* connection = app_.GetConnection()) connection->CallPlayer(userId);
      PlaySoundResource(kSoundCallPlayer);
      CallPlayerRequest notice;
      notice.Seat = SeatIds{app_.GetUserId(), app_.GetRoomId(), app_.GetTableNo(), app_.GetChairNo()};
      notice.CalledUserId = userId;
      notice.CalledChair = app_.GetUserChair(userId);
      uint8_t bytes[WireSize<CallPlayerRequest>()] = {};
      WriteRecord(notice, bytes);
      // The bytes live on this stack frame, so the host has to use or copy them before it returns.
      host_.ShowCallNotice(bytes);
      break;
    }
    default:
      break;
  }
}

void PlayerList::ShowRequestPopup(int32_t userId) {
  PlaySoundResource(kSoundRequestPopup);
  const platform::Rect main = host_.MainWindowRect();
  RequestPopupPlacement placement;
  // The popup is placed from the main window's lower right corner inwards. With scaling that
  // changes nothing, a corner at (1000, 700) gives left 830, top 610, right 990 and bottom 690.
  placement.rect.right = main.right - DpiScaleX(10);
  placement.rect.left = placement.rect.right - DpiScaleX(160);
  placement.rect.bottom = main.bottom - DpiScaleY(10);
  placement.rect.top = placement.rect.bottom - DpiScaleY(80);
  host_.ShowRequestPopup(userId, placement);
}
