/*
 * Moves the settings between the struct and the ini through one table that pairs key names with
 * member pointers, so reading and writing cover the same keys. The struct's Unused field has no
 * entry and is neither read nor saved.
 */
#include "shell/game_settings.h"

#include "platform/ini_file.h"
#include "platform/text.h"

namespace {

struct Key {
  const char* name;
  int32_t GameSettings::*field;
};
constexpr Key kKeys[] = {
    {"SoundEffect", &GameSettings::SoundEffect},
    {"Music", &GameSettings::Music},
    {"FaceID", &GameSettings::FaceID},
    {"RejectKanPaiAsk", &GameSettings::RejectKanPaiAsk},
};

}  // namespace

GameSettings ReadGameSettings(const std::string& iniPath) {
  GameSettings settings;
  for (const Key& key : kKeys)
    settings.*key.field = platform::GetPrivateProfileInt(kGameSettingsSection, key.name, 0, iniPath);
  return settings;
}

bool WriteGameSettings(const GameSettings& settings, const std::string& iniPath) {
  bool written = true;
  for (const Key& key : kKeys) {
    const std::string value = platform::Format("%d", settings.*key.field);
    // A failed key clears the result, but the remaining keys are still written.
    written &= platform::WritePrivateProfileString(kGameSettingsSection, key.name, value.c_str(), iniPath.c_str());
  }
  return written;
}
