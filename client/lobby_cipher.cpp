#include "client/lobby_cipher.h"

#include "game/game_log.h"
#include "net/aes_transform.h"
#include "net/codec_flags.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

LobbyKey LobbyKeyFromSetting(std::string_view hex) {
  if (hex.empty()) return kDefaultLobbyKey;
  LobbyKey key{};
  bool valid = hex.size() == 2 * key.size();
  for (size_t i = 0; valid && i < key.size(); ++i) {
    const int high = HexDigit(hex[2 * i]);
    const int low = HexDigit(hex[2 * i + 1]);
    valid = high >= 0 && low >= 0;
    key[i] = static_cast<uint8_t>(high << 4 | low);
  }
  if (!valid) {
    GameLog("The lobby key setting is not 32 hexadecimal digits; the default key is used");
    return kDefaultLobbyKey;
  }
  return key;
}

std::vector<uint8_t> DecryptLobbyData(std::span<const uint8_t> payload, const LobbyKey& key) {
  std::vector<uint8_t> out(payload.size(), 0);
  size_t written = 0;
  AesTransform::Run(key.data(), 128, payload.data(), payload.size(), out.data(), out.size(),
                    &written, kStageAes | kDirectionBackward);
  return out;
}

std::vector<uint8_t> EncryptLobbyData(std::span<const uint8_t> payload, const LobbyKey& key) {
  std::vector<uint8_t> out(payload.size() - payload.size() % 16 + 16);
  size_t written = 0;
  AesTransform::Run(key.data(), 128, payload.data(), payload.size(), out.data(), out.size(),
                    &written, kStageAes | kDirectionForward);
  out.resize(written);
  return out;
}
