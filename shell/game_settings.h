#pragma once
// The player's game settings, kept in the game ini's GAMESET section: read
// when the program starts, written back when it ends.

#include <cstdint>
#include <string>

struct GameSettings {
  int32_t SoundEffect = 0;
  int32_t Music = 0;
  int32_t Unused = 0;
  int32_t RejectKanPaiAsk = 0;
  int32_t FaceID = 0;
  bool operator==(const GameSettings&) const = default;
};

constexpr char kGameSettingsSection[] = "GAMESET";

// Absent keys read as 0.
GameSettings ReadGameSettings(const std::string& iniPath);
// Each key as a decimal number; false when the file cannot be written.
bool WriteGameSettings(const GameSettings& settings, const std::string& iniPath);
