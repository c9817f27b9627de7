#pragma once
// The text files beside the program: ini files and the advert domain list.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/make-assets/catalogue.h"

// "[section]key=value;key=value;[next]..." as an ini file: GBK, CRLF.
std::optional<std::string> IniText(const std::string& spec);
// The value of `key` in any ini entry of the catalogue.
std::optional<std::string> FindSetting(const std::vector<CatalogueEntry>& entries, const std::string& key);
// 32 hexadecimal digits as a key.
std::optional<std::array<uint8_t, 16>> ParseKey(const std::string& hex);
// Each domain NUL-padded to a 64-byte record, enciphered (AES-128, ECB) with the key.
std::optional<std::string> EncipherDomainList(const std::vector<std::string>& domains,
                                              const std::array<uint8_t, 16>& key);
