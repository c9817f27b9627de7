#pragma once
// The one registry of the process's resources. A resource is named by GBK
// bytes "<base name><type extension>" ("表情索引.text"); the RS, JS and BKDR
// hashes of the name give its id and two check keys in one of three
// rotations, so names are never stored. Records are loaded on first use by
// their type and unloaded all at once when the last engine scene lets go.
//
// Threads: all of it runs on the UI thread. The chat's picture downloads
// decode on their worker but hand the picture to the UI thread, which
// registers it; only FindByName takes the (re-entrant) lock.
//
// Pictures, palettes and raw bytes load here. Other modules plug their parts
// in: the script loader through SetTypeLoader (a loader set for a type comes
// before the manager's own), the sound player's audio library through
// SetFullReleaseHook. Without a loader, script records do not load.

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resource/global_palette.h"
#include "engine/resource/resource_record.h"
#include "platform/cursor_file.h"

class ScriptInterpreter;
class TextRenderer;

class ResourceManager {
 public:
  ResourceManager();
  ~ResourceManager();
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // --- registration (each returns the id, 0 when refused or fatal) ---
  // A loose file. The full name is `name` (or the file's title when null)
  // followed by `typeExt`; `relative` puts the path below the resource folder.
  uint32_t RegisterFile(std::string_view filePath, const char* name, const char* typeExt, bool preload,
                        bool relative);
  uint32_t Register(std::string_view fullName, std::string_view path, uint32_t flags, uint32_t type,
                    uint32_t format, uint32_t offset, uint32_t size);
  // Replaces a record of the same name, then takes the first free rotation;
  // with RF_LOADED the object is loaded at once.
  uint32_t RegisterResource(uint32_t rs, uint32_t js, uint32_t bkdr, std::string_view path, uint32_t flags,
                            uint32_t type, uint32_t format, uint32_t offset, uint32_t size);
  // A picture made at run time (a download, a picture the game builds).
  uint32_t RegisterGenerated(std::string_view fullName, uint32_t flags, uint32_t type, uint32_t format,
                             EngineImagePtr image);

  // --- lookups ---
  // Locked; loads on demand; a record that cannot be loaded is fatal.
  ResourceRecord* FindByName(std::string_view fullName);
  // No lock, no loading: the id or 0.
  uint32_t FindByNameUnlocked(std::string_view fullName) const;
  uint32_t FindByTriple(uint32_t id, uint32_t key1, uint32_t key2) const;
  bool IsIdUsed(uint32_t id) const;
  // By id alone (no key check); loads on demand; fatal when it cannot.
  ResourceRecord* GetById(uint32_t id);
  EngineImage* GetImageById(uint32_t id);
  const std::string* GetBytesById(uint32_t id);
  // The picture "<name>.imge".
  EngineImage* GetImageByName(std::string_view name);
  const std::string* GetBytesByName(std::string_view fullName);
  uint32_t FindImageRecord(std::string_view name) const;
  int EnsureLoaded(uint32_t id);
  int EnsureLoadedByName(std::string_view name, const char* typeExt);

  // --- unloading ---
  void UnloadById(uint32_t id);  // the object goes, the record stays
  void Erase(uint32_t id);
  uint32_t RemoveByName(std::string_view fullName);

  // Ids from 19840323 up, used as window-timer ids by the engine hosts.
  int NewGeneratedId();
  void ClearGeneratedIds();

  // Every engine scene calls BeginUse when it starts and Release when it
  // ends; the last Release unloads everything.
  void BeginUse();
  void Release();
  int UseCount() const { return useCount_; }

  // --- settings ---
  // Returns the length + 1, or 0 (with a log line) for 260 bytes or more.
  size_t SetResourceDir(std::string_view dir);
  const std::string& GetResourceDir() const { return resourceDir_; }
  // The resource folder + `name` lower-cased; empty (with a log line) when
  // the path would be 260 bytes or more.
  std::string MakeResourcePath(std::string_view name) const;
  void SetScriptEngine(ScriptInterpreter* engine) { scriptEngine_ = engine; }
  ScriptInterpreter* GetScriptEngine() const { return scriptEngine_; }
  size_t GetResourceCount() const { return records_.size(); }
  // Type hash for a pack entry's format hash; unknown formats are their own type.
  uint32_t TypeOfFormat(uint32_t format) const;

  // --- packs and raw bytes ---
  // Registers a pack's entries (only those of format `filter` when it is
  // not 0) and returns how many were registered.
  int OpenPack(std::string_view packPath, uint32_t filter, bool preload);
  // A record's bytes: from its open pack (RF_IN_PACK) or its file. A `size`
  // of 0 reads the whole loose file and is set to its length.
  std::optional<std::string> ReadRaw(std::string_view path, uint32_t flags, uint32_t offset, uint32_t& size);

  // --- palettes and pictures ---
  // The ".quad" loader: enters the palette under its embedded name (the
  // first palette of a name stays). The record keeps no object.
  bool LoadPalette(ResourceRecord& record);
  const GlobalPalette* FindPalette(std::string_view name) const;
  // The name of the first palette, in name order, with exactly these colours.
  const char* FindPaletteByColors(const uint8_t* rgb, uint32_t count) const;
  size_t GetPaletteCount() const { return palettes_.size(); }
  // DecodePps, then a global palette resolved by name (the picture then
  // points into the palette table). 0 when either fails.
  uint32_t LoadPpsImage(std::string_view bytes, EngineImage& image);
  // Points a global-palette picture at the named palette of the table; false
  // (logged, the picture freed) when it is missing or shorter than the picture's.
  bool ResolvePalette(EngineImage& image, const std::string& paletteName);
  // The ".imge" loader: ".pps" bytes through LoadPpsImage, other formats
  // through the ImageDecoder, from the loose file or the pack entry. On
  // failure (logged) the record keeps no picture.
  bool LoadImage(ResourceRecord& record);

  // --- cursors ---
  // A handle stays valid for whoever holds it; the full release only makes
  // the table forget its handles.
  using CursorHandle = std::shared_ptr<const platform::CursorPicture>;
  // Loads a ".cur" or ".ani" file (below the resource folder, lower-cased,
  // with `relative`) under `key`. Null when the key is already there (the
  // table unchanged) or the file is no cursor.
  CursorHandle LoadCursor(std::string_view filePath, std::string_view key, bool relative);
  CursorHandle FindCursor(std::string_view key) const;
  size_t GetCursorCount() const { return cursors_.size(); }

  // --- owned blocks ---
  // Blocks the manager frees for whoever handed them over, counted by size:
  // freed one by one (ReleaseOwnedBlock), all at once (FreeOwnedBlocks) or
  // by the full release.
  template <class T>
  void AdoptOwnedBlock(std::unique_ptr<T> block, size_t size);
  size_t GetOwnedBytes() const;
  // An owned block is unlinked, freed and its size returned; any other block
  // is simply deleted and 0 returned.
  template <class T>
  size_t ReleaseOwnedBlock(T* block);
  void FreeOwnedBlocks();

  // --- the shared text renderer ---
  // The renderer that canvases may share lives as long as the manager. The
  // render layer, above this one, makes it (SharedTextRenderer) and hands it
  // over with its deleter.
  using TextRendererPtr = std::unique_ptr<TextRenderer, void (*)(TextRenderer*)>;
  TextRenderer* GetTextRenderer() const { return textRenderer_.get(); }
  void SetTextRenderer(TextRendererPtr renderer) { textRenderer_ = std::move(renderer); }

  // --- plug-ins ---
  using TypeLoader = std::function<bool(ResourceManager&, ResourceRecord&)>;
  void SetTypeLoader(uint32_t type, TypeLoader loader);
  void SetFullReleaseHook(std::function<void()> hook) { fullReleaseHook_ = std::move(hook); }

  // A broken installation: logs, tells the user, releases everything and
  // ends the process with exit code 1.
  void FatalError(std::string_view name);

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const;
  };
  using Records = std::map<uint32_t, ResourceRecord>;

  Records::iterator FindRotation(uint32_t rs, uint32_t js, uint32_t bkdr);
  Records::const_iterator FindRotation(uint32_t rs, uint32_t js, uint32_t bkdr) const;
  // The first free rotation of the three hashes: {id, key1, key2}, or id 0.
  std::array<uint32_t, 3> FreeRotation(uint32_t rs, uint32_t js, uint32_t bkdr) const;
  // Drops a record of the same name and returns the first free rotation; when
  // all three are taken, logs `collision` with `what` and runs the fatal path
  // (id 0).
  std::array<uint32_t, 3> ClaimRotation(uint32_t rs, uint32_t js, uint32_t bkdr, const char* collision,
                                        std::string_view what);
  bool Load(ResourceRecord& record);
  // Loads a record that is not marked loaded; fatal when that fails.
  bool LoadOnDemand(ResourceRecord& record);
  void UnloadRecord(ResourceRecord& record);

  struct OwnedBlock {
    void* pointer;
    size_t size;
    void (*deleter)(void*);
  };
  void AddOwnedBlock(OwnedBlock block);
  // Frees a listed block and returns its size; nothing when it is not listed.
  std::optional<size_t> ReleaseListedBlock(const void* pointer);

  Records records_;
  std::map<uint32_t, uint32_t> extensionTypes_;
  std::map<std::string, std::unique_ptr<std::FILE, FileCloser>> packs_;
  std::map<std::string, GlobalPalette> palettes_;
  std::map<std::string, CursorHandle, std::less<>> cursors_;
  std::vector<int> generatedIds_;
  std::vector<OwnedBlock> ownedBlocks_;
  std::map<uint32_t, TypeLoader> loaders_;
  std::function<void()> fullReleaseHook_;
  std::string resourceDir_;
  ScriptInterpreter* scriptEngine_ = nullptr;
  TextRendererPtr textRenderer_{nullptr, nullptr};
  int useCount_ = 0;
  std::recursive_mutex lock_;
};

template <class T>
void ResourceManager::AdoptOwnedBlock(std::unique_ptr<T> block, size_t size) {
  if (block == nullptr) return;
  AddOwnedBlock({block.release(), size, [](void* p) { delete static_cast<T*>(p); }});
}

template <class T>
size_t ResourceManager::ReleaseOwnedBlock(T* block) {
  if (block == nullptr) return 0;
  if (std::optional<size_t> size = ReleaseListedBlock(block)) return *size;
  delete block;
  return 0;
}

// The process's manager, made on first use.
ResourceManager& GetResourceManager();
// Opens a pack in the process's manager; `typeExt` (or null) filters by format.
int LoadResourcePack(std::string_view packPath, bool preload, const char* typeExt);
