/*
 * Collects the usable files of one folder as named items and writes them out as a resource pack.
 * CollectPackItems reports what it leaves out instead of failing, and WritePack then builds the
 * whole pack in memory before it touches the output file.
 */
#include "tools/pack/pack_folder.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "engine/resource/resource_extensions.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/text.h"

PackFolderResult CollectPackItems(const std::filesystem::path& folder) {
  PackFolderResult result;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // Subfolders are not entered. With ec given, a folder that cannot be opened yields no entries
  // instead of throwing, so the result is empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting gives the same item order for the same files.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    const std::string fileName = file.filename().string();
    const std::string extension = platform::ToLowerAscii(file.extension().string());
    std::string_view type = TypeExtensionFor(extension);
    // Palettes and scripts have no row: the engine takes their extension as the type.
    if (type.empty() && (extension == ".quad" || extension == ".script")) type = extension;
    if (type.empty()) {
      result.skipped.push_back(fileName + ": not a resource extension");
      continue;
    }
    // Names are hashed as GBK bytes, as the program spells them.
    std::optional<std::string> base = platform::Utf8ToGbkExact(file.stem().string());
    if (!base) {
      result.skipped.push_back(fileName + ": the name has characters GBK cannot spell");
      continue;
    }
    std::optional<std::string> bytes = platform::ReadWholeFile(platform::NativePath(file.string()));
    if (!bytes || bytes->empty()) {
      result.skipped.push_back(fileName + ": empty or unreadable");
      continue;
    }
    // The name joins the GBK stem to the type from the table, which need not equal the file's own
    // extension; that is passed separately.
    result.items.push_back(PackItem{*base + std::string(type), extension, std::move(*bytes)});
  }
  return result;
}

// error must not be null. If the pack cannot be built, an existing output file is left alone.
bool WritePack(const std::vector<PackItem>& items, const std::filesystem::path& out, std::string* error) {
  std::optional<std::vector<uint8_t>> pack = BuildResourcePack(items);
  if (!pack) {
    *error = "an item is empty or the pack would not fit 32-bit offsets";
    return false;
  }
  std::string_view bytes(reinterpret_cast<const char*>(pack->data()), pack->size());
  if (!platform::WriteWholeFile(platform::NativePath(out.string()), bytes)) {
    *error = "cannot write " + out.string();
    return false;
  }
  return true;
}
