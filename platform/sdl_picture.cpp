#include "platform/sdl_picture.h"

#include <SDL2/SDL_image.h>

#include <climits>
#include <cstring>
#include <mutex>

#include "platform/picture_header.h"

namespace platform::sdl {
namespace {

// A picture at the cap as B,G,R,A, with room for row padding and alignment.
constexpr size_t kMaxAllocation = kMaxPicturePixels * 4 + (size_t{1} << 20);

SDL_malloc_func realMalloc;
SDL_calloc_func realCalloc;
SDL_realloc_func realRealloc;
SDL_free_func realFree;
thread_local int decoding = 0;  // allowances alive on this thread

bool Allowed(size_t bytes) { return decoding == 0 || bytes <= kMaxAllocation; }

void* CheckedMalloc(size_t bytes) { return Allowed(bytes) ? realMalloc(bytes) : nullptr; }
void* CheckedCalloc(size_t count, size_t size) {
  size_t bytes = 0;
  if (__builtin_mul_overflow(count, size, &bytes) || !Allowed(bytes)) return nullptr;
  return realCalloc(count, size);
}
void* CheckedRealloc(void* block, size_t bytes) { return Allowed(bytes) ? realRealloc(block, bytes) : nullptr; }

void StartImageLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The library's own functions stay behind the checks (frees go straight
    // to them), so blocks allocated before this are freed as they were made.
    SDL_GetMemoryFunctions(&realMalloc, &realCalloc, &realRealloc, &realFree);
    SDL_SetMemoryFunctions(CheckedMalloc, CheckedCalloc, CheckedRealloc, realFree);
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG | IMG_INIT_TIF);
  });
}

}  // namespace

DecodeAllowance::DecodeAllowance() {
  StartImageLibrary();
  ++decoding;
}

DecodeAllowance::~DecodeAllowance() { --decoding; }

SDL_RWops* OpenMemory(std::string_view bytes) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return nullptr;
  return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

std::optional<std::vector<uint8_t>> CopyBgra(SDL_Surface* surface) {
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return std::nullopt;
  const bool ownAlpha = SDL_ISPIXELFORMAT_ALPHA(surface->format->format);
  // The conversion would turn a colour key into alpha; callers decide about
  // keys themselves.
  SDL_SetColorKey(surface, SDL_FALSE, 0);
  SurfacePtr converted(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!converted) return std::nullopt;
  const size_t rowBytes = size_t(converted->w) * 4;
  std::vector<uint8_t> pixels(rowBytes * size_t(converted->h));
  // ARGB8888 is one 32-bit value per pixel, B,G,R,A in memory here.
  static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "B,G,R,A layout needs a little-endian machine");
  if (SDL_MUSTLOCK(converted.get())) SDL_LockSurface(converted.get());
  for (int y = 0; y < converted->h; ++y) {
    std::memcpy(pixels.data() + rowBytes * size_t(y),
                static_cast<const uint8_t*>(converted->pixels) + size_t(converted->pitch) * size_t(y), rowBytes);
  }
  if (SDL_MUSTLOCK(converted.get())) SDL_UnlockSurface(converted.get());
  if (!ownAlpha) {
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  }
  return pixels;
}

}  // namespace platform::sdl
