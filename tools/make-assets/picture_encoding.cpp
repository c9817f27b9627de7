/*
 * Turns drawn cairo frames into engine images and encoded files. StraightBgra undoes cairo's
 * premultiplied alpha, and both image builders start from its rows: one copies them, the other
 * maps each colour to a palette index. SetFrameInfo has to run before FrameBytes is asked, since
 * the buffer sizes follow from the image's own fields. EncodeDrawnPicture builds an image, encodes
 * it and frees it, detaching the borrowed palette in between.
 */
#include "tools/make-assets/picture_encoding.h"

#include <algorithm>
#include <cstring>

#include "engine/resource/pps_codec.h"

namespace {

// 6 x 7 x 6 makes 252 colours, which leaves four of the 256 entries for greys; green gets the
// extra level.
constexpr int kCubeR = 6, kCubeG = 7, kCubeB = 6;

// Adds its flags with |=, so the caller assigns its own flags first. The durations array holds the
// same length for each frame and belongs to the image; a frameMs of 0 or less leaves it out.
void SetFrameInfo(EngineImage& image, const CatalogueEntry& entry, size_t frames) {
  image.width = static_cast<uint16_t>(entry.width);
  image.height = static_cast<uint16_t>(entry.height);
  image.frameCount = static_cast<uint16_t>(frames);
  if (entry.frameMs > 0) {
    image.flags |= kImageDurations;
    image.durations = new uint32_t[frames];
    for (size_t i = 0; i < frames; ++i) image.durations[i] = static_cast<uint32_t>(entry.frameMs);
  }
  if (entry.hasHotSpot) {
    image.flags |= kImageHotSpot;
    image.hotSpotX = static_cast<int16_t>(entry.hotX);
    image.hotSpotY = static_cast<int16_t>(entry.hotY);
  }
}

}  // namespace

GlobalPalette MakeGlobalPalette() {
  uint8_t rgb[256 * 3] = {};
  int n = 0;
  for (int r = 0; r < kCubeR; ++r) {
    for (int g = 0; g < kCubeG; ++g) {
      for (int b = 0; b < kCubeB; ++b) {
        // Integer steps from 0 to 255: red level 1 gives 51, green level 1 gives 42.
        rgb[n * 3] = static_cast<uint8_t>(r * 255 / (kCubeR - 1));
        rgb[n * 3 + 1] = static_cast<uint8_t>(g * 255 / (kCubeG - 1));
        rgb[n * 3 + 2] = static_cast<uint8_t>(b * 255 / (kCubeB - 1));
        ++n;
      }
    }
  }
  // n is 252 here, so these fill entries 252 to 255. The cube itself has equal red, green and blue
  // only at black and white.
  for (int grey : {32, 96, 160, 224}) {
    rgb[n * 3] = rgb[n * 3 + 1] = rgb[n * 3 + 2] = static_cast<uint8_t>(grey);
    ++n;
  }
  GlobalPalette palette;
  palette.Set(rgb, static_cast<uint32_t>(n), kGlobalPaletteName);
  return palette;
}

std::vector<uint8_t> StraightBgra(cairo_surface_t* surface) {
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  std::vector<uint8_t> out(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Rows are stepped by the stride, which cairo may pad beyond w * 4.
      const uint8_t* p = data + size_t(y) * stride + size_t(x) * 4;  // premultiplied B,G,R,A
      uint8_t* q = &out[(size_t(y) * w + x) * 4];
      const int a = p[3];
      // Divides the alpha out, rounding to nearest: byte 64 at alpha 128 gives (16320 + 64) / 128
      // = 128. Alpha 0 would divide by zero and has no colour to recover.
      for (int c = 0; c < 3; ++c) q[c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255, (p[c] * 255 + a / 2) / a));
      q[3] = static_cast<uint8_t>(a);
    }
  }
  return out;
}

EngineImage TrueColourImage(const std::vector<SurfacePtr>& frames, const CatalogueEntry& entry) {
  EngineImage image;
  image.flags = kImageAlpha;
  SetFrameInfo(image, entry, frames.size());
  const uint32_t frameBytes = image.FrameBytes();
  image.pixelBytes = frameBytes * static_cast<uint32_t>(frames.size());
  image.pixels = new uint8_t[image.pixelBytes];
  for (size_t i = 0; i < frames.size(); ++i) {
    const std::vector<uint8_t> bgra = StraightBgra(frames[i].get());
    // The length comes from the entry but the source from the surface, so each frame must be drawn
    // at the entry's size.
    std::memcpy(image.pixels + i * frameBytes, bgra.data(), frameBytes);
  }
  return image;
}

EngineImage PaletteImage(const std::vector<SurfacePtr>& frames, const CatalogueEntry& entry,
                         const GlobalPalette& palette) {
  EngineImage image;
  image.flags = kImageGlobalPalette;
  image.palette = const_cast<uint8_t*>(palette.GetColors());
  image.paletteEntries = static_cast<uint16_t>(palette.count);
  // One past the highest byte index, so no pixel can equal it.
  image.colourKey = 256;
  SetFrameInfo(image, entry, frames.size());
  const uint32_t frameBytes = image.FrameBytes();
  image.pixelBytes = frameBytes * static_cast<uint32_t>(frames.size());
  image.pixels = new uint8_t[image.pixelBytes];
  // Backgrounds repeat their colours: the nearest entry is looked up once per colour.
  std::vector<int16_t> nearest(size_t{1} << 24, -1);
  for (size_t i = 0; i < frames.size(); ++i) {
    const std::vector<uint8_t> bgra = StraightBgra(frames[i].get());
    for (uint32_t p = 0; p < frameBytes; ++p) {
      const uint8_t* q = &bgra[size_t{p} * 4];
      // Keyed by colour without alpha: R 0x30, G 0x20, B 0x10 is slot 0x302010. -1 means not
      // looked up yet, and the reference lets the next line store the answer.
      int16_t& index = nearest[size_t{q[2]} << 16 | size_t{q[1]} << 8 | q[0]];
      if (index < 0) index = static_cast<int16_t>(palette.NearestIndex(q[2], q[1], q[0]));
      image.pixels[i * frameBytes + p] = static_cast<uint8_t>(index);
    }
  }
  return image;
}

std::vector<uint8_t> EncodeDrawnPicture(const std::vector<SurfacePtr>& frames, const CatalogueEntry& entry,
                                        const GlobalPalette& palette, bool usePalette) {
  EngineImage image = usePalette ? PaletteImage(frames, entry, palette) : TrueColourImage(frames, entry);
  std::vector<uint8_t> file = EncodePps(image, usePalette ? kGlobalPaletteName : nullptr, kPpsSmallest);
  // The palette belongs to the table, not to the picture.
  image.palette = nullptr;
  // Done after encoding, which still needs the palette, and before FreePps, which must not see a
  // pointer the image does not own.
  image.flags &= ~kImageGlobalPalette;
  FreePps(image);
  return file;
}

std::string EncodePng(cairo_surface_t* surface) {
  std::string out;
  cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* data, unsigned int length) {
        // Cairo may deliver the PNG in several pieces, so they are appended. A C callback cannot
        // capture, hence the string travels through closure.
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  return out;
}
