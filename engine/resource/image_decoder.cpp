#include "engine/resource/image_decoder.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "engine/base/whole_file.h"
#include "engine/resource/pps_codec.h"
#include "engine/resource/resource_hash.h"
#include "platform/picture_decoder.h"

namespace {

using platform::PictureFormat;

// ".mng", ".wbmp" and ".wmf" are picture extensions of packs, but the image
// library reads none of them: they do not decode.
std::optional<PictureFormat> FormatOf(std::string_view extension) {
  constexpr struct {
    const char* extension;
    PictureFormat format;
  } kFormats[] = {
      {".gif", PictureFormat::kGif}, {".bmp", PictureFormat::kBmp}, {".png", PictureFormat::kPng},
      {".jpg", PictureFormat::kJpeg}, {".ico", PictureFormat::kIco}, {".tif", PictureFormat::kTiff},
      {".tga", PictureFormat::kTga}, {".pcx", PictureFormat::kPcx},
  };
  for (const auto& row : kFormats) {
    if (extension == row.extension) return row.format;
  }
  return std::nullopt;
}

uint32_t ColorRef(platform::PictureRgb rgb) { return uint32_t{rgb.b} << 16 | uint32_t{rgb.g} << 8 | rgb.r; }

platform::PictureRgb RgbOf(uint32_t colorref) {
  return {uint8_t(colorref), uint8_t(colorref >> 8), uint8_t(colorref >> 16)};
}

// What the engine's picture record can hold: 16-bit sizes and frame count,
// a bounded pixel buffer, every frame complete.
bool Fits(const platform::DecodedPicture& picture) {
  if (picture.width > 0xFFFF || picture.height > 0xFFFF || picture.frames.empty() ||
      picture.frames.size() > 0xFFFF) {
    return false;
  }
  const uint64_t frameBytes = uint64_t(picture.width) * uint64_t(picture.height) * (picture.IsIndexed() ? 1 : 4);
  if (frameBytes * picture.frames.size() > kPpsMaxDecodedBytes) return false;
  return std::all_of(picture.frames.begin(), picture.frames.end(),
                     [&](const platform::PictureFrame& f) { return f.pixels.size() == frameBytes; });
}

// Fills the pixels of a palette picture; returns how many are transparent.
size_t FillIndexed(const platform::DecodedPicture& picture, int transparent, EngineImage& out) {
  out.palette = new uint8_t[256 * 3]();  // any index byte reads a colour
  std::copy(picture.palette.begin(), picture.palette.end(), out.palette);
  out.paletteEntries = static_cast<uint16_t>(picture.PaletteEntries());
  out.colourKey = transparent >= 0 ? static_cast<uint32_t>(transparent) : 256;  // 256: none
  size_t counted = 0;
  uint8_t* at = out.pixels;
  for (const platform::PictureFrame& frame : picture.frames) {
    at = std::copy(frame.pixels.begin(), frame.pixels.end(), at);
    if (transparent >= 0) counted += size_t(std::count(frame.pixels.begin(), frame.pixels.end(), uint8_t(transparent)));
  }
  return counted;
}

// Fills the pixels of a true-colour picture; without an alpha channel the
// transparent colour gets alpha 0. Returns how many pixels that keyed.
size_t FillTrueColour(const platform::DecodedPicture& picture, std::optional<platform::PictureRgb> transparent,
                      EngineImage& out) {
  if (transparent) out.colourKey = ColorRef(*transparent);
  size_t counted = 0;
  uint8_t* at = out.pixels;
  for (const platform::PictureFrame& frame : picture.frames) {
    std::memcpy(at, frame.pixels.data(), frame.pixels.size());
    if (!picture.hasAlpha && transparent) {
      for (size_t i = 0; i < frame.pixels.size(); i += 4) {
        if (at[i] == transparent->b && at[i + 1] == transparent->g && at[i + 2] == transparent->r) {
          at[i + 3] = 0;
          ++counted;
        }
      }
    }
    at += frame.pixels.size();
  }
  return counted;
}

}  // namespace

int ImageDecoder::DecodeMemory(const uint8_t* bytes, size_t size, std::string_view extension, EngineImage& image) {
  std::optional<PictureFormat> format = FormatOf(extension);
  if (!format || (bytes == nullptr && size != 0)) return 0;
  std::optional<platform::DecodedPicture> picture =
      platform::DecodePicture(std::string_view(reinterpret_cast<const char*>(bytes), size), *format);
  if (!picture || !Fits(*picture)) return 0;

  // GIF and PNG say which colour or index is transparent; for the others the
  // picture's own key colour is taken as transparent.
  const bool ownKey = *format == PictureFormat::kGif || *format == PictureFormat::kPng;
  EngineImage out;
  out.id = image.id;
  out.colourKey = image.colourKey;
  out.width = static_cast<uint16_t>(picture->width);
  out.height = static_cast<uint16_t>(picture->height);
  out.frameCount = static_cast<uint16_t>(picture->frames.size());
  out.flags = kImageColourKey;
  if (picture->hasAlpha) out.flags |= kImageAlpha;
  if (picture->IsIndexed()) out.flags |= kImageOwnPalette;
  out.pixelBytes = out.FrameBytes() * out.frameCount;  // Fits() bounded it
  out.pixels = new uint8_t[out.pixelBytes];
  size_t counted = 0;
  if (picture->IsIndexed()) {
    int transparent = picture->transparentIndex;
    if (!ownKey) {
      platform::PictureRgb key = RgbOf(image.colourKey);
      transparent = -1;
      for (int i = 0; i < picture->PaletteEntries() && transparent < 0; ++i) {
        if (platform::PictureRgb{picture->palette[i * 3], picture->palette[i * 3 + 1], picture->palette[i * 3 + 2]} ==
            key) {
          transparent = i;
        }
      }
    }
    counted = FillIndexed(*picture, transparent, out);
  } else {
    counted = FillTrueColour(*picture, ownKey ? picture->transparentColour : RgbOf(image.colourKey), out);
  }
  if (out.frameCount > 1) {
    // The first frame shows for 100 ms whatever the file says.
    out.flags |= kImageDurations;
    out.durations = new uint32_t[out.frameCount];
    out.durations[0] = 100;
    for (size_t k = 1; k < picture->frames.size(); ++k) out.durations[k] = picture->frames[k].delayMs;
  }
  if (!picture->hasAlpha && counted == 0) out.flags &= ~uint32_t{kImageColourKey};
  FreePps(image);
  image = out;
  return 1;
}

int ImageDecoder::DecodeFile(std::string_view path, std::string_view extension, EngineImage& image) {
  std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return 0;
  return DecodeMemory(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), extension, image);
}

std::string_view ImageExtensionFromHash(uint32_t format) {
  for (const char* extension :
       {".pps", ".bmp", ".png", ".gif", ".jpg", ".ico", ".tga", ".tif", ".mng", ".pcx", ".wbmp", ".wmf"}) {
    if (RSHash(extension) == format) return extension;
  }
  return {};
}
