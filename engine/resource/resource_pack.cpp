/*
 * Reads the directory of a resource pack and builds complete packs in the same layout. Open
 * compares the file's length with the header and the directory, but leaves the offset and size of
 * each entry to whoever walks them. BuildResourcePack settles all sizes before it writes anything,
 * then fills the directory while appending the items. Both use byte-wise helpers, so the host's
 * byte order does not matter.
 */
#include "engine/resource/resource_pack.h"

#include <cstdio>
#include <memory>

#include "engine/base/text_helpers.h"
#include "engine/resource/resource_hash.h"
#include "platform/path.h"
#include "platform/text.h"

namespace {

// Needs four readable bytes but no alignment: 01 02 00 00 gives 1 + 2 * 256 = 513.
uint32_t Get32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
// Overwrites in place, so at + 4 must not exceed out.size().
void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::optional<ResourcePackDirectory> ResourcePackDirectory::Open(std::string_view path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(platform::ToNativePath(path).c_str(), "rb"));
  if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return std::nullopt;
  long end = std::ftell(file.get());
  // The length test also catches the -1 that ftell returns on failure.
  if (end < static_cast<long>(kPackHeaderSize) || std::fseek(file.get(), 0, SEEK_SET) != 0) return std::nullopt;
  uint8_t header[kPackHeaderSize];
  if (std::fread(header, 1, sizeof header, file.get()) != sizeof header) return std::nullopt;

  ResourcePackDirectory dir;
  dir.fileSize = static_cast<uint64_t>(end);
  dir.walkCount = Get32(header + 100);
  uint32_t count = Get32(header + 104);
  // The entry count comes from the file: it must fit in it before anything
  // is allocated for it.
  if (kPackHeaderSize + uint64_t{count} * kPackEntrySize > dir.fileSize) return std::nullopt;
  // The header read stopped at byte 176, where the directory begins, so no seek is needed. A count
  // of 0 reads nothing and gives an empty directory.
  std::vector<uint8_t> raw(size_t{count} * kPackEntrySize);
  if (std::fread(raw.data(), 1, raw.size(), file.get()) != raw.size()) return std::nullopt;
  dir.entries.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = raw.data() + size_t{i} * kPackEntrySize;
    // Six fields fill the first 24 bytes of an entry; the other 8 are skipped.
    dir.entries[i] = {Get32(e), Get32(e + 4), Get32(e + 8), Get32(e + 12), Get32(e + 16), Get32(e + 20)};
  }
  return dir;
}

std::optional<std::vector<uint8_t>> BuildResourcePack(const std::vector<PackItem>& items) {
  // Summed in 64 bits so that the limit test sees the true total: one 10-byte item gives 176 + 32
  // + 10 = 218.
  uint64_t total = kPackHeaderSize + uint64_t{items.size()} * kPackEntrySize;
  for (const PackItem& item : items) {
    if (item.bytes.empty()) return std::nullopt;
    total += item.bytes.size();
  }
  if (total > 0xFFFFFFFFu) return std::nullopt;

  std::vector<uint8_t> out(kPackHeaderSize + items.size() * kPackEntrySize, 0);
  Set32(out, 100, static_cast<uint32_t>(items.size()));
  Set32(out, 104, static_cast<uint32_t>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) {
    const PackItem& item = items[i];
    std::string ext = item.realExtension;
    platform::LowerAsciiGbk(ext);
    size_t at = kPackHeaderSize + i * kPackEntrySize;
    Set32(out, at, RSHash(item.fullName));
    Set32(out, at + 4, JSHash(item.fullName));
    Set32(out, at + 8, BKDRHash(item.fullName));
    // The bytes are appended at the end of this pass, so the current size is their offset. With
    // two items the first starts at 176 + 2 * 32 = 240, and if it has 10 bytes the second starts
    // at 250.
    Set32(out, at + 12, static_cast<uint32_t>(out.size()));
    Set32(out, at + 16, static_cast<uint32_t>(item.bytes.size()));
    Set32(out, at + 20, RSHash(ext));
    out.insert(out.end(), item.bytes.begin(), item.bytes.end());
  }
  return out;
}
