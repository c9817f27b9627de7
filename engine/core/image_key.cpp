/*
 * Makes one colour of an image transparent in place. The entry point picks the palette or the
 * true-colour path; both record the key in the image's fields before rewriting alpha bytes, so an
 * image without pixels still gets its key.
 */
#include "engine/core/image_key.h"

namespace {

uint32_t ColourOfRgb(const uint8_t* rgb) { return uint32_t{rgb[0]} | uint32_t{rgb[1]} << 8 | uint32_t{rgb[2]} << 16; }

// Pixels of the key get alpha 0; the other pixels that had none become opaque.
void KeyPalettePicture(EngineImage& image, uint32_t key) {
  if (image.palette == nullptr) return;
  // The first matching entry wins: if entries 3 and 7 hold the same colour, only pixels with index
  // 3 become transparent.
  int index = -1;
  for (int i = 0; i < 256 && index < 0; ++i) {
    if (ColourOfRgb(image.palette + i * 3) == key) index = i;
  }
  if (index < 0) return;
  image.colourKey = static_cast<uint32_t>(index);
  image.flags |= kImageColourKey;
  if (!(image.flags & kImageAlpha) || image.pixels == nullptr) return;
  for (uint32_t at = 0; at + 1 < image.pixelBytes; at += 2) {
    uint8_t* p = image.pixels + at;
    if (p[0] == index) {
      p[1] = 0;
    } else if (p[1] == 0) {
      p[1] = 255;
    }
  }
}

void KeyTrueColourPicture(EngineImage& image, uint32_t key) {
  image.colourKey = key;
  image.flags |= kImageColourKey | kImageAlpha;
  if (image.pixels == nullptr) return;
  for (uint32_t at = 0; at + 3 < image.pixelBytes; at += 4) {
    uint8_t* p = image.pixels + at;
    // Pixels are stored blue first while ColourOfRgb wants red first, so the bytes 00 00 FF must
    // be swapped to compare as 0x0000FF.
    const uint8_t rgb[3] = {p[2], p[1], p[0]};
    if (ColourOfRgb(rgb) == key) {
      p[3] = 0;
    } else if (p[3] == 0) {
      p[3] = 255;
    }
  }
}

}  // namespace

void ApplyImageKey(EngineImage& image, uint32_t keyColour) {
  if (image.IsIndexed()) {
    KeyPalettePicture(image, keyColour);
  } else {
    KeyTrueColourPicture(image, keyColour);
  }
}
