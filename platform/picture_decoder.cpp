/*
 * Decodes picture bytes held in memory through SDL_image and copies the result into plain frames
 * that no longer depend on the library's surfaces. The declared size is checked before any loader
 * runs. GIFs are tried as animations first and fall back to the single-picture path, which keeps
 * 8-bit surfaces as indices and turns the rest into B,G,R,A. A failure at any step discards the
 * whole picture, so callers never get a partial one.
 */
#include "platform/picture_decoder.h"

#include <SDL2/SDL_image.h>

#include <memory>

#include "platform/picture_header.h"
#include "platform/sdl_picture.h"

namespace platform {
namespace {

// Freeing the animation also frees its frame surfaces, so code that reads them must not free them
// itself.
struct AnimationFree {
  void operator()(IMG_Animation* animation) const { IMG_FreeAnimation(animation); }
};

// Each format's own loader, so that the extension decides what the bytes
// must be.
SDL_Surface* LoadSurface(SDL_RWops* rw, PictureFormat format) {
  switch (format) {
    case PictureFormat::kBmp: return IMG_LoadBMP_RW(rw);
    case PictureFormat::kGif: return IMG_LoadGIF_RW(rw);
    case PictureFormat::kJpeg: return IMG_LoadJPG_RW(rw);
    case PictureFormat::kPng: return IMG_LoadPNG_RW(rw);
    case PictureFormat::kIco: return IMG_LoadICO_RW(rw);
    case PictureFormat::kTiff: return IMG_LoadTIF_RW(rw);
    case PictureFormat::kTga: return IMG_LoadTGA_RW(rw);
    case PictureFormat::kPcx: return IMG_LoadPCX_RW(rw);
  }
  return nullptr;
}

bool ReadIndexed(SDL_Surface* surface, DecodedPicture& picture) {
  const SDL_Palette* palette = surface->format->palette;
  // The bound of 256 matches what a one-byte index can address, and an empty palette would make
  // IsIndexed report true colour.
  if (palette == nullptr || palette->ncolors < 1 || palette->ncolors > 256) return false;
  for (int i = 0; i < palette->ncolors; ++i) {
    picture.palette.insert(picture.palette.end(), {palette->colors[i].r, palette->colors[i].g, palette->colors[i].b});
  }
  Uint32 key = 0;
  if (SDL_GetColorKey(surface, &key) == 0) picture.transparentIndex = static_cast<int>(key);
  PictureFrame frame;
  frame.pixels.resize(size_t(surface->w) * size_t(surface->h));
  // Some surfaces, such as RLE-encoded ones, have valid pixel memory only while locked.
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    // Rows can be padded, so the source steps by pitch and the target by width: at width 5 and
    // pitch 8, row 1 is read from byte 8 and written at byte 5.
    const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + size_t(surface->pitch) * size_t(y);
    std::copy(row, row + surface->w, frame.pixels.begin() + ptrdiff_t(size_t(surface->w) * size_t(y)));
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  picture.frames.push_back(std::move(frame));
  return true;
}

bool ReadTrueColour(SDL_Surface* surface, DecodedPicture& picture) {
  Uint32 key = 0;
  if (SDL_GetColorKey(surface, &key) == 0) {
    PictureRgb rgb;
    // The key is a pixel value in the surface's own format, so it has to be unpacked into red,
    // green and blue.
    SDL_GetRGB(key, surface->format, &rgb.r, &rgb.g, &rgb.b);
    picture.transparentColour = rgb;
  }
  picture.hasAlpha = SDL_ISPIXELFORMAT_ALPHA(surface->format->format);
  std::optional<std::vector<uint8_t>> pixels = sdl::CopyBgra(surface);
  if (!pixels) return false;
  picture.frames.push_back({std::move(*pixels), 0});
  return true;
}

std::optional<DecodedPicture> DecodeSingle(std::string_view bytes, PictureFormat format) {
  SDL_RWops* rw = sdl::OpenMemory(bytes);
  if (rw == nullptr) return std::nullopt;
  sdl::SurfacePtr surface(LoadSurface(rw, format));
  // The loaders leave the stream open; closing it before the surface is tested covers failed loads
  // too.
  SDL_RWclose(rw);
  if (!surface || surface->w <= 0 || surface->h <= 0) return std::nullopt;
  DecodedPicture picture;
  picture.width = surface->w;
  picture.height = surface->h;
  // Only byte-per-index pictures stay paletted; 1- to 4-bit ones are rare
  // enough to go through true colour.
  bool indexed = surface->format->format == SDL_PIXELFORMAT_INDEX8;
  if (!(indexed ? ReadIndexed(surface.get(), picture) : ReadTrueColour(surface.get(), picture))) {
    return std::nullopt;
  }
  return picture;
}

// An animated GIF: every frame as the viewer sees it, with alpha 0 where
// nothing is drawn. A GIF of one frame goes the single-picture way and stays
// paletted.
std::optional<DecodedPicture> DecodeAnimation(std::string_view bytes) {
  SDL_RWops* rw = sdl::OpenMemory(bytes);
  if (rw == nullptr) return std::nullopt;
  std::unique_ptr<IMG_Animation, AnimationFree> animation(IMG_LoadGIFAnimation_RW(rw));
  SDL_RWclose(rw);
  // A failed animation load lands here as well as a one-frame GIF. The bytes are then decoded
  // afresh through a new stream, since the first one is already closed.
  if (!animation || animation->count < 2) return DecodeSingle(bytes, PictureFormat::kGif);
  if (animation->w <= 0 || animation->h <= 0) return std::nullopt;
  DecodedPicture picture;
  picture.width = animation->w;
  picture.height = animation->h;
  for (int i = 0; i < animation->count; ++i) {
    SDL_Surface* surface = animation->frames[i];
    // One missing or odd-sized frame rejects the animation, because every frame must fill width x
    // height.
    if (surface == nullptr || surface->w != picture.width || surface->h != picture.height) return std::nullopt;
    std::optional<std::vector<uint8_t>> pixels = sdl::CopyBgra(surface);
    if (!pixels) return std::nullopt;
    // Alpha is each pixel's fourth byte, at 3, 7, 11 and so on. The first value other than 255
    // sets hasAlpha for the whole picture, and later frames then skip the scan.
    for (size_t a = 3; a < pixels->size() && !picture.hasAlpha; a += 4) picture.hasAlpha = (*pixels)[a] != 255;
    // A negative delay would become a huge unsigned number, so it is raised to 0.
    picture.frames.push_back({std::move(*pixels), static_cast<uint32_t>(std::max(animation->delays[i], 0))});
  }
  return picture;
}

}  // namespace

std::optional<DecodedPicture> DecodePicture(std::string_view bytes, PictureFormat format) {
  if (!DeclaredSizeAcceptable(bytes, format)) return std::nullopt;
  sdl::DecodeAllowance allowance;
  if (format == PictureFormat::kGif) return DecodeAnimation(bytes);
  return DecodeSingle(bytes, format);
}

void EndPictureDecodingThread() { SDL_TLSCleanup(); }

}  // namespace platform
