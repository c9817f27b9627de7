#include "tools/make-assets/settings_files.h"

#include <sstream>

#include "net/aes_transform.h"
#include "net/codec_flags.h"
#include "platform/text.h"

namespace {

constexpr size_t kDomainRecord = 64;

}  // namespace

std::optional<std::string> IniText(const std::string& spec) {
  std::string out;
  std::string item;
  std::istringstream in(spec);
  bool inSection = false;
  while (std::getline(in, item, ';')) {
    while (!item.empty() && item[0] == '[') {
      const size_t close = item.find(']');
      if (close == std::string::npos) return std::nullopt;
      if (inSection) out += "\r\n";
      out += item.substr(0, close + 1) + "\r\n";
      inSection = true;
      item.erase(0, close + 1);
    }
    if (item.empty()) continue;
    if (!inSection || item.find('=') == std::string::npos) return std::nullopt;
    out += item + "\r\n";
  }
  std::optional<std::string> gbk = platform::Utf8ToGbkExact(out);
  return inSection ? gbk : std::nullopt;
}

std::optional<std::string> FindSetting(const std::vector<CatalogueEntry>& entries, const std::string& key) {
  for (const CatalogueEntry& e : entries) {
    if (e.type != "ini") continue;
    std::istringstream in(e.art);
    std::string item;
    while (std::getline(in, item, ';')) {
      const size_t close = item.rfind(']');
      if (close != std::string::npos) item.erase(0, close + 1);
      if (item.rfind(key + "=", 0) == 0) return item.substr(key.size() + 1);
    }
  }
  return std::nullopt;
}

std::optional<std::array<uint8_t, 16>> ParseKey(const std::string& hex) {
  if (hex.size() != 32) return std::nullopt;
  std::array<uint8_t, 16> key{};
  for (size_t i = 0; i < 16; ++i) {
    try {
      size_t used = 0;
      key[i] = static_cast<uint8_t>(std::stoul(hex.substr(i * 2, 2), &used, 16));
      if (used != 2) return std::nullopt;
    } catch (...) {
      return std::nullopt;
    }
  }
  return key;
}

std::optional<std::string> EncipherDomainList(const std::vector<std::string>& domains,
                                              const std::array<uint8_t, 16>& key) {
  std::string out;
  for (const std::string& domain : domains) {
    if (domain.empty() || domain.size() >= kDomainRecord) return std::nullopt;
    uint8_t record[kDomainRecord] = {};
    std::copy(domain.begin(), domain.end(), record);
    // A whole record enciphers to itself plus one block of padding, which the list leaves out.
    uint8_t cipher[kDomainRecord + 16];
    size_t written = 0;
    if (!AesTransform::Run(key.data(), 128, record, kDomainRecord, cipher, sizeof cipher, &written,
                           kStageAes | kDirectionForward) ||
        written < kDomainRecord) {
      return std::nullopt;
    }
    out.append(reinterpret_cast<const char*>(cipher), kDomainRecord);
  }
  return out;
}
