/*
 * Builds the pictures and targets that the blitter tests draw with, and turns a finished target
 * into a checksum or a PNG. MakePicture sizes a zeroed picture from its header, tests fill the
 * bytes, and View lends them to the blitter. Both kinds of object own their bytes in vectors and
 * hand out raw pointers into them, so resizing a vector makes those pointers stale.
 */
#include "blitter_fixtures.h"

#include <zlib.h>

#include <QDir>
#include <QImage>
#include <cstdlib>
#include <cstring>

EngineImage TestPicture::View() const {
  EngineImage image = header;
  // The const_cast is there because the image type holds non-const pointers; the view points at
  // this picture's own bytes, not at a copy.
  image.pixels = const_cast<uint8_t*>(pixels.data());
  image.pixelBytes = static_cast<uint32_t>(pixels.size());
  image.palette = palette.empty() ? nullptr : const_cast<uint8_t*>(palette.data());
  image.paletteEntries = palette.empty() ? 0 : 256;
  return image;
}

// y runs on through the frames: in a picture with frames 16 high, y = 16 is the top row of the
// second.
uint8_t* TestPicture::PixelAt(int x, int y) {
  return pixels.data() + (static_cast<size_t>(y) * header.width + x) * header.BytesPerPixel();
}

TestPicture MakePicture(PictureKind kind, int width, int frameHeight, int frames) {
  TestPicture picture;
  EngineImage& h = picture.header;
  h.width = static_cast<uint16_t>(width);
  h.height = static_cast<uint16_t>(frameHeight);
  h.frameCount = static_cast<uint16_t>(frames);
  switch (kind) {
    case PictureKind::kTrueColour: h.flags = 0; break;
    case PictureKind::kTrueColourAlpha: h.flags = kImageAlpha; break;
    case PictureKind::kPalette: h.flags = kImageOwnPalette; break;
    case PictureKind::kPaletteAlpha: h.flags = kImageOwnPalette | kImageAlpha; break;
  }
  if (h.IsIndexed()) {
    picture.palette.assign(256 * 3, 0);
    // An index is one byte, so key 256 matches nothing until a test sets another.
    h.colourKey = 256;
  }
  // The frame size is read from the header, so dimensions and flags have to be set before this.
  picture.pixels.assign(static_cast<size_t>(h.FrameBytes()) * frames, 0);
  return picture;
}

TestTarget::TestTarget(int width, int height, uint32_t fill)
    : pixels(static_cast<size_t>(width) * height * 4) {
  buffer.pixels = pixels.data();
  buffer.width = width;
  buffer.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) Set(x, y, fill);
  }
}

TestTarget::TestTarget(const TestTarget& other) : pixels(other.pixels), buffer(other.buffer) {
  // The copied buffer still points at the other target's bytes; without this line, drawing on the
  // copy would change the original.
  buffer.pixels = pixels.data();
}

uint32_t TestTarget::At(int x, int y) const {
  uint32_t v;
  // memcpy reads the four bytes without asking for an aligned uint32_t in the byte vector.
  std::memcpy(&v, pixels.data() + (static_cast<size_t>(y) * buffer.width + x) * 4, 4);
  return v;
}

void TestTarget::Set(int x, int y, uint32_t bgra) {
  std::memcpy(pixels.data() + (static_cast<size_t>(y) * buffer.width + x) * 4, &bgra, 4);
}

uint32_t TargetCrc(const TestTarget& target) {
  return static_cast<uint32_t>(
      crc32(0, target.pixels.data(), static_cast<uInt>(target.pixels.size())));
}

void SaveTargetPng(const TestTarget& target, const std::string& name) {
  const char* dir = std::getenv("HG_TEST_OUTPUT");
  // An unset or empty variable means no pictures are wanted.
  if (dir == nullptr || *dir == 0) return;
  QDir().mkpath(QString::fromLocal8Bit(dir));
  // B, G, R, A in memory is Format_ARGB32 on little-endian machines.
  QImage image(target.pixels.data(), target.buffer.width, target.buffer.height,
               target.buffer.width * 4, QImage::Format_ARGB32);
  image.save(QString::fromLocal8Bit(dir) + u'/' + QString::fromStdString(name) + QStringLiteral(".png"));
}
