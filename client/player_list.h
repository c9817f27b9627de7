#pragma once
// The list of the people at the table, apart from its window: one row per
// seated player and per looker-on (the row's number is the user id), with
// the level, score, silver and, for a looker-on, the player watched; what a
// click, a double click and the context menu's commands do; the request
// popup's place. The rows live in a ReportList that the window shows.

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "client/lobby_records.h"
#include "client/report_list.h"
#include "client/table_frame.h"
#include "client/text_helpers.h"
#include "platform/rect.h"

class GameClientApp;

// Context menu commands.
constexpr uint32_t kCmdPlayerHello = 1900;
constexpr uint32_t kCmdPlayerDetails = 1901;
constexpr uint32_t kCmdPlayerLevel = 1902;
constexpr uint32_t kCmdPlayerScore = 1903;
constexpr uint32_t kCmdPlayerSilver = 1904;
constexpr uint32_t kCmdAllowLook = 32782;
constexpr uint32_t kCmdCallPlayer = 1905;

// Where and how the look request popup shows, in screen pixels.
struct RequestPopupPlacement {
  platform::Rect rect;
  ColorRef topColor = 0x808000;
  ColorRef bottomColor = 0x808000;
  uint32_t holdSeconds = 30;
};

// What the list asks of the frame around it.
class PlayerListHost {
 public:
  virtual ~PlayerListHost() = default;
  // Into the frame's chat input; nothing when the frame has no chat view.
  virtual void SetChatInput(const std::string& text) = 0;
  // Asks the lobby for the user's details.
  virtual void RequestUserDetails(int32_t userId) = 0;
  // The call notice (a 40-byte CallPlayerRequest) for the frame's chat view.
  virtual void ShowCallNotice(std::span<const uint8_t> notice) = 0;
  virtual platform::Rect MainWindowRect() const = 0;
  virtual void ShowRequestPopup(int32_t userId, const RequestPopupPlacement& placement) = 0;
};

// The context menu's texts for one row.
struct PlayerMenuTexts {
  std::string displayName;
  int portraitImage = -1;
  std::string level;   // "级别：%s"
  std::string score;   // "积分：%s分"
  std::string silver;  // "银子：%s两"
  bool silverFirst = false;
  bool callEnabled = false;
};

class PlayerList {
 public:
  static constexpr char kNameTitle[] = "用户名";
  static constexpr char kLevelTitle[] = "级别";
  static constexpr char kScoreTitle[] = "积分";
  static constexpr char kSilverTitle[] = "银子";
  static constexpr char kWatchedTitle[] = "旁观对象";
  static constexpr size_t kRoundResultBytes = 560;

  PlayerList(GameClientApp& app, ReportList& rows, PlayerListHost& host);

  // The friend, known and unwelcome colours of the user's file.
  void ReadUserColors();
  void SetupColumns();
  // The columns anew, then every player in chair order and every looker-on.
  void OnGameEntered();
  void OnUserJoined(const PlayerRecord& record) { AddUserRow(record); }
  // A new row at the end; a row the user had before goes.
  void AddUserRow(const PlayerRecord& record);
  void RemoveUserRow(const PlayerRecord& record);
  // Also frees the user's slot among the application's records.
  void RemoveUser(const PlayerRecord& record);
  void RefillPlayerRows();
  // The round result block: each chair's new level, score and silver, into
  // the application's record and the user's row.
  void UpdatePlayerResults(std::span<const uint8_t> result);
  // The score notification: each listed user's row from the user's record.
  void UpdateScoreRows(std::span<const uint8_t> data);

  bool IsOwnRow(int row) const;
  // The text colour of a row while colour marking is on.
  std::optional<ColorRef> RowColor(int row) const;
  void SetColorMarking(bool on) { colorMarking_ = on; }
  bool IsLookAllowed(int32_t userId) const { return lookAllowed_.contains(userId); }

  void OnRowClicked(int row);
  void OnRowDoubleClicked(int row);
  PlayerMenuTexts MenuTextsFor(int row) const;
  // A context menu command for the user the menu was shown for.
  void OnCommand(uint32_t command, int32_t userId);
  void ShowRequestPopup(int32_t userId);

  ColorRef FriendColor() const { return friendColor_; }
  ColorRef KnownColor() const { return knownColor_; }
  ColorRef UnwelcomeColor() const { return unwelcomeColor_; }

 private:
  void SetCell(int row, const char* title, const std::string& text);
  std::string Cell(int row, const char* title) const;
  void RefreshRow(const PlayerRecord& record);

  GameClientApp& app_;
  ReportList& rows_;
  PlayerListHost& host_;
  ColorRef knownColor_ = 0xA3835C;
  ColorRef friendColor_ = 0x808040;
  ColorRef unwelcomeColor_ = 0x303030;
  bool colorMarking_ = false;
  std::set<int32_t> lookAllowed_;
};
