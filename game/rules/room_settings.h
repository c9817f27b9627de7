#pragma once
// The per-room settings of the rules, from "MkVtsvr.ini" beside the program.

#include <cstdint>

struct RoomSettings {
  int32_t swingSpeedFactor = 0;  // tenths; 0 normal speed
  int32_t fortuneRoom = 0;
};

// Sections "speed" and "fortuneroom", each keyed by the room id; 0 when absent.
RoomSettings ReadRulesIni(int32_t roomId);
