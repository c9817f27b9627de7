#pragma once
// Tiny picture files written in code, byte by byte, so that every field the
// decoders read is under the test's control.

#include <SDL2/SDL_image.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace picture_fixtures {

inline void PutBe32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}
inline void PutLe16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void PutLe32(std::string& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

// --- PNG --------------------------------------------------------------------

enum PngColour : uint8_t { kPngRgb = 2, kPngPalette = 3, kPngRgba = 6 };

// Overwrites `bytes` bytes at `at` with `v`, little-endian.
inline void PokeLe(std::string& b, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

inline void PngChunk(std::string& out, const char* type, const std::string& data) {
  PutBe32(out, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  PutBe32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// `rows` holds height rows of width units (1 byte index, 3 bytes RGB or 4
// bytes RGBA), without filter bytes. `palette` is R,G,B triples; `trns` goes
// into a tRNS chunk as given.
inline std::string MakePng(uint32_t width, uint32_t height, PngColour colour, const std::vector<uint8_t>& rows,
                           const std::vector<uint8_t>& palette = {}, const std::string& trns = {}) {
  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  PutBe32(ihdr, width);
  PutBe32(ihdr, height);
  ihdr += std::string{8, static_cast<char>(colour), 0, 0, 0};
  PngChunk(out, "IHDR", ihdr);
  if (!palette.empty()) PngChunk(out, "PLTE", std::string(palette.begin(), palette.end()));
  if (!trns.empty()) PngChunk(out, "tRNS", trns);
  const size_t unit = colour == kPngPalette ? 1 : colour == kPngRgb ? 3 : 4;
  std::string raw;
  for (uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    raw.append(reinterpret_cast<const char*>(rows.data()) + y * width * unit, width * unit);
  }
  uLongf packedSize = compressBound(raw.size());
  std::string packed(packedSize, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
           raw.size());
  packed.resize(packedSize);
  PngChunk(out, "IDAT", packed);
  PngChunk(out, "IEND", "");
  return out;
}

// --- JPEG -------------------------------------------------------------------

// An 8 x 8 JPEG of one grey, written by the image library; empty on failure.
inline std::string MakeGreyJpeg(uint8_t grey) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, grey, grey, grey));
  std::string jpeg(4096, '\0');
  SDL_RWops* out = SDL_RWFromMem(jpeg.data(), static_cast<int>(jpeg.size()));
  bool saved = IMG_SaveJPG_RW(surface, out, 0, 90) == 0;
  jpeg.resize(saved ? static_cast<size_t>(SDL_RWtell(out)) : 0);
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  return jpeg;
}

// --- GIF --------------------------------------------------------------------

struct GifFrame {
  std::vector<uint8_t> indices;  // full-size frame, width x height
  uint16_t delayCs = 0;          // hundredths of a second
  int transparent = -1;
};

// Codes of a fixed 3-bit width: a clear code after every two pixels keeps
// the table from growing, which any decoder must accept.
inline std::string GifPixels(const std::vector<uint8_t>& indices) {
  std::string out;
  uint32_t bits = 0, count = 0;
  auto emit = [&](uint32_t code) {
    bits |= code << count;
    count += 3;
    while (count >= 8) {
      out.push_back(static_cast<char>(bits & 0xFF));
      bits >>= 8;
      count -= 8;
    }
  };
  for (size_t i = 0; i < indices.size(); ++i) {
    if (i % 2 == 0) emit(4);  // clear
    emit(indices[i]);
  }
  emit(5);  // end
  if (count > 0) out.push_back(static_cast<char>(bits & 0xFF));
  std::string blocks(1, 2);  // minimum code size
  for (size_t at = 0; at < out.size(); at += 255) {
    std::string piece = out.substr(at, 255);
    blocks.push_back(static_cast<char>(piece.size()));
    blocks += piece;
  }
  blocks.push_back(0);
  return blocks;
}

// A GIF with a 4-colour global palette (R,G,B x 4) and indices 0 to 3.
inline std::string MakeGif(uint16_t width, uint16_t height, const std::vector<uint8_t>& palette,
                           const std::vector<GifFrame>& frames) {
  std::string out = "GIF89a";
  PutLe16(out, width);
  PutLe16(out, height);
  out += std::string{static_cast<char>(0x81), 0, 0};  // global table of 4 entries
  out.append(palette.begin(), palette.end());
  if (frames.size() > 1) {
    out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  }
  for (const GifFrame& f : frames) {
    out += std::string{'\x21', static_cast<char>(0xF9), 4, static_cast<char>(f.transparent >= 0 ? 0x05 : 0x04)};
    PutLe16(out, f.delayCs);
    out.push_back(static_cast<char>(f.transparent >= 0 ? f.transparent : 0));
    out.push_back(0);
    out.push_back(',');
    PutLe16(out, 0);
    PutLe16(out, 0);
    PutLe16(out, width);
    PutLe16(out, height);
    out.push_back(0);
    out += GifPixels(f.indices);
  }
  out.push_back(';');
  return out;
}

// --- BMP --------------------------------------------------------------------

// An 8-bit BMP with a 256-entry palette (R,G,B triples, shorter ones
// zero-filled) and rows top to bottom.
inline std::string MakeBmp8(int32_t width, int32_t height, std::vector<uint8_t> palette,
                            const std::vector<uint8_t>& indices) {
  palette.resize(256 * 3);
  const uint32_t stride = (static_cast<uint32_t>(width) + 3) & ~3u;
  const uint32_t dataOffset = 14 + 40 + 256 * 4;
  std::string out = "BM";
  PutLe32(out, dataOffset + stride * height);
  PutLe32(out, 0);
  PutLe32(out, dataOffset);
  PutLe32(out, 40);
  PutLe32(out, width);
  PutLe32(out, height);
  PutLe16(out, 1);
  PutLe16(out, 8);
  PutLe32(out, 0);
  PutLe32(out, stride * height);
  PutLe32(out, 2835);
  PutLe32(out, 2835);
  PutLe32(out, 256);
  PutLe32(out, 0);
  for (int i = 0; i < 256; ++i) {
    out += std::string{static_cast<char>(palette[i * 3 + 2]), static_cast<char>(palette[i * 3 + 1]),
                       static_cast<char>(palette[i * 3]), 0};
  }
  for (int32_t y = height - 1; y >= 0; --y) {
    std::string row(indices.begin() + y * width, indices.begin() + (y + 1) * width);
    row.resize(stride, '\0');
    out += row;
  }
  return out;
}

// --- cursors ------------------------------------------------------------------

// A ".cur" of one 32-bit picture (B,G,R,A rows top to bottom) with a clear
// AND mask.
inline std::string MakeCur(int width, int height, const std::vector<uint8_t>& bgra, int hotX, int hotY) {
  std::string image;
  PutLe32(image, 40);
  PutLe32(image, width);
  PutLe32(image, height * 2);
  PutLe16(image, 1);
  PutLe16(image, 32);
  for (int i = 0; i < 6; ++i) PutLe32(image, 0);
  for (int y = height - 1; y >= 0; --y) {
    image.append(reinterpret_cast<const char*>(bgra.data()) + y * width * 4, width * 4);
  }
  const int maskStride = ((width + 31) / 32) * 4;
  image.append(maskStride * height, '\0');

  std::string out;
  PutLe16(out, 0);
  PutLe16(out, 2);
  PutLe16(out, 1);
  out += std::string{static_cast<char>(width), static_cast<char>(height), 0, 0};
  PutLe16(out, hotX);
  PutLe16(out, hotY);
  PutLe32(out, static_cast<uint32_t>(image.size()));
  PutLe32(out, 22);
  return out + image;
}

inline std::string RiffChunk(const std::string& id, const std::string& data) {
  std::string out = id;
  PutLe32(out, static_cast<uint32_t>(data.size()));
  out += data;
  if (data.size() % 2) out.push_back(0);
  return out;
}

// An ".ani" of the given ".cur" frames; `sequence` and `rates` (sixtieths of
// a second) are written when not empty.
inline std::string MakeAni(const std::vector<std::string>& frames, uint32_t steps, uint32_t defaultRate,
                           const std::vector<uint32_t>& sequence, const std::vector<uint32_t>& rates) {
  std::string header;
  PutLe32(header, 36);
  PutLe32(header, static_cast<uint32_t>(frames.size()));
  PutLe32(header, steps);
  for (int i = 0; i < 4; ++i) PutLe32(header, 0);
  PutLe32(header, defaultRate);
  PutLe32(header, 0x01 | (sequence.empty() ? 0 : 0x02));
  std::string body = "ACON" + RiffChunk("anih", header);
  auto list = [](const std::vector<uint32_t>& values) {
    std::string data;
    for (uint32_t v : values) PutLe32(data, v);
    return data;
  };
  if (!rates.empty()) body += RiffChunk("rate", list(rates));
  if (!sequence.empty()) body += RiffChunk("seq ", list(sequence));
  std::string icons = "fram";
  for (const std::string& f : frames) icons += RiffChunk("icon", f);
  body += RiffChunk("LIST", icons);
  return RiffChunk("RIFF", body).substr(0, 8 + body.size());
}

}  // namespace picture_fixtures
