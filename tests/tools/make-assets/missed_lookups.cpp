/*
 * Records names and paths that lookups failed to resolve. Each Wrap function passes its arguments
 * to the matching Real function, returns the result unchanged, and on a null or zero result
 * appends a name to one shared list. Tests read that list through MissedLookups and empty it with
 * ClearMissedLookups; nothing else clears it, so misses from earlier code remain until then.
 */
#include "tests/tools/make-assets/missed_lookups.h"

#include <string_view>

#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_record.h"
#include "engine/sound/sound_library.h"

namespace {

std::vector<std::string>& Missed() {
  static std::vector<std::string> missed;
  return missed;
}

// Copies the view into an owned string, since the caller's text may be gone when the list is read.
// Repeats are kept: a name missed twice is listed twice.
void Record(std::string_view name) { Missed().emplace_back(name); }

}  // namespace

// Hands out the live list, not a copy: a later miss can move its elements, and clearing destroys
// them.
const std::vector<std::string>& MissedLookups() { return Missed(); }
void ClearMissedLookups() { Missed().clear(); }

// The linker sends the calls of the wrapped members here; the real ones are
// reached as __real_<symbol>. A member takes its object as the first argument.
#define HG_SYMBOL(name) __asm__(#name)

// The label is the mangled member name, which encodes constness and parameter types. A changed
// signature of the member needs a new label here and on the Wrap declaration, or the wrapper no
// longer matches it.
uint32_t RealFindImageRecord(const ResourceManager*, std::string_view)
    HG_SYMBOL(__real__ZNK15ResourceManager15FindImageRecordESt17basic_string_viewIcSt11char_traitsIcEE);
// The label sits on a separate declaration because GCC does not accept one on a function
// definition.
uint32_t WrapFindImageRecord(const ResourceManager* self, std::string_view name)
    HG_SYMBOL(__wrap__ZNK15ResourceManager15FindImageRecordESt17basic_string_viewIcSt11char_traitsIcEE);
uint32_t WrapFindImageRecord(const ResourceManager* self, std::string_view name) {
  const uint32_t id = RealFindImageRecord(self, name);
  // The name comes without its type here, so the type is added: gold is listed as gold.imge.
  if (id == 0) Record(std::string(name) + ".imge");
  return id;
}

uint32_t RealFindByNameUnlocked(const ResourceManager*, std::string_view)
    HG_SYMBOL(__real__ZNK15ResourceManager18FindByNameUnlockedESt17basic_string_viewIcSt11char_traitsIcEE);
uint32_t WrapFindByNameUnlocked(const ResourceManager* self, std::string_view name)
    HG_SYMBOL(__wrap__ZNK15ResourceManager18FindByNameUnlockedESt17basic_string_viewIcSt11char_traitsIcEE);
uint32_t WrapFindByNameUnlocked(const ResourceManager* self, std::string_view name) {
  const uint32_t id = RealFindByNameUnlocked(self, name);
  if (id == 0) Record(name);
  return id;
}

ResourceRecord* RealFindByName(ResourceManager*, std::string_view)
    HG_SYMBOL(__real__ZN15ResourceManager10FindByNameESt17basic_string_viewIcSt11char_traitsIcEE);
ResourceRecord* WrapFindByName(ResourceManager* self, std::string_view name)
    HG_SYMBOL(__wrap__ZN15ResourceManager10FindByNameESt17basic_string_viewIcSt11char_traitsIcEE);
ResourceRecord* WrapFindByName(ResourceManager* self, std::string_view name) {
  ResourceRecord* record = RealFindByName(self, name);
  // The name already carries its type here, as in pal.quad, so it is listed as given.
  if (record == nullptr) Record(name);
  return record;
}

EngineImage* RealGetImageByName(ResourceManager*, std::string_view)
    HG_SYMBOL(__real__ZN15ResourceManager14GetImageByNameESt17basic_string_viewIcSt11char_traitsIcEE);
EngineImage* WrapGetImageByName(ResourceManager* self, std::string_view name)
    HG_SYMBOL(__wrap__ZN15ResourceManager14GetImageByNameESt17basic_string_viewIcSt11char_traitsIcEE);
EngineImage* WrapGetImageByName(ResourceManager* self, std::string_view name) {
  EngineImage* image = RealGetImageByName(self, name);
  if (image == nullptr) Record(std::string(name) + ".imge");
  return image;
}

int RealEnsureLoadedByName(ResourceManager*, std::string_view, const char*)
    HG_SYMBOL(__real__ZN15ResourceManager18EnsureLoadedByNameESt17basic_string_viewIcSt11char_traitsIcEEPKc);
int WrapEnsureLoadedByName(ResourceManager* self, std::string_view name, const char* typeExt)
    HG_SYMBOL(__wrap__ZN15ResourceManager18EnsureLoadedByNameESt17basic_string_viewIcSt11char_traitsIcEEPKc);
int WrapEnsureLoadedByName(ResourceManager* self, std::string_view name, const char* typeExt) {
  const int loaded = RealEnsureLoadedByName(self, name, typeExt);
  // A null typeExt adds nothing, as building a string from a null pointer is undefined. Only a
  // result of 0 counts as a miss.
  if (loaded == 0) Record(std::string(name) + (typeExt != nullptr ? typeExt : ""));
  return loaded;
}

int RealOpenPack(ResourceManager*, std::string_view, uint32_t, bool)
    HG_SYMBOL(__real__ZN15ResourceManager8OpenPackESt17basic_string_viewIcSt11char_traitsIcEEjb);
int WrapOpenPack(ResourceManager* self, std::string_view path, uint32_t filter, bool preload)
    HG_SYMBOL(__wrap__ZN15ResourceManager8OpenPackESt17basic_string_viewIcSt11char_traitsIcEEjb);
int WrapOpenPack(ResourceManager* self, std::string_view path, uint32_t filter, bool preload) {
  const int opened = RealOpenPack(self, path, filter, preload);
  if (opened == 0) Record(path);
  return opened;
}

platform::AudioSample RealLoadSample(SoundLibrary*, const std::string&)
    HG_SYMBOL(__real__ZN12SoundLibrary10LoadSampleERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE);
platform::AudioSample WrapLoadSample(SoundLibrary* self, const std::string& path)
    HG_SYMBOL(__wrap__ZN12SoundLibrary10LoadSampleERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE);
platform::AudioSample WrapLoadSample(SoundLibrary* self, const std::string& path) {
  const platform::AudioSample sample = RealLoadSample(self, path);
  if (sample == 0) Record(path);
  return sample;
}
