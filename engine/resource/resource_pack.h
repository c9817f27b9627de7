#pragma once
// A resource pack (".zqr"): a 176-byte header (walk count u32 at 100, entry
// count u32 at 104), 32-byte directory entries from offset 176, and the
// resources' bytes anywhere after. No magic, version or checksum; names are
// stored only as their three hashes. Little-endian.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kPackHeaderSize = 176;
constexpr size_t kPackEntrySize = 32;

struct ResourcePackEntry {
  uint32_t rs = 0;      // hashes of the full name ("<name>.imge")
  uint32_t js = 0;
  uint32_t bkdr = 0;
  uint32_t offset = 0;  // from the start of the pack
  uint32_t size = 0;
  uint32_t format = 0;  // RSHash of the real extension (".png"), never the type
};

// The directory of a pack, read while the pack is being opened.
struct ResourcePackDirectory {
  uint32_t walkCount = 0;   // entries to register
  uint64_t fileSize = 0;
  std::vector<ResourcePackEntry> entries;

  // Reads the header and the entries of a pack (program path, '\' or '/').
  // Nothing when the file cannot be read or is shorter than its directory.
  static std::optional<ResourcePackDirectory> Open(std::string_view path);
  // Entries the walk may register: never more than were read.
  size_t WalkLength() const { return std::min<size_t>(walkCount, entries.size()); }
};

// For the asset tools: one resource to store in a pack.
struct PackItem {
  std::string fullName;       // GBK, with its type extension: "表情索引.text"
  std::string realExtension;  // ".txt"; hashed lower-cased
  std::string bytes;
};

// A whole pack: header, directory (walk count = entry count), then the
// items' bytes in order. Nothing when an item is empty (readers refuse
// entries of size 0) or the pack would not fit 32-bit offsets.
std::optional<std::vector<uint8_t>> BuildResourcePack(const std::vector<PackItem>& items);
