/*
 * Loads shared palettes under their names and attaches them to decoded pictures. LoadPpsImage
 * decodes first, then lets ResolvePalette look up the name that the decoder handed back, so a
 * palette must be loaded before the pictures that use it. Such pictures point at the colours held
 * in palettes_.
 */
#include <cstring>

#include "engine/base/engine_log.h"
#include "engine/resource/pps_codec.h"
#include "engine/resource/resource_manager.h"

bool ResourceManager::LoadPalette(ResourceRecord& record) {
  std::optional<std::string> bytes = ReadRaw(record.path, record.flags, record.offset, record.size);
  if (!bytes) return false;
  GlobalPalette palette;
  if (!palette.LoadQuad(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size())) return false;
  palettes_.emplace(palette.name, palette);  // a name already there keeps its first palette
  return true;
}

const GlobalPalette* ResourceManager::FindPalette(std::string_view name) const {
  auto it = palettes_.find(std::string(name));
  return it == palettes_.end() ? nullptr : &it->second;
}

// A match needs the same count and the same bytes in the same order, three per colour; if two
// names share identical colours, the first in the map's order is returned.
const char* ResourceManager::FindPaletteByColors(const uint8_t* rgb, uint32_t count) const {
  for (const auto& [name, palette] : palettes_) {
    if (palette.count == count && std::memcmp(palette.colours, rgb, size_t{count} * 3) == 0) {
      return palette.name;
    }
  }
  return nullptr;
}

uint32_t ResourceManager::LoadPpsImage(std::string_view bytes, EngineImage& image) {
  std::string paletteName;
  uint32_t decoded =
      DecodePps(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image, &paletteName);
  if (decoded == 0 || !(image.flags & kImageGlobalPalette)) return decoded;
  return ResolvePalette(image, paletteName) ? decoded : 0;
}

bool ResourceManager::ResolvePalette(EngineImage& image, const std::string& paletteName) {
  auto it = palettes_.find(paletteName);
  bool missing = it == palettes_.end();
  // A longer palette is accepted: 256 colours serve a picture with 16 entries, but 16 cannot serve
  // 256.
  if (missing || it->second.count < image.paletteEntries) {
    if (missing) {
      EngineLog("pps:结构加载错误,全局调色板%s未在内存中!", paletteName.c_str());
    } else {
      EngineLog("pps:结构加载错误,全局调色板%s长度不匹配!", paletteName.c_str());
    }
    // The id is saved first, so the failed image still carries it whatever FreePps does to the
    // other fields.
    uint32_t id = image.id;
    FreePps(image);
    image.id = id;
    return false;
  }
  image.palette = it->second.colours;  // not owned: palettes outlive their pictures
  return true;
}
