#pragma once
// The lines the chat writes about the table: what players say and call,
// who watches, who sits down and leaves, the server's texts, the welcome.
// Names and the lobby's fields are escaped; what players and the server
// wrote goes through the peer profile; only the program's own markup is
// markup. A record shorter than the fields a line needs writes nothing.
// UI thread only.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "client/table_frame.h"

class ChatTextSink;
class GameClientApp;

// Line colours (COLORREF).
constexpr uint32_t kChatSayColour = 0x808040;
constexpr uint32_t kChatStartedColour = 0x808080;
constexpr uint32_t kChatWatchColour = 0x2C5858;
constexpr uint32_t kChatTableColour = 0x0000FF;
constexpr uint32_t kChatCalledColour = 0x008000;
constexpr uint32_t kChatPlaceColour = 0xA3835C;

class ChatNotices : public TableChatNotices {
 public:
  static constexpr size_t kSaysTextOffset = 48;
  static constexpr size_t kServerTextOffset = 36;
  static constexpr int32_t kServerTextPlain = 2;
  static constexpr int32_t kServerTextSaid = 8;

  ChatNotices(GameClientApp& app, ChatTextSink& sink) : app_(app), sink_(sink) {}

  // Chat record: sender at +0, text at +48.
  void ShowPlayerSays(std::span<const uint8_t> record) override;
  // Server text record: user at +0, kind at +8, text at +36.
  void ShowServerText(std::span<const uint8_t> record) override;
  // Call record: caller at +0, called user at +16.
  void ShowPlayerCall(std::span<const uint8_t> record) override;
  void ShowWatchEnded(int32_t userId) override;
  void ShowPlayerEntered(const PlayerRecord& record) override;
  void ShowPlayerLeft(const PlayerRecord& record) override;
  // The table-info line of this game: the random seat.
  void ShowTableInfo() override { ShowRandomSeat(); }

  void ShowWatchStarted(int32_t userId);
  void ShowPlayerStarted(int32_t userId);
  // Look record: deciding user at +0, asking user at +16, allowed at +20.
  void ShowLookNotice(std::span<const uint8_t> record);
  void ShowRandomSeat();
  void ShowWelcome();

  // " " or, for a member, the badge.
  std::string Badge(int32_t userId) const;
  // "<badge><who>说: <colour><text>" with its line end: what `sender` said,
  // as the chat shows it. `who` is markup already; the text goes through
  // the peer profile.
  std::string SaysLine(int32_t sender, std::string_view who, std::string_view text) const;

 private:
  void ShowWatch(int32_t userId, const char* format);
  std::string DisplayName(int32_t userId) const;
  std::string Name(int32_t userId) const;

  GameClientApp& app_;
  ChatTextSink& sink_;
};
