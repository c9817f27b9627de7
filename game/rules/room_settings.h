#pragma once
// The per-room settings of the rules, from "MkVtsvr.ini" beside the program.

#include <cstdint>

struct RoomSettings {
  int32_t swingSpeedFactor = 0;  // tenths; 0 normal speed
  int32_t fortuneRoom = 0;
  int32_t roundLengthMs = 0;  // above 0: every round's play time, whatever the level says
};

// Sections "speed", "fortuneroom" and "roundms", each keyed by the room id
// (-1 for the stand-alone table); 0 when absent.
RoomSettings ReadRulesIni(int32_t roomId);
