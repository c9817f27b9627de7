#pragma once
// The command line the lobby starts the client with: one text, optionally in
// double quotes, of '|'-separated fields (no escaping). The client writes the
// same form itself when it starts itself again.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct LobbyCommandLine {
  static constexpr size_t kMinFields = 9;
  static constexpr size_t kMaxFields = 15;
  static constexpr size_t kMaxHostLength = 31;
  static constexpr size_t kMaxTitleLength = 127;

  int32_t gameId = 0;
  std::string serverHost;
  int32_t roomId = 0;
  uint32_t lobbyWindow = 0;  // names the lobby's channel
  int32_t carried4 = 0;      // only carried into the relaunch line
  int32_t userId = 0;
  int32_t tableNo = 0;
  int32_t chair = 0;
  int32_t lookerOn = 0;
  // Optional fields: 0 or empty when the line stops before them.
  int32_t relaunched = 0;
  std::string windowTitle;
  int32_t serverPort = 0;  // 0: the game's default port
  int32_t roomOptions = 0;
  int32_t tableOptions = 0;
  int32_t word308 = 0;
};

// Nothing when the line has fewer than nine fields. Texts longer than their
// limits are cut on a character boundary; fields past the fifteenth are
// ignored.
std::optional<LobbyCommandLine> ParseLobbyCommandLine(std::string_view text);

// The line for starting the client again: the held fields, looker-on 0,
// relaunched 1, and the option words and word 308 of the current room.
std::string FormatRelaunchCommandLine(const LobbyCommandLine& line, int32_t roomOptions,
                                      int32_t tableOptions, int32_t word308);
