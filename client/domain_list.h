#pragma once
// The advert view's domain list: a file of 64-byte records, each one domain
// name, NUL-terminated and zero-padded, enciphered with AES-128 in ECB mode.
// Its key is a setting ("CLIENT" "DomainListKey", 32 hexadecimal digits) with
// no default: without it the list reads as empty.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/key_setting.h"

constexpr size_t kDomainRecordBytes = 64;

// The setting's key; nothing when the setting is empty or malformed (the
// latter logged without its text).
std::optional<SharedKey> DomainListKeyFromSetting(std::string_view hex);
std::optional<SharedKey> ReadDomainListKey(const std::string& gameIniPath);

// The lower-cased names of the whole records of the file (a shorter tail is
// ignored); empty when the file cannot be read or there is no key.
std::vector<std::string> LoadDomainList(std::string_view programPath, const std::optional<SharedKey>& key);

// The file's bytes for `names` (each cut to 63 bytes), as the asset maker
// writes a list under its own key.
std::string EncipherDomainList(const std::vector<std::string>& names, const SharedKey& key);
