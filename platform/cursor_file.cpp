/*
 * Decodes cursor files from memory into BGRA pictures and a list of timed steps. A RIFF file of
 * type ACON is walked chunk by chunk, and each icon chunk in it goes through the same decoder as a
 * plain icon or cursor file; any other input is taken as such a plain file and becomes one picture
 * with one step. The parsing works on views into the caller's bytes, so these must stay alive
 * during the call. Malformed input gives an empty result, never a partial cursor.
 */
#include "platform/cursor_file.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/picture_header.h"
#include "platform/sdl_picture.h"

namespace platform {
namespace {

constexpr size_t kDirHeaderSize = 6;
constexpr size_t kDirEntrySize = 16;
// The size a cursor is shown at; a file with several sizes gives the nearest.
constexpr int kCursorSize = 32;
constexpr uint32_t kAniFlagSequence = 0x02;  // a "seq " chunk orders the steps

// Little-endian. The casts to uint8_t keep a byte of 0x80 or more from being sign-extended over
// the other half. There is no bounds check here, so callers must test the size first.
uint16_t U16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}
uint32_t U32(std::string_view b, size_t at) { return U16(b, at) | uint32_t{U16(b, at + 2)} << 16; }

void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void PutU32(std::string& out, uint32_t v) {
  PutU16(out, static_cast<uint16_t>(v & 0xFFFF));
  PutU16(out, static_cast<uint16_t>(v >> 16));
}

// The library makes every pixel opaque that the AND mask leaves clear, but a
// 32-bit picture with an alpha channel of its own is shown by that alpha.
void KeepOwnAlpha(std::string_view dib, CursorImage& image) {
  // Goes on only for an uncompressed 32-bit DIB with a header of at least 40 bytes; other pictures
  // keep the alpha the library gave them.
  if (dib.size() < 40 || U32(dib, 0) < 40 || U16(dib, 14) != 32 || U32(dib, 16) != 0) return;
  const size_t pixels = size_t(image.width) * size_t(image.height);
  const size_t start = U32(dib, 0);
  // Dividing the bytes that are left, instead of multiplying the pixel count, keeps the comparison
  // free of overflow.
  if (start > dib.size() || (dib.size() - start) / 4 < pixels) return;
  bool anyAlpha = false;
  for (size_t i = 0; i < pixels && !anyAlpha; ++i) anyAlpha = dib[start + i * 4 + 3] != 0;
  // All-zero alpha means the channel is unused; copying it would make the whole picture invisible.
  if (!anyAlpha) return;
  for (size_t i = 0; i < pixels; ++i) {
    size_t row = i / size_t(image.width), column = i % size_t(image.width);
    // The DIB stores its last row first. In a 32 by 32 picture, pixel 0 is read from row 31, at
    // start + 31 * 32 * 4 = start + 3968.
    size_t from = start + ((size_t(image.height) - 1 - row) * size_t(image.width) + column) * 4;  // bottom-up
    image.bgra[i * 4 + 3] = uint8_t(dib[from + 3]);
  }
}

// One picture of an icon or cursor file (type 1 or 2), the one nearest the
// shown size.
std::optional<CursorImage> DecodeIconFile(std::string_view file) {
  if (file.size() < kDirHeaderSize || U16(file, 0) != 0) return std::nullopt;
  uint16_t type = U16(file, 2);
  uint16_t count = U16(file, 4);
  if ((type != 1 && type != 2) || count == 0 || file.size() < kDirHeaderSize + kDirEntrySize * count) {
    return std::nullopt;
  }
  size_t best = kDirHeaderSize;
  for (size_t i = 0; i < count; ++i) {
    size_t at = kDirHeaderSize + kDirEntrySize * i;
    // The width is a single byte, in which 0 stands for 256.
    auto width = [&](size_t entry) { return uint8_t(file[entry]) == 0 ? 256 : int(uint8_t(file[entry])); };
    // The strict comparison keeps the earlier entry on a tie: with widths 16 and 48, both 16 away
    // from 32, the first one stays.
    if (std::abs(width(at) - kCursorSize) < std::abs(width(best) - kCursorSize)) best = at;
  }
  uint32_t bytes = U32(file, best + 8);
  uint32_t offset = U32(file, best + 12);
  // The offset is tested first so that the subtraction cannot wrap. The least size of 8 leaves
  // room for the PNG signature.
  if (offset > file.size() || bytes > file.size() - offset || bytes < 8) return std::nullopt;
  std::string_view data = file.substr(offset, bytes);

  // The picture alone, under a directory of one entry, so that the library
  // decodes exactly this one.
  std::string single;
  // A PNG entry is a complete file and is decoded as it stands; a DIB entry needs a directory in
  // front of it.
  const bool png = data.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
  if (png) {
    single.assign(data);
  } else {
    single.append(file.substr(0, 4));
    PutU16(single, 1);
    // The first 8 bytes of the entry are kept, hotspot included. Size and offset are written anew,
    // as the data now starts at 6 + 16 = 22.
    single.append(file.substr(best, 8));
    PutU32(single, bytes);
    PutU32(single, kDirHeaderSize + kDirEntrySize);
    single.append(data);
  }
  if (!DeclaredSizeAcceptable(single, png ? PictureFormat::kPng : PictureFormat::kIco)) return std::nullopt;
  sdl::DecodeAllowance allowance;
  SDL_RWops* rw = sdl::OpenMemory(single);
  if (rw == nullptr) return std::nullopt;
  sdl::SurfacePtr surface(png ? IMG_LoadPNG_RW(rw) : type == 2 ? IMG_LoadCUR_RW(rw) : IMG_LoadICO_RW(rw));
  // The loaders leave the stream open, so it is closed here whether or not decoding worked.
  SDL_RWclose(rw);
  std::optional<std::vector<uint8_t>> pixels = sdl::CopyBgra(surface.get());
  if (!pixels) return std::nullopt;
  CursorImage image;
  image.width = surface->w;
  image.height = surface->h;
  image.bgra = std::move(*pixels);
  if (!png) KeepOwnAlpha(data, image);
  // Only cursors have a hotspot; in an icon the same bytes hold the colour planes and bit depth.
  if (type == 2) {
    image.hotX = U16(file, best + 4);
    image.hotY = U16(file, best + 6);
  }
  return image;
}

// Views into the file, gathered in one walk and read only afterwards, so the chunks may come in
// any order. A repeated header, rate or sequence chunk replaces the earlier one, while icons add
// up in file order.
struct AniChunks {
  std::optional<std::string_view> header;
  std::optional<std::string_view> rates;
  std::optional<std::string_view> sequence;
  std::vector<std::string_view> icons;
};

// Walks the chunks of a RIFF body; false when one runs past its end.
template <typename Visit>
bool WalkChunks(std::string_view body, Visit visit) {
  size_t at = 0;
  // Fewer than 8 bytes left cannot hold a chunk header and are ignored.
  while (body.size() - at >= 8) {
    std::string_view id = body.substr(at, 4);
    uint32_t length = U32(body, at + 4);
    at += 8;
    if (length > body.size() - at) return false;
    if (!visit(id, body.substr(at, length))) return false;
    at += length + (length & 1);  // chunks are padded to an even length
    // An odd last chunk may lack its padding byte. Without this clamp, `at` would be one past the
    // end and the subtraction in the loop condition would wrap.
    if (at > body.size()) at = body.size();
  }
  return true;
}

std::optional<CursorPicture> DecodeAni(std::string_view file) {
  // The RIFF length leaves out its own 8-byte header. The sum is made in 64 bits so that a huge
  // length cannot wrap, and is cut to the real file size. The caller has made sure of at least 12
  // bytes.
  size_t end = static_cast<size_t>(std::min<uint64_t>(uint64_t{8} + U32(file, 4), file.size()));
  if (end < 12) return std::nullopt;
  std::string_view body = file.substr(12, end - 12);
  AniChunks chunks;
  bool walked = WalkChunks(body, [&](std::string_view id, std::string_view data) {
    if (id == "anih") chunks.header = data;
    if (id == "rate") chunks.rates = data;
    if (id == "seq ") chunks.sequence = data;
    if (id == "LIST" && data.substr(0, 4) == "fram") {
      return WalkChunks(data.substr(4), [&](std::string_view sub, std::string_view icon) {
        if (sub == "icon") chunks.icons.push_back(icon);
        return true;
      });
    }
    return true;
  });
  if (!walked || !chunks.header || chunks.header->size() < 36 || chunks.icons.empty()) return std::nullopt;

  CursorPicture cursor;
  for (std::string_view icon : chunks.icons) {
    std::optional<CursorImage> image = DecodeIconFile(icon);
    if (!image) return std::nullopt;
    cursor.images.push_back(std::move(*image));
  }
  std::string_view header = *chunks.header;
  uint32_t steps = U32(header, 8);
  // A step count of zero means one step for each picture.
  if (steps == 0) steps = static_cast<uint32_t>(cursor.images.size());
  uint32_t defaultRate = U32(header, 28);
  bool sequenced = (U32(header, 32) & kAniFlagSequence) && chunks.sequence;
  // With a sequence, every step needs an entry in it, and steps may outnumber pictures. Without
  // one, step i shows picture i, so there must be enough pictures.
  if (sequenced ? chunks.sequence->size() / 4 < steps : steps > cursor.images.size()) return std::nullopt;
  // A rate table too short for all steps is ignored as a whole, and the header's default rate
  // applies.
  bool rated = chunks.rates && chunks.rates->size() / 4 >= steps;
  for (uint32_t i = 0; i < steps; ++i) {
    uint32_t image = sequenced ? U32(*chunks.sequence, size_t{i} * 4) : i;
    if (image >= cursor.images.size()) return std::nullopt;
    uint32_t jiffies = rated ? U32(*chunks.rates, size_t{i} * 4) : defaultRate;
    // Rates count sixtieths of a second.
    cursor.steps.push_back({image, static_cast<uint32_t>(uint64_t{jiffies} * 1000 / 60)});
  }
  return cursor;
}

}  // namespace

std::optional<CursorPicture> DecodeCursorFile(std::string_view bytes) {
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "ACON") return DecodeAni(bytes);
  std::optional<CursorImage> image = DecodeIconFile(bytes);
  if (!image) return std::nullopt;
  CursorPicture cursor;
  cursor.images.push_back(std::move(*image));
  // A still cursor is a single step that shows picture 0 with a duration of 0.
  cursor.steps.push_back({0, 0});
  return cursor;
}

}  // namespace platform
