#pragma once
// The names of the game message codes, for the server's log lines.

#include <cstdint>
#include <string>

// "GM_FIRE" and so on; the number itself for a code without a name.
std::string GameCodeName(int32_t code);
