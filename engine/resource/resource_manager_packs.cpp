/*
 * Turns the directory of a resource pack into registered records and reads raw bytes back for
 * them. OpenPack keeps the pack's open handle in packs_ under its path, and ReadRaw finds it again
 * by that same string, so a read with RF_IN_PACK fails until the pack has been opened. Loose files
 * are opened and closed within a single ReadRaw call.
 */
#include <cstdio>

#include "engine/base/app_hooks.h"
#include "engine/base/engine_log.h"
#include "engine/resource/resource_hash.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_pack.h"
#include "platform/path.h"
#include "platform/text.h"

int ResourceManager::OpenPack(std::string_view packPath, uint32_t filter, bool preload) {
  std::string path(packPath);
  uint32_t flags = preload ? uint32_t{RF_IN_PACK | RF_LOADED} : uint32_t{RF_IN_PACK};
  std::optional<ResourcePackDirectory> dir = ResourcePackDirectory::Open(path);
  // Opening a pack a second time keeps the handle already held, but still walks the directory and
  // registers its entries again.
  if (dir && packs_.find(path) == packs_.end()) {
    // One handle per pack path, shared by all its records until the release.
    std::FILE* file = std::fopen(platform::ToNativePath(path).c_str(), "rb");
    if (file == nullptr) {
      // Dropping the directory sends a failed handle down the same error path as an unreadable
      // directory.
      dir.reset();
    } else {
      packs_[path].reset(file);
    }
  }
  if (!dir) {
    std::string message = platform::Format("%s加载失败!", path.c_str());
    EngineLog("%s", message.c_str());
    ShowEngineMessageBox(message, "", MessageBoxIcon::kNone);
    return 0;
  }
  int registered = 0;
  for (size_t i = 0; i < dir->WalkLength(); ++i) {
    const ResourcePackEntry& e = dir->entries[i];
    // The filter is compared with the hash of the real extension, so ".png" can select entries
    // while a type such as ".imge" is not what is tested; 0 accepts every format.
    if (filter != 0 && e.format != filter) continue;
    // An empty entry would stand for "the whole file"; one past the end
    // holds no resource.
    if (e.size == 0 || uint64_t{e.offset} + e.size > dir->fileSize) {
      EngineLog("资源包%s第%zu项无效", path.c_str(), i);
      continue;
    }
    if (RegisterResource(e.rs, e.js, e.bkdr, path, flags, TypeOfFormat(e.format), e.format, e.offset,
                         e.size) == 0) {
      break;  // the fatal path ran
    }
    ++registered;
  }
  return registered;
}

std::optional<std::string> ResourceManager::ReadRaw(std::string_view path, uint32_t flags, uint32_t offset,
                                                    uint32_t& size) {
  std::string name(path);
  std::FILE* file = nullptr;
  std::unique_ptr<std::FILE, FileCloser> loose;
  if (flags & RF_IN_PACK) {
    auto it = packs_.find(name);
    if (it != packs_.end()) file = it->second.get();
  } else if (!name.empty()) {
    loose.reset(std::fopen(platform::ToNativePath(name).c_str(), "rb"));
    file = loose.get();
  }
  if (file == nullptr) {
    EngineLog("文件%s 打开失败!", name.c_str());
    return std::nullopt;
  }
  // Size 0 asks for a whole loose file. The measured length is written back through the reference,
  // so a caller passing its record's size keeps it.
  if (size == 0 && !(flags & RF_IN_PACK)) {
    if (std::fseek(file, 0, SEEK_END) != 0) return std::nullopt;
    long length = std::ftell(file);
    if (length < 0 || static_cast<unsigned long>(length) > 0xFFFFFFFFul) return std::nullopt;
    size = static_cast<uint32_t>(length);
  }
  std::string bytes(size, '\0');
  // The seek is needed for each read: a pack handle stays where the last read ended, and measuring
  // a loose file leaves it at the end.
  if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0 ||
      std::fread(bytes.data(), 1, size, file) != size) {
    EngineLog("文件%s 打开失败!", name.c_str());
    return std::nullopt;
  }
  return bytes;
}

int LoadResourcePack(std::string_view packPath, bool preload, const char* typeExt) {
  return GetResourceManager().OpenPack(packPath, typeExt ? RSHash(typeExt) : 0, preload);
}
