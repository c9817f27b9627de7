/*
 * Keeps resource records in a map keyed by one of three name hashes and loads their objects when
 * they are first asked for. Registration hashes the name, drops an older record of that name,
 * claims a free id and stores the record. Lookups find the record again through the same rotations
 * and pass it to LoadOnDemand, which calls Load and treats failure as fatal. Unloading drops only
 * the object, so a later lookup can load it again, while Erase and the last Release remove the
 * records themselves.
 */
#include "engine/resource/resource_manager.h"

#include "engine/base/app_hooks.h"
#include "engine/base/engine_log.h"
#include "engine/base/program_path.h"
#include "engine/base/text_helpers.h"
#include "engine/resource/resource_extensions.h"
#include "engine/resource/resource_hash.h"
#include "engine/resource/resource_types.h"
#include "platform/path.h"
#include "platform/text.h"

namespace {

constexpr int kFirstGeneratedId = 19840323;

struct Hashes {
  uint32_t rs, js, bkdr;
};

Hashes HashName(std::string_view name) { return {RSHash(name), JSHash(name), BKDRHash(name)}; }

// A record under the id and keys of a claimed rotation.
ResourceRecord NewRecord(const std::array<uint32_t, 3>& slot, uint32_t flags, uint32_t type, uint32_t format) {
  ResourceRecord record;
  record.id = slot[0];
  record.key1 = slot[1];
  record.key2 = slot[2];
  record.format = format;
  record.type = type;
  record.flags = flags;
  return record;
}

}  // namespace

// Each row is stored as a pair of RSHash values, the form in which records hold format and type,
// so TypeOfFormat needs no strings.
ResourceManager::ResourceManager() : resourceDir_(platform::ProgramDir()) {
  for (const auto& row : ResourceExtensionRows()) extensionTypes_.emplace(RSHash(row.extension), RSHash(row.type));
  generatedIds_.reserve(10);
}

ResourceManager::~ResourceManager() { FreeOwnedBlocks(); }

void ResourceManager::FileCloser::operator()(std::FILE* f) const { std::fclose(f); }

// --- registration ------------------------------------------------------------

uint32_t ResourceManager::RegisterFile(std::string_view filePath, const char* name, const char* typeExt,
                                       bool preload, bool relative) {
  // The type extension becomes part of the hashed name, so "logo" with ".imge" and "logo" with
  // ".text" are two separate resources. The file's own extension goes only into the format.
  std::string fullName = name ? std::string(name) : GetFileTitle(filePath);
  fullName += typeExt;
  std::string path = relative ? MakeResourcePath(filePath) : std::string(filePath);
  if (path.empty()) return 0;
  std::string ext = GetFileExtension(filePath);
  // RF_LOADED serves here as a request: RegisterResource sees it and loads the object before
  // storing the record.
  return Register(fullName, path, preload ? uint32_t{RF_LOADED} : 0u, RSHash(typeExt), RSHash(ext), 0, 0);
}

uint32_t ResourceManager::Register(std::string_view fullName, std::string_view path, uint32_t flags,
                                   uint32_t type, uint32_t format, uint32_t offset, uint32_t size) {
  Hashes h = HashName(fullName);
  return RegisterResource(h.rs, h.js, h.bkdr, path, flags, type, format, offset, size);
}

std::array<uint32_t, 3> ResourceManager::ClaimRotation(uint32_t rs, uint32_t js, uint32_t bkdr,
                                                      const char* collision, std::string_view what) {
  // The same name under any rotation is replaced, so that no lookup can keep
  // finding the older record.
  auto old = FindRotation(rs, js, bkdr);
  // The old record goes before the search for a free slot, so its own id is free again and
  // registering a name twice cannot fail as a collision. Pointers to the old record, its image or
  // its bytes are invalid from here on.
  if (old != records_.end()) {
    UnloadRecord(old->second);
    records_.erase(old);
  }
  std::array<uint32_t, 3> slot = FreeRotation(rs, js, bkdr);
  if (slot[0] == 0) {
    std::string message = platform::Format("%s%.*s,resID:%u,key1:%u,key2:%u", collision,
                                           static_cast<int>(what.size()), what.data(), rs, js, bkdr);
    EngineLog("%s", message.c_str());
    FatalError(message);
  }
  return slot;
}

uint32_t ResourceManager::RegisterResource(uint32_t rs, uint32_t js, uint32_t bkdr, std::string_view path,
                                           uint32_t flags, uint32_t type, uint32_t format, uint32_t offset,
                                           uint32_t size) {
  std::array<uint32_t, 3> slot = ClaimRotation(rs, js, bkdr, "资源名哈希冲突", path);
  if (slot[0] == 0) return 0;
  ResourceRecord record = NewRecord(slot, flags, type, format);
  record.path = path;
  record.offset = offset;
  record.size = size;
  // The record is still a local here, so a failed preload leaves no entry in the map, and the
  // Release inside FatalError cannot destroy the path being passed.
  if ((flags & RF_LOADED) && !Load(record)) {
    FatalError(record.path);
    return 0;
  }
  records_.emplace(slot[0], std::move(record));
  return slot[0];
}

uint32_t ResourceManager::RegisterGenerated(std::string_view fullName, uint32_t flags, uint32_t type,
                                            uint32_t format, EngineImagePtr image) {
  Hashes h = HashName(fullName);
  std::array<uint32_t, 3> slot = ClaimRotation(h.rs, h.js, h.bkdr, "系统生成资源名哈希冲突", fullName);
  if (slot[0] == 0) return 0;
  ResourceRecord record = NewRecord(slot, flags, type, format);
  record.image = std::move(image);
  // The picture takes the id actually claimed, which is the JS or BKDR hash when the earlier
  // choices were taken.
  if (record.image) record.image->id = record.id;
  records_.emplace(slot[0], std::move(record));
  return slot[0];
}

// --- lookups -------------------------------------------------------------------

ResourceManager::Records::iterator ResourceManager::FindRotation(uint32_t rs, uint32_t js, uint32_t bkdr) {
  // With hashes 5, 7 and 9, a name whose id 5 was taken by another name is stored as id 7 with
  // keys 9 and 5. An id match alone may be a different name, so both keys must agree as well.
  const uint32_t rotations[3][3] = {{rs, js, bkdr}, {js, bkdr, rs}, {bkdr, rs, js}};
  for (const auto& r : rotations) {
    auto it = records_.find(r[0]);
    if (it != records_.end() && it->second.key1 == r[1] && it->second.key2 == r[2]) return it;
  }
  return records_.end();
}

ResourceManager::Records::const_iterator ResourceManager::FindRotation(uint32_t rs, uint32_t js,
                                                                       uint32_t bkdr) const {
  // The other overload only reads the map; sharing it keeps the list of rotations in one place.
  return const_cast<ResourceManager*>(this)->FindRotation(rs, js, bkdr);
}

std::array<uint32_t, 3> ResourceManager::FreeRotation(uint32_t rs, uint32_t js, uint32_t bkdr) const {
  // Id 0 stays out of use: the lookups take it for "none".
  auto free = [&](uint32_t id) { return id != 0 && records_.find(id) == records_.end(); };
  // These must stay the same three rotations that FindRotation probes, or a stored record could no
  // longer be found by its name.
  if (free(rs)) return {rs, js, bkdr};
  if (free(js)) return {js, bkdr, rs};
  if (free(bkdr)) return {bkdr, rs, js};
  return {0, 0, 0};
}

ResourceRecord* ResourceManager::FindByName(std::string_view fullName) {
  // Re-entrant: a load may look further resources up.
  std::lock_guard<std::recursive_mutex> hold(lock_);
  Hashes h = HashName(fullName);
  auto it = FindRotation(h.rs, h.js, h.bkdr);
  if (it == records_.end()) return nullptr;
  // The lock ends with this call, but the pointer outlives it. Adding other records does not move
  // a map entry, so the pointer holds until this record is erased or replaced, or everything is
  // released.
  return LoadOnDemand(it->second) ? &it->second : nullptr;
}

uint32_t ResourceManager::FindByNameUnlocked(std::string_view fullName) const {
  Hashes h = HashName(fullName);
  auto it = FindRotation(h.rs, h.js, h.bkdr);
  return it == records_.end() ? 0 : it->first;
}

// Only the stored order matches: the caller must pass the id and keys as the record holds them,
// since no other rotation is tried.
uint32_t ResourceManager::FindByTriple(uint32_t id, uint32_t key1, uint32_t key2) const {
  auto it = records_.find(id);
  return it != records_.end() && it->second.key1 == key1 && it->second.key2 == key2 ? id : 0;
}

bool ResourceManager::IsIdUsed(uint32_t id) const { return records_.count(id) != 0; }

ResourceRecord* ResourceManager::GetById(uint32_t id) {
  auto it = records_.find(id);
  if (it == records_.end()) return nullptr;
  return LoadOnDemand(it->second) ? &it->second : nullptr;
}

bool ResourceManager::LoadOnDemand(ResourceRecord& record) {
  // RF_LOADED is not set here after a successful Load. A later lookup therefore calls Load again,
  // which returns at once if the record has an object.
  if ((record.flags & RF_LOADED) || Load(record)) return true;
  // The fatal path releases every record, this one included.
  std::string path = record.path;
  FatalError(path);
  return false;
}

EngineImage* ResourceManager::GetImageById(uint32_t id) {
  ResourceRecord* record = GetById(id);
  return record ? record->image.get() : nullptr;
}

const std::string* ResourceManager::GetBytesById(uint32_t id) {
  ResourceRecord* record = GetById(id);
  // The pointer leads into the record itself, so unloading the record invalidates it. A record of
  // another kind, or one whose file could not be read, gives null.
  return record && record->bytes ? &*record->bytes : nullptr;
}

EngineImage* ResourceManager::GetImageByName(std::string_view name) {
  ResourceRecord* record = FindByName(std::string(name) + ".imge");
  return record ? record->image.get() : nullptr;
}

const std::string* ResourceManager::GetBytesByName(std::string_view fullName) {
  ResourceRecord* record = FindByName(fullName);
  return record && record->bytes ? &*record->bytes : nullptr;
}

uint32_t ResourceManager::FindImageRecord(std::string_view name) const {
  return FindByNameUnlocked(std::string(name) + ".imge");
}

// GetById has already loaded the object or taken the fatal path. What this adds is the flag, which
// lets later lookups skip Load altogether.
int ResourceManager::EnsureLoaded(uint32_t id) {
  ResourceRecord* record = GetById(id);
  if (record == nullptr) return 0;
  if (!(record->flags & RF_LOADED)) {
    if (!Load(*record)) return 0;
    record->flags |= RF_LOADED;
  }
  return 1;
}

// An unknown name quietly gives 0, but a known record that cannot be loaded is fatal through
// GetById.
int ResourceManager::EnsureLoadedByName(std::string_view name, const char* typeExt) {
  uint32_t id = FindByNameUnlocked(std::string(name) + typeExt);
  return id != 0 ? EnsureLoaded(id) : 0;
}

// --- loading and unloading -------------------------------------------------------

void ResourceManager::SetTypeLoader(uint32_t type, TypeLoader loader) { loaders_[type] = std::move(loader); }

// The order decides who loads: palettes are handled before the plugged-in loaders are consulted,
// so a loader set for that type is not used. For pictures, scripts and everything else a
// plugged-in loader comes first.
bool ResourceManager::Load(ResourceRecord& record) {
  if (record.HasObject()) return true;
  if (record.type == kTypePalette) return LoadPalette(record);
  auto loader = loaders_.find(record.type);
  if (loader != loaders_.end()) return loader->second(*this, record);
  if (record.type == kTypeImage) return LoadImage(record);
  // Scripts need the script module's loader.
  if (record.type == kTypeScript) return false;
  // Raw bytes; a file that cannot be read leaves the object empty but
  // counts as loaded (the read logged it).
  record.bytes = ReadRaw(record.path, record.flags, record.offset, record.size);
  return true;
}

void ResourceManager::UnloadRecord(ResourceRecord& record) {
  record.image.reset();
  record.bytes.reset();
  // With the flag left set, LoadOnDemand would hand out a record without its object instead of
  // loading it again.
  record.flags &= ~RF_LOADED;
}

void ResourceManager::UnloadById(uint32_t id) {
  auto it = records_.find(id);
  if (it != records_.end()) UnloadRecord(it->second);
}

void ResourceManager::Erase(uint32_t id) {
  auto it = records_.find(id);
  if (it == records_.end()) return;
  UnloadRecord(it->second);
  records_.erase(it);
}

uint32_t ResourceManager::RemoveByName(std::string_view fullName) {
  // The unlocked lookup is used because it does not load, so a resource is not read from disk just
  // to be removed.
  uint32_t id = FindByNameUnlocked(fullName);
  if (id != 0) Erase(id);
  return id;
}

// --- generated ids, lifetime ------------------------------------------------------

int ResourceManager::NewGeneratedId() {
  // Ids count up from the last one handed out: 19840323, then 19840324. After ClearGeneratedIds
  // the count starts over, so earlier ids can come back.
  int id = generatedIds_.empty() ? kFirstGeneratedId : generatedIds_.back() + 1;
  generatedIds_.push_back(id);
  return id;
}

void ResourceManager::ClearGeneratedIds() { generatedIds_.clear(); }

void ResourceManager::BeginUse() { ++useCount_; }

void ResourceManager::Release() {
  // With two users the first Release only lowers the count to 1 and the second runs the full
  // release. A call at count 0 runs it too.
  if (useCount_ >= 2) {
    --useCount_;
    return;
  }
  useCount_ = 0;
  ClearGeneratedIds();
  // Pictures go before palettes_ is cleared, because a picture may point into that table. The hook
  // runs while the emptied records are still listed. Type loaders, the resource folder and the
  // text renderer survive a full release.
  for (auto& entry : records_) UnloadRecord(entry.second);
  packs_.clear();  // closes every pack file
  if (fullReleaseHook_) fullReleaseHook_();
  records_.clear();
  palettes_.clear();
  cursors_.clear();
  FreeOwnedBlocks();
}

void ResourceManager::FatalError(std::string_view name) {
  // The copy supplies the ending zero byte that the %s formats need and a string_view does not
  // promise.
  std::string text(name);
  EngineLog("资源载入错误:%s未找到", text.c_str());
  ShowEngineMessageBox(platform::Format("资源:%s未能正确的载入,请重新下载游戏!", text.c_str()), "",
                       MessageBoxIcon::kNone);
  Release();
  // Non-zero: the lobby must not read a broken installation as a clean exit.
  ExitEngineProcess(1);
}

// --- settings ----------------------------------------------------------------------

size_t ResourceManager::SetResourceDir(std::string_view dir) {
  // A refused folder leaves the previous one in force. MakeResourcePath joins folder and name
  // without adding a separator, so the folder has to end with its own unless the names begin with
  // one.
  if (dir.size() >= kMaxEnginePath) {
    EngineLog("资源路径过长:%.*s", static_cast<int>(dir.size()), dir.data());
    return 0;
  }
  resourceDir_ = dir;
  return dir.size() + 1;
}

std::string ResourceManager::MakeResourcePath(std::string_view name) const {
  // Folder and name count together, so a folder that SetResourceDir accepted can still be too long
  // for some names.
  if (resourceDir_.size() + name.size() >= kMaxEnginePath) {
    EngineLog("资源路径过长:%s%.*s", resourceDir_.c_str(), static_cast<int>(name.size()), name.data());
    return {};
  }
  // Only the part below the resource folder: the folder keeps its own case.
  std::string relative(name);
  platform::LowerAsciiGbk(relative);
  return resourceDir_ + relative;
}

uint32_t ResourceManager::TypeOfFormat(uint32_t format) const {
  auto it = extensionTypes_.find(format);
  return it == extensionTypes_.end() ? format : it->second;
}

ResourceManager& GetResourceManager() {
  static ResourceManager manager;
  return manager;
}
