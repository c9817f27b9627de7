/*
 * Builds the picture of an image record by one of three routes: ".pps" bytes, a loose file or a
 * pack entry. All start from the same defaults and attach the picture to the record only on
 * success.
 */
#include "engine/base/engine_log.h"
#include "engine/base/text_helpers.h"
#include "engine/resource/image_decoder.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"

bool ResourceManager::LoadImage(ResourceRecord& record) {
  // Until it is moved into the record, the image belongs to this local pointer, so each early
  // return frees it.
  EngineImagePtr image(new EngineImage);
  image->id = record.id;
  image->colourKey = 0x00FF00FF;  // magenta: the key of formats without a transparent colour
  image->flags = kImageColourKey;
  // One branch serves both loose and packed ".pps" pictures, because ReadRaw picks the source from
  // the flags.
  if (record.format == kFormatPps) {
    std::optional<std::string> bytes = ReadRaw(record.path, record.flags, record.offset, record.size);
    if (!bytes || LoadPpsImage(*bytes, *image) == 0) return false;
  } else if (!(record.flags & RF_IN_PACK)) {
    if (!ImageDecoder::DecodeFile(record.path, GetFileExtension(record.path), *image)) {
      EngineLog("图片%s加载失败!", record.path.c_str());
      return false;
    }
  } else {
    std::optional<std::string> bytes = ReadRaw(record.path, record.flags, record.offset, record.size);
    // A pack entry's kind comes from its format hash, where a loose file uses the extension in its
    // path.
    if (!bytes || !ImageDecoder::DecodeMemory(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(),
                                              ImageExtensionFromHash(record.format), *image)) {
      EngineLog("资源包图片%d,%d,%d加载失败!", static_cast<int>(record.id), static_cast<int>(record.key1),
                static_cast<int>(record.key2));
      return false;
    }
  }
  // Attached only now: a picture that failed would otherwise count as loaded.
  record.image = std::move(image);
  return true;
}
