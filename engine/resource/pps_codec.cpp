/*
 * Reads and writes ".pps" pictures. Except in the raw coding, which stores pixels as they lie in
 * memory, a frame is split into a colour plane and an optional alpha plane, each packed by RLE or
 * zlib and interleaved again on reading. The reader walks the file once, through header, palette,
 * frames and hot spot, comparing each size with what is left before using it. The writer appends
 * the same parts in the same order, so a change to the layout has to be made on both sides.
 */
#include "engine/resource/pps_codec.h"

#include <zlib.h>

#include <cstring>
#include <memory>

#include "engine/base/whole_file.h"
#include "engine/resource/pps_rle.h"

namespace {

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) {
  // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would not
  // fit a signed int.
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

bool KnownCoding(int type) { return type == 1 || (type >= 3 && type <= 6); }

// --- reading ---------------------------------------------------------------

bool Inflate(const uint8_t* code, size_t codeSize, uint8_t* out, size_t outSize) {
  // `length` goes in as the room available and comes back as the bytes written. A stream that is
  // too long fails in zlib, and one that ends early fails the comparison, so no part of the plane
  // stays unfilled.
  uLongf length = outSize;
  return uncompress(out, &length, code, codeSize) == Z_OK && length == outSize;
}

// A view into the caller's file bytes; it owns nothing.
struct PlaneSpan {
  const uint8_t* data;
  size_t size;
};

// Decodes one plane of `units` units with the plane coding chosen for it.
bool DecodePlane(bool zlib, PlaneSpan plane, uint8_t* out, size_t units, size_t unitBytes) {
  if (zlib) return Inflate(plane.data, plane.size, out, units * unitBytes);
  return RleDecode(plane.data, plane.size, out, units, unitBytes);
}

// Holds what is the same for all frames of a picture; the frame flags are passed in because coding
// 6 may pack each frame's colours differently.
struct FrameReader {
  int coding;
  bool palette;
  bool alpha;
  size_t pixels;

  bool ColourIsZlib(uint32_t frameFlags) const {
    // In coding 6 a frame without the zlib bit is read as RLE.
    return coding == kPpsZlib || (coding == kPpsSmallest && (frameFlags & kPpsFrameColourZlib));
  }
  bool AlphaIsZlib() const { return coding != kPpsRle; }

  bool Decode(uint32_t frameFlags, PlaneSpan colour, PlaneSpan alphaPlane, uint8_t* out,
              uint32_t frameBytes) const {
    if (coding == kPpsRaw) {
      // Raw pixels already contain their alpha bytes, so the alpha plane is not looked at and the
      // colour plane must be exactly one frame long.
      if (colour.size != frameBytes) return false;
      std::memcpy(out, colour.data, frameBytes);
      return true;
    }
    bool colourZlib = ColourIsZlib(frameFlags);
    // A palette plane without alpha has the layout of the pixels in memory, so it is unpacked
    // straight into place; the other layouts need a temporary plane to interleave from.
    if (palette && !alpha) return DecodePlane(colourZlib, colour, out, pixels, 1);
    size_t colourUnit = palette ? 1 : 3;
    std::unique_ptr<uint8_t[]> colours(new uint8_t[pixels * colourUnit]);
    if (!DecodePlane(colourZlib, colour, colours.get(), pixels, colourUnit)) return false;
    std::unique_ptr<uint8_t[]> alphas;
    if (alpha) {
      alphas.reset(new uint8_t[pixels]);
      if (!DecodePlane(AlphaIsZlib(), alphaPlane, alphas.get(), pixels, 1)) return false;
    }
    const uint8_t* c = colours.get();
    if (palette) {
      for (size_t i = 0; i < pixels; ++i, out += 2) {
        out[0] = c[i];
        out[1] = alphas[i];
      }
    } else {
      for (size_t i = 0; i < pixels; ++i, out += 4, c += 3) {
        out[0] = c[0];
        out[1] = c[1];
        out[2] = c[2];
        // The file stores three bytes for each true-colour pixel, so without an alpha plane the
        // fourth is made opaque here. ApplyColourKey may clear it later.
        out[3] = alpha ? alphas[i] : 255;
      }
    }
    return true;
  }
};

// A keyed true-colour picture without alpha would show its key colour through
// the alpha-keyed blitter: clear the alpha of the key's pixels instead.
void ApplyColourKey(EngineImage& image) {
  // The key has red in its low byte while pixels start with blue: key 0x00FF8000 matches the pixel
  // bytes FF 80 00.
  uint8_t b = static_cast<uint8_t>(image.colourKey >> 16);
  uint8_t g = static_cast<uint8_t>(image.colourKey >> 8);
  uint8_t r = static_cast<uint8_t>(image.colourKey);
  for (uint32_t i = 0; i + 3 < image.pixelBytes; i += 4) {
    uint8_t* p = image.pixels + i;
    if (p[0] == b && p[1] == g && p[2] == r) p[3] = 0;
  }
}

// Fills the image step by step and returns 0 at the first mismatch, leaving earlier allocations in
// place. DecodePps frees them, which works only because the flags are stored before the palette is
// allocated.
uint32_t DecodeChecked(const uint8_t* bytes, size_t size, EngineImage& image, std::string* paletteName) {
  if (bytes == nullptr || size < kPpsHeaderSize) return 0;
  if (bytes[0] != 'p' || bytes[1] != 'p' || bytes[2] != 's') return 0;
  int coding = bytes[3];
  uint32_t flags = Get32(bytes + 4);
  uint16_t frames = Get16(bytes + 8);
  uint32_t decoded = Get32(bytes + 20);
  uint32_t fileSize = Get32(bytes + 24);
  uint16_t entries = Get16(bytes + 28);
  // From here on `fileSize`, not `size`, is the limit; bytes after it are ignored.
  if (!KnownCoding(coding) || frames == 0 || fileSize > size || fileSize < kPpsHeaderSize) return 0;

  image.width = Get16(bytes + 10);
  image.height = Get16(bytes + 12);
  image.colourKey = Get32(bytes + 16);
  image.frameCount = frames;
  image.flags = flags;
  image.paletteEntries = entries;
  // Both palette kinds at once would leave FreePps unable to tell whether it
  // owns the palette.
  if ((flags & kImageGlobalPalette) && (flags & kImageOwnPalette)) return 0;
  // Computed in 64 bits, because 65535 x 65535 x 4 does not fit 32. Three true-colour frames of
  // 640 x 480 take 3 x 1228800 = 3686400 bytes, and the header must state just that.
  uint64_t frameBytes = uint64_t{image.width} * image.height * image.BytesPerPixel();
  if (frameBytes == 0 || uint64_t{frames} * frameBytes != decoded || decoded > kPpsMaxDecodedBytes) return 0;

  size_t at = kPpsHeaderSize;
  if (flags & kImageGlobalPalette) {
    // `at` never passes `fileSize`, so this subtraction and those below cannot wrap.
    if (entries > 256 || fileSize - at < kPpsPaletteNameSize) return 0;
    const char* name = reinterpret_cast<const char*>(bytes + at);
    if (paletteName) *paletteName = std::string(name, strnlen(name, kPpsPaletteNameSize));
    at += kPpsPaletteNameSize;
    // 256 lies outside the range of an index byte, so no pixel can match it.
    if (!(flags & kImageColourKey)) image.colourKey = 256;
  } else if (flags & kImageOwnPalette) {
    if (entries > 256 || fileSize - at < size_t{entries} * 3) return 0;
    // Always 256 colours, so that any index byte reads a colour.
    image.palette = new uint8_t[256 * 3]();
    std::memcpy(image.palette, bytes + at, size_t{entries} * 3);
    at += size_t{entries} * 3;
  }
  if (flags & kImageDurations) image.durations = new uint32_t[frames]();
  image.pixels = new uint8_t[decoded];
  image.pixelBytes = decoded;

  FrameReader reader{coding, image.IsIndexed(), (flags & kImageAlpha) != 0,
                     size_t{image.width} * image.height};
  for (uint16_t k = 0; k < frames; ++k) {
    if (fileSize - at < kPpsFrameHeaderSize) return 0;
    const uint8_t* header = bytes + at;
    uint32_t frameFlags = Get32(header);
    uint32_t colourSize = Get32(header + 8);
    uint32_t alphaSize = Get32(header + 12);
    // The frame's own layout must be the picture's: the blitter reads the
    // pixels by the picture's flags.
    if (((frameFlags & kPpsFramePalette) != 0) != reader.palette ||
        ((frameFlags & kPpsFrameAlpha) != 0) != reader.alpha || Get32(header + 16) != frameBytes) {
      return 0;
    }
    at += kPpsFrameHeaderSize;
    // The sum is made in 64 bits: in 32 bits, sizes 0xFFFFFFFF and 2 would wrap to 1 and pass.
    if (uint64_t{colourSize} + alphaSize > fileSize - at) return 0;
    PlaneSpan colour{bytes + at, colourSize};
    PlaneSpan alpha{bytes + at + colourSize, alphaSize};
    if (!reader.Decode(frameFlags, colour, alpha, image.pixels + k * frameBytes,
                       static_cast<uint32_t>(frameBytes))) {
      return 0;
    }
    at += size_t{colourSize} + alphaSize;
    if (image.durations) image.durations[k] = Get32(header + 4);
  }
  if (flags & kImageHotSpot) {
    if (fileSize - at < 4) return 0;
    uint32_t spot = Get32(bytes + at);
    image.hotSpotX = static_cast<int16_t>(spot >> 16);
    image.hotSpotY = static_cast<int16_t>(spot & 0xFFFF);
  }
  // Runs after all frames are unpacked, since unpacking sets each alpha to 255. Palette pictures
  // keep their key as an index, and pictures with an alpha channel keep their own alpha.
  if (!reader.palette && !reader.alpha && (flags & kImageColourKey)) ApplyColourKey(image);
  return decoded;
}

// --- writing ---------------------------------------------------------------

std::vector<uint8_t> Deflate(const uint8_t* plane, size_t size) {
  // compressBound gives the worst-case size, so the buffer starts that large and is cut to the
  // real length afterwards.
  uLongf length = compressBound(size);
  std::vector<uint8_t> out(length);
  if (compress(out.data(), &length, plane, size) != Z_OK) return {};
  out.resize(length);
  return out;
}

struct CodedFrame {
  uint32_t flags;
  std::vector<uint8_t> colour;
  std::vector<uint8_t> alpha;
};

// The reverse of FrameReader::Decode: any change to how planes are split or flagged here must be
// matched there.
CodedFrame EncodeFrame(const EngineImage& image, const uint8_t* frame, uint32_t frameBytes, int coding) {
  bool palette = image.IsIndexed();
  bool alpha = (image.flags & kImageAlpha) != 0;
  CodedFrame out{(palette ? kPpsFramePalette : 0u) | (alpha ? kPpsFrameAlpha : 0u), {}, {}};
  if (coding == kPpsRaw) {
    out.colour.assign(frame, frame + frameBytes);
    return out;
  }
  // Split the pixels into their colour and alpha planes.
  size_t pixels = size_t{image.width} * image.height;
  size_t unit = palette ? 1 : 3;
  size_t stride = static_cast<size_t>(image.BytesPerPixel());
  std::vector<uint8_t> colours(pixels * unit);
  std::vector<uint8_t> alphas;
  if (alpha) alphas.resize(pixels);
  for (size_t i = 0; i < pixels; ++i) {
    std::memcpy(&colours[i * unit], frame + i * stride, unit);
    // Alpha follows the colour bytes, at offset 1 of 2 in palette pixels and 3 of 4 in true
    // colour. Without the alpha flag the fourth true-colour byte is dropped, and reading gives 255
    // in its place.
    if (alpha) alphas[i] = frame[i * stride + unit];
  }
  if (coding == kPpsZlib) {
    out.colour = Deflate(colours.data(), colours.size());
  } else {
    out.colour = RleEncode(colours.data(), pixels, unit);
    if (coding == kPpsSmallest) {
      std::vector<uint8_t> packed = Deflate(colours.data(), colours.size());
      bool zlibSmaller = packed.size() < out.colour.size();
      if (zlibSmaller) out.colour = std::move(packed);
      // The choice is made per frame, so it has to travel in the frame's flags, where ColourIsZlib
      // finds it.
      out.flags |= zlibSmaller ? kPpsFrameColourZlib : kPpsFrameColourRle;
    }
  }
  if (alpha) {
    out.alpha = coding == kPpsRle ? RleEncode(alphas.data(), pixels, 1) : Deflate(alphas.data(), pixels);
  }
  return out;
}

}  // namespace

uint32_t DecodePps(const uint8_t* bytes, size_t size, EngineImage& image, std::string* paletteName) {
  uint32_t id = image.id;
  // Frees what the image held before, so its pointers must be null or own their arrays on entry.
  // This also resets the id, hence the saved copy.
  FreePps(image);
  image.id = id;
  uint32_t decoded = DecodeChecked(bytes, size, image, paletteName);
  if (decoded == 0) {
    FreePps(image);
    image.id = id;
  }
  return decoded;
}

std::vector<uint8_t> EncodePps(const EngineImage& image, const char* paletteName, int codingType) {
  uint64_t frameSize = uint64_t{image.width} * image.height * image.BytesPerPixel();
  // The product of frame size and count must equal the pixel bytes, which keeps the frame loop
  // below inside the buffer.
  if (!KnownCoding(codingType) || frameSize == 0 || image.frameCount == 0 || image.pixels == nullptr ||
      frameSize * image.frameCount != image.pixelBytes ||
      ((image.flags & kImageGlobalPalette) && (image.flags & kImageOwnPalette))) {
    return {};
  }
  uint32_t frameBytes = static_cast<uint32_t>(frameSize);
  std::vector<uint8_t> out{'p', 'p', 's', static_cast<uint8_t>(codingType)};
  Put32(out, image.flags);
  Put16(out, image.frameCount);
  Put16(out, image.width);
  Put16(out, image.height);
  Put16(out, 0);
  Put32(out, image.colourKey);
  Put32(out, image.pixelBytes);
  Put32(out, 0);  // file size, set at the end
  Put16(out, image.paletteEntries);
  Put16(out, 0);
  if (image.flags & kImageGlobalPalette) {
    char name[kPpsPaletteNameSize] = {};
    // A 32-byte name fills the field with no zero after it; the reader stops at 32 bytes as well.
    if (paletteName) std::memcpy(name, paletteName, strnlen(paletteName, sizeof name));
    out.insert(out.end(), name, name + sizeof name);
  } else if (image.flags & kImageOwnPalette) {
    if (image.paletteEntries > 256 || (image.paletteEntries > 0 && image.palette == nullptr)) return {};
    out.insert(out.end(), image.palette, image.palette + size_t{image.paletteEntries} * 3);
  }
  for (uint16_t k = 0; k < image.frameCount; ++k) {
    CodedFrame frame = EncodeFrame(image, image.pixels + size_t{k} * frameBytes, frameBytes, codingType);
    // A single frame is written with duration 0 even if the image has a duration for it.
    bool durations = image.frameCount > 1 && (image.flags & kImageDurations) && image.durations;
    Put32(out, frame.flags);
    Put32(out, durations ? image.durations[k] : 0);
    Put32(out, static_cast<uint32_t>(frame.colour.size()));
    Put32(out, static_cast<uint32_t>(frame.alpha.size()));
    Put32(out, frameBytes);
    out.insert(out.end(), frame.colour.begin(), frame.colour.end());
    out.insert(out.end(), frame.alpha.begin(), frame.alpha.end());
  }
  if (image.flags & kImageHotSpot) {
    // y goes first because the reader takes it from the low half: hot spot (5, 9) is stored as 09
    // 00 05 00 and read back as 0x00050009.
    Put16(out, static_cast<uint16_t>(image.hotSpotY));
    Put16(out, static_cast<uint16_t>(image.hotSpotX));
  }
  Set32(out, 24, static_cast<uint32_t>(out.size()));
  return out;
}

bool SavePps(const std::vector<uint8_t>& file, std::string_view path) {
  if (file.size() < kPpsHeaderSize || file[0] != 'p' || file[1] != 'p' || file[2] != 's') return false;
  uint32_t size = Get32(file.data() + 24);
  if (size > file.size()) return false;
  // Just the length in the size field is written, even if the vector holds more.
  return WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(file.data()), size));
}

void FreePps(EngineImage& image) {
  delete[] image.durations;
  // Colours of a global palette belong to the GlobalPalette, so the flag decides; it must still
  // describe `palette` when this runs.
  if (image.flags & kImageOwnPalette) delete[] image.palette;
  delete[] image.pixels;
  // Clears the pointers, so a second call deletes only nulls. The defaults include one frame and a
  // magenta key, which the lines below set to zero.
  image = EngineImage{};
  image.pixelBytes = 0;
  image.frameCount = 0;
  image.colourKey = 0;
}
