#pragma once
// Hashes of the type extensions that name a resource's kind, and of the
// engine's own picture format (RSHash of the text; tests check them).

#include <cstdint>

constexpr uint32_t kTypeImage = 1397249876u;   // ".imge"
constexpr uint32_t kTypeScript = 543995969u;   // ".script"
constexpr uint32_t kTypeSound = 522717461u;    // ".sound"
constexpr uint32_t kTypePalette = 1833991565u; // ".quad"
constexpr uint32_t kTypeUnknown = 1766688376u; // ".unkown" (sic: hashed as spelt)
constexpr uint32_t kFormatPps = 1612805297u;   // ".pps"
