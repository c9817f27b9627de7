#include "game/scene/scene_pictures.h"

#include <string>

#include "engine/resource/engine_image.h"
#include "engine/resource/resource_manager.h"

PictureRef RegisteredPicture(const char* name) {
  ResourceManager& resources = ::GetResourceManager();
  const uint32_t id = resources.FindImageRecord(name);
  const EngineImage* image = id != 0 ? resources.GetImageById(id) : nullptr;
  if (image == nullptr) return {};
  return {id, 0, 0, image->width, image->height};
}
