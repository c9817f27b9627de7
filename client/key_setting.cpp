#include "client/key_setting.h"

#include "game/game_log.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

SharedKey KeyFromSetting(std::string_view hex, const SharedKey& defaultKey, const char* what) {
  if (hex.empty()) return defaultKey;
  SharedKey key{};
  bool valid = hex.size() == 2 * key.size();
  for (size_t i = 0; valid && i < key.size(); ++i) {
    const int high = HexDigit(hex[2 * i]);
    const int low = HexDigit(hex[2 * i + 1]);
    valid = high >= 0 && low >= 0;
    key[i] = static_cast<uint8_t>(high << 4 | low);
  }
  if (!valid) {
    GameLog("The %s setting is not 32 hexadecimal digits; the default key is used", what);
    return defaultKey;
  }
  return key;
}
