/*
 * Builds BMP, icon, cursor and animated cursor files byte by byte in strings. The Put helpers
 * write little-endian numbers and Chunk wraps data for the RIFF container. An animated cursor is
 * made of whole cursor files, so EncodeCursor's results are what EncodeAni expects.
 */
#include "tools/make-assets/file_formats.h"

#include <cstdint>

#include "tools/make-assets/picture_encoding.h"

namespace {

void Put16(std::string& out, uint32_t v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char((v >> 8) & 0xFF));
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// The id must have four characters. An odd length gets a padding byte that the stored size does
// not count, as RIFF requires.
void Chunk(std::string& out, const char* id, const std::string& data) {
  out.append(id, 4);
  Put32(out, uint32_t(data.size()));
  out += data;
  if (data.size() % 2) out.push_back('\0');
}

}  // namespace

std::string EncodeBmp(cairo_surface_t* surface, Rgb background) {
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const std::vector<uint8_t> bgra = StraightBgra(surface);
  // BMP rows end on a four-byte boundary: a width of 5 needs 15 bytes and takes (15 + 3) & ~3 =
  // 16.
  const uint32_t rowBytes = (uint32_t(w) * 3 + 3) & ~3u;
  std::string out = "BM";
  // The pixels start at byte 54, after the 14-byte file header and the 40-byte info header.
  Put32(out, 54 + rowBytes * uint32_t(h));
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, uint32_t(w));
  Put32(out, uint32_t(h));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, rowBytes * uint32_t(h));
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  const double back[3] = {background.b * 255, background.g * 255, background.r * 255};
  // A positive height in the header means that the bottom row comes first.
  for (int y = h - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &bgra[(size_t(y) * w + x) * 4];
      const double a = p[3] / 255.0;
      // The colours are not premultiplied, so they are weighted by alpha here; adding 0.5 rounds
      // to the nearest value.
      for (int c = 0; c < 3; ++c) row.push_back(char(uint8_t(p[c] * a + back[c] * (1 - a) + 0.5)));
    }
    row.resize(rowBytes, '\0');
    out += row;
  }
  return out;
}

std::string EncodeIcon(cairo_surface_t* surface) {
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const std::vector<uint8_t> bgra = StraightBgra(surface);
  // The mask has one bit per pixel in rows of whole 32-bit words, so a width of 48 takes 2 words,
  // or 8 bytes.
  const uint32_t maskRow = ((uint32_t(w) + 31) / 32) * 4;
  std::string dib;
  Put32(dib, 40);
  Put32(dib, uint32_t(w));
  Put32(dib, uint32_t(h) * 2);  // the colour rows and the mask rows
  Put16(dib, 1);
  Put16(dib, 32);
  for (int i = 0; i < 6; ++i) Put32(dib, 0);
  for (int y = h - 1; y >= 0; --y) dib.append(reinterpret_cast<const char*>(&bgra[size_t(y) * w * 4]), size_t(w) * 4);
  for (int y = h - 1; y >= 0; --y) {
    std::string row(maskRow, '\0');
    for (int x = 0; x < w; ++x) {
      // A set bit means transparent, and the leftmost pixel is the highest bit. Alpha below 128
      // counts as transparent.
      if (bgra[(size_t(y) * w + x) * 4 + 3] < 128) row[size_t(x) / 8] = char(row[size_t(x) / 8] | (0x80 >> (x % 8)));
    }
    dib += row;
  }
  std::string out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, 1);
  // The size field is one byte, and 0 stands for 256.
  out.push_back(char(w >= 256 ? 0 : w));
  out.push_back(char(h >= 256 ? 0 : h));
  out.push_back(0);  // no palette
  out.push_back(0);
  Put16(out, 1);   // planes
  Put16(out, 32);  // bits
  Put32(out, uint32_t(dib.size()));
  // The picture follows the 6-byte header and one 16-byte directory entry.
  Put32(out, 22);
  return out + dib;
}

std::string EncodeCursor(const std::string& png, int width, int height, int hotX, int hotY) {
  std::string out;
  Put16(out, 0);
  // Type 2 marks a cursor, whose directory entry holds the hot spot where an icon's has planes and
  // bits.
  Put16(out, 2);
  Put16(out, 1);
  out.push_back(char(width >= 256 ? 0 : width));
  out.push_back(char(height >= 256 ? 0 : height));
  out.push_back(0);
  out.push_back(0);
  Put16(out, uint32_t(hotX));
  Put16(out, uint32_t(hotY));
  Put32(out, uint32_t(png.size()));
  Put32(out, 22);
  return out + png;
}

std::string EncodeAni(const std::vector<std::string>& cursorFiles, int frameMs) {
  std::string header;
  const uint32_t count = uint32_t(cursorFiles.size());
  Put32(header, 36);
  Put32(header, count);  // pictures
  Put32(header, count);  // steps
  Put32(header, 0);      // width, height, bits, planes: taken from the pictures
  Put32(header, 0);
  Put32(header, 0);
  Put32(header, 0);
  // The division drops the remainder: 100 ms gives 6, and 120 ms gives 7 rather than 7.2.
  Put32(header, uint32_t(frameMs * 60 / 1000));  // in sixtieths of a second
  Put32(header, 1);                               // the pictures are icon files
  // A LIST chunk's data starts with its list type, so this goes in before the pictures.
  std::string frames = "fram";
  for (const std::string& file : cursorFiles) Chunk(frames, "icon", file);
  std::string body = "ACON";
  Chunk(body, "anih", header);
  Chunk(body, "LIST", frames);
  std::string out = "RIFF";
  // The size covers "ACON" and the chunks but not the 8 bytes of "RIFF" and the size itself.
  Put32(out, uint32_t(body.size()));
  return out + body;
}
