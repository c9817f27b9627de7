/*
 * Runs lobby payloads through AES in either direction; both functions pass the same 128-bit key
 * and differ in the direction flag and in how they size the output.
 */
#include "client/lobby_cipher.h"

#include "client/key_setting.h"
#include "net/aes_transform.h"
#include "net/codec_flags.h"

LobbyKey LobbyKeyFromSetting(std::string_view hex) { return KeyFromSetting(hex, kDefaultLobbyKey, "lobby key"); }

std::vector<uint8_t> DecryptLobbyData(std::span<const uint8_t> payload, const LobbyKey& key) {
  std::vector<uint8_t> out(payload.size(), 0);
  size_t written = 0;
  AesTransform::Run(key.data(), 128, payload.data(), payload.size(), out.data(), out.size(),
                    &written, kStageAes | kDirectionBackward);
  return out;
}

std::vector<uint8_t> EncryptLobbyData(std::span<const uint8_t> payload, const LobbyKey& key) {
  // Rounds up to the next multiple of 16 and adds a full block when already aligned: 20 bytes give
  // 32, 16 give 32, 0 give 16.
  std::vector<uint8_t> out(payload.size() - payload.size() % 16 + 16);
  size_t written = 0;
  AesTransform::Run(key.data(), 128, payload.data(), payload.size(), out.data(), out.size(),
                    &written, kStageAes | kDirectionForward);
  out.resize(written);
  return out;
}
