/*
 * Answers a picture's size only when the manager has a record for its name, and refuses a frame
 * out of range or an empty picture.
 */
#include "engine/ui/rich_text_images.h"

std::optional<FrameSize> FindImageFrame(ResourceManager& manager, std::string_view name, int frame) {
  if (name.empty() || manager.FindImageRecord(name) == 0) return std::nullopt;
  const EngineImage* image = manager.GetImageByName(name);
  if (!image || frame < 0 || frame >= image->frameCount || image->width == 0 || image->height == 0) {
    return std::nullopt;
  }
  return FrameSize{image->width, image->height};
}
