#pragma once
// The enter data: the room, the table and its people as the lobby sends them
// (kind 1), checked whole before any of it is used.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "client/lobby_records.h"

// The payload of kind 1, checked whole.
struct EnterData {
  static constexpr size_t kMaxPlayers = 8;
  static constexpr size_t kMaxLookers = 64;
  static constexpr size_t kLevelListBytes = 360;
  static constexpr size_t kMaxLevelNames = 60;

  RoomInfo room;
  TableInfo table;
  std::vector<PlayerRecord> players;  // each names its chair, 0-7
  std::vector<PlayerRecord> lookers;
  // Level names by index: the list's parts up to its first empty one; empty
  // when the room has no list.
  std::vector<std::string> levelNames;
};

// Nothing (with a log line) when a record is refused, the counts exceed what
// the client has room for, a player's chair is outside 0-7, or the payload
// is shorter than what its counts announce.
std::optional<EnterData> ParseEnterData(std::span<const uint8_t> payload);

// The lobby's side: the records in order, the table's counts taken from the
// lists, and the level names joined with '|' when the room's flag is set.
std::vector<uint8_t> WriteEnterData(const EnterData& data);
