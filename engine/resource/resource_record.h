#pragma once
// One registered resource: its id and check keys (hashes of its name; the
// name itself is never stored), where its bytes are, and its loaded object.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/resource/engine_image.h"

enum ResourceRecordFlags : uint32_t {
  RF_IN_PACK = 0x04,  // the bytes lie in an open resource pack
  RF_LOADED = 0x10,   // loaded at registration; counts as loaded
};

// Frees a picture's buffers (FreePps) and the picture itself.
struct EngineImageDeleter {
  void operator()(EngineImage* image) const;
};
using EngineImagePtr = std::unique_ptr<EngineImage, EngineImageDeleter>;

struct ResourceRecord {
  uint32_t id = 0;
  uint32_t key1 = 0;
  uint32_t key2 = 0;
  uint32_t format = 0;  // RSHash of the real file extension (".png")
  uint32_t type = 0;    // RSHash of the type extension (".imge")
  uint32_t flags = 0;
  std::string path;     // the file, or the pack file; empty when generated
  uint32_t offset = 0;  // in the pack
  uint32_t size = 0;    // 0: the whole file (set on the first read)

  // The loaded object: the picture of an ".imge" record, the bytes of a raw
  // one (".sound", ".text", ...). Entities hold the id, never these
  // pointers: a re-registration or release frees them.
  EngineImagePtr image;
  std::optional<std::string> bytes;

  bool HasObject() const { return image != nullptr || bytes.has_value(); }
};
