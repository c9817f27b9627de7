/*
 * Builds the file path and the key once, then fills each setting by its own lookup; a missing key
 * yields 0, the value the struct starts with.
 */
#include "game/rules/room_settings.h"

#include <string>

#include "platform/ini_file.h"
#include "platform/path.h"

RoomSettings ReadRulesIni(int32_t roomId) {
  const std::string path = platform::ProgramDir() + "MkVtsvr.ini";
  const std::string key = std::to_string(roomId);
  RoomSettings settings;
  settings.swingSpeedFactor = platform::GetPrivateProfileInt("speed", key, 0, path);
  settings.fortuneRoom = platform::GetPrivateProfileInt("fortuneroom", key, 0, path);
  settings.roundLengthMs = platform::GetPrivateProfileInt("roundms", key, 0, path);
  return settings;
}
