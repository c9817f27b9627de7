#pragma once
// Keys that the client shares with its peers are settings written as 32
// hexadecimal digits. A setting never reaches a log.

#include <array>
#include <cstdint>
#include <string_view>

using SharedKey = std::array<uint8_t, 16>;

// `defaultKey` for an empty setting, and for a malformed one with a log line
// that names `what` but not the setting's text.
SharedKey KeyFromSetting(std::string_view hex, const SharedKey& defaultKey, const char* what);
