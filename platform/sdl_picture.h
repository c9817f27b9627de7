#pragma once
// What the picture and cursor decoders share of the image library: its
// one-time start with its allocations checked while a picture decodes, owned
// surfaces and the copy into B,G,R,A bytes.

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::sdl {

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Loads the format libraries once, from whichever thread comes first, and
// while it lives the image library's allocations on this thread are checked
// before they are made: none may be larger than a picture at the size cap.
// A decoder then fails where a size that no header check can see (one deep
// in the data) would have it take gigabytes.
class DecodeAllowance {
 public:
  DecodeAllowance();
  ~DecodeAllowance();
  DecodeAllowance(const DecodeAllowance&) = delete;
  DecodeAllowance& operator=(const DecodeAllowance&) = delete;
};

// A read-only stream over the bytes; null when they are too long for it.
SDL_RWops* OpenMemory(std::string_view bytes);

// The surface's pixels as B,G,R,A rows, top to bottom. Without an alpha
// channel of its own every alpha byte is 255. Any colour key is ignored.
std::optional<std::vector<uint8_t>> CopyBgra(SDL_Surface* surface);

}  // namespace platform::sdl
