/*
 * Turns a file of fixed-size AES records into lower-cased names and back. ReadDomainListKey
 * fetches the setting, DomainListKeyFromSetting parses it, and LoadDomainList takes the optional
 * key that results, so a missing key comes out as an empty list rather than an error.
 * EncipherDomainList is the reverse path, except that letter case and the tail of overlong names
 * are not recovered.
 */
#include "client/domain_list.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "game/game_log.h"
#include "net/aes_transform.h"
#include "net/codec_flags.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/text.h"

std::optional<SharedKey> DomainListKeyFromSetting(std::string_view hex) {
  if (hex.empty()) return std::nullopt;
  SharedKey key{};
  if (!platform::ParseHexBytes(hex, key)) {
    GameLog("The domain list key setting is not 32 hexadecimal digits; the list reads as empty");
    return std::nullopt;
  }
  return key;
}

std::optional<SharedKey> ReadDomainListKey(const std::string& gameIniPath) {
  return DomainListKeyFromSetting(platform::GetPrivateProfileString("CLIENT", "DomainListKey", "", 64, gameIniPath));
}

std::vector<std::string> LoadDomainList(std::string_view programPath, const std::optional<SharedKey>& key) {
  std::vector<std::string> names;
  if (!key) return names;
  const std::optional<std::string> bytes = platform::ReadWholeFile(programPath);
  if (!bytes) return names;
  // The test is on the record's end: a 150-byte file gives records at 0 and 64, then 128 + 64
  // exceeds 150 and the loop stops.
  for (size_t at = 0; at + kDomainRecordBytes <= bytes->size(); at += kDomainRecordBytes) {
    std::array<uint8_t, kDomainRecordBytes + 1> plain{};  // one zero byte past the record ends every name
    size_t written = 0;
    // Each record is deciphered separately, so one that fails is left out and the later ones still
    // load.
    if (!AesTransform::Run(key->data(), 128, reinterpret_cast<const uint8_t*>(bytes->data() + at),
                           kDomainRecordBytes, plain.data(), kDomainRecordBytes, &written,
                           kStageAes | kDirectionBackward)) {
      continue;
    }
    names.push_back(platform::ToLowerAscii(reinterpret_cast<const char*>(plain.data())));
  }
  return names;
}

std::string EncipherDomainList(const std::vector<std::string>& names, const SharedKey& key) {
  std::string file;
  for (const std::string& name : names) {
    std::array<uint8_t, kDomainRecordBytes> plain{};
    // The copy stops at 63 bytes, so the zeroed last byte stays and ends the name.
    std::memcpy(plain.data(), name.data(), std::min(name.size(), kDomainRecordBytes - 1));
    // Forward adds a block of padding; only the record's four blocks are kept.
    std::array<uint8_t, kDomainRecordBytes + 16> sealed{};
    size_t written = 0;
    AesTransform::Run(key.data(), 128, plain.data(), plain.size(), sealed.data(), sealed.size(), &written,
                      kStageAes | kDirectionForward);
    file.append(reinterpret_cast<const char*>(sealed.data()), kDomainRecordBytes);
  }
  return file;
}
