#pragma once
// What the server tells about itself: the version its clients must have and
// the game's port.

#include <cstdint>

constexpr int32_t kServerVersionMajor = 4;
constexpr int32_t kServerVersionMinor = 0;
constexpr uint16_t kDefaultTablePort = 21327;
