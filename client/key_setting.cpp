/*
 * Parses a hexadecimal key setting; an empty one yields the default key silently, a malformed one
 * yields it after a log line.
 */
#include "client/key_setting.h"

#include "game/game_log.h"
#include "platform/text.h"

SharedKey KeyFromSetting(std::string_view hex, const SharedKey& defaultKey, const char* what) {
  if (hex.empty()) return defaultKey;
  SharedKey key{};
  const bool valid = platform::ParseHexBytes(hex, key);
  if (!valid) {
    GameLog("The %s setting is not 32 hexadecimal digits; the default key is used", what);
    return defaultKey;
  }
  return key;
}
