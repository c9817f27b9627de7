/*
 * Connects picture names with the resource manager: one function looks a registered picture up,
 * the other decodes a picture from the program's own resources and registers it. Both report
 * failure through id 0.
 */
#include "game/scene/scene_pictures.h"

#include <string>

#include "engine/base/engine_log.h"
#include "engine/base/program_path.h"
#include "engine/resource/engine_image.h"
#include "engine/resource/image_download.h"
#include "engine/resource/resource_manager.h"

PictureRef RegisteredPicture(const char* name) {
  ResourceManager& resources = ::GetResourceManager();
  const uint32_t id = resources.FindImageRecord(name);
  const EngineImage* image = id != 0 ? resources.GetImageById(id) : nullptr;
  if (image == nullptr) return {};
  return {id, 0, 0, image->width, image->height};
}

uint32_t LoadProgramPicture(int number, const char* name, const char* extension) {
  ResourceManager& resources = ::GetResourceManager();
  // The old picture is removed before the new one is read, so a failed load does not leave the
  // former picture under this name.
  resources.RemoveByName(std::string(name) + ".imge");
  const std::optional<std::string> bytes = ReadProgramResource(number, extension);
  std::optional<DownloadedImage> picture = bytes ? DecodePictureBytes(extension, *bytes) : std::nullopt;
  const uint32_t id = picture ? RegisterDownloadedImage(resources, name, std::move(*picture)) : 0;
  if (id == 0) EngineLog("程序图片%d%s无法载入", number, extension);
  return id;
}
