// The scene facade's resource calls: lookups, pictures by frame, packs,
// registering pictures (keyed ones too) and saving them.

#include <string>

#include "engine/base/program_path.h"
#include "engine/base/text_helpers.h"
#include "engine/core/engine_object.h"
#include "engine/core/image_key.h"
#include "engine/resource/pps_codec.h"
#include "engine/resource/resource_manager.h"
#include "platform/path.h"

namespace {

// LoadKeyedImage reads this colour as "no key", so it can never be made transparent through that
// call.
constexpr uint32_t kNoKey = 0xFF00FF;
constexpr const char* kImageExt = ".imge";

}  // namespace

// The leading :: picks the free function; without it the name would find this member instead.
ResourceManager* EngineNode::GetResourceManager() const { return &::GetResourceManager(); }

ScriptInterpreter* EngineNode::GetScriptInterpreter() const { return ::GetResourceManager().GetScriptEngine(); }

ResourceRecord* EngineNode::FindResource(std::string_view fullName) const {
  return ::GetResourceManager().FindByName(fullName);
}

EngineImage* EngineNode::GetImage(uint32_t id) const { return ::GetResourceManager().GetImageById(id); }

int EngineNode::LoadResourceByName(std::string_view name, const char* typeExt) const {
  return ::GetResourceManager().EnsureLoadedByName(name, typeExt);
}

void EngineNode::GetFrameRectById(FrameRect* out, uint32_t imageId, int frame) const {
  if (out == nullptr) return;
  *out = FrameRect{};
  const EngineImage* image = imageId != 0 ? ::GetResourceManager().GetImageById(imageId) : nullptr;
  if (image == nullptr || image->frameCount == 0) return;
  const int count = image->frameCount;
  // The second modulo is for negative frames, since % keeps the sign of its left side. With 4
  // frames, frame -1 gives -1, then 3, then 3, the last frame; frame 5 gives 1.
  const int n = ((frame % count) + count) % count;
  // Frames are stacked top to bottom and image->height is the height of one frame. Frame 3 of a
  // picture 32 high starts at y = 96.
  out->picture = {imageId, 0, n * image->height, image->width, image->height};
  out->pixels = image->pixels;
}

void EngineNode::GetFrameRect(FrameRect* out, std::string_view imageName, int frame) const {
  // An unknown name gives id 0, which GetFrameRectById answers with a cleared result.
  GetFrameRectById(out, ::GetResourceManager().FindImageRecord(imageName), frame);
}

size_t EngineNode::SetResourceDirectory(std::string_view name) const {
  // The name is joined on without a separator in front; only the closing one is added here.
  return ::GetResourceManager().SetResourceDir(platform::ProgramDir() + std::string(name) + "\\");
}

int EngineNode::OpenResourcePack(std::string_view path, bool preload, const char* typeExt) const {
  return LoadResourcePack(path, preload, typeExt);
}

uint32_t EngineNode::EnsureImage(const char* name, const char* path, bool relative) const {
  if (name == nullptr) return 0;
  ResourceManager& resources = ::GetResourceManager();
  // With a null path, `name` serves twice: its title is the key to look up and register, and the
  // full string is the file to open.
  const std::string title = path != nullptr ? std::string(name) : GetFileTitle(name);
  // The name alone decides. When it is already registered, the path is not compared or read, so
  // asking for another file under the same name returns the first picture.
  if (uint32_t id = resources.FindImageRecord(title); id != 0) return id;
  return resources.RegisterFile(path != nullptr ? path : name, title.c_str(), kImageExt, true, relative);
}

uint32_t EngineNode::LoadKeyedImage(std::string_view path, bool preload, const char* name, uint32_t keyColour,
                                    bool relative) const {
  ResourceManager& resources = ::GetResourceManager();
  const uint32_t id = resources.RegisterFile(path, name, kImageExt, preload, relative);
  if (id == 0) return 0;
  EngineImage* image = resources.GetImageById(id);
  // The picture is needed to apply the key, so a missing one ends in 0 too, though nothing here
  // takes the registration back.
  if (image == nullptr) return 0;
  if (keyColour != kNoKey) ApplyImageKey(*image, keyColour);
  return id;
}

bool EngineNode::LoadCursorFile(std::string_view path, std::string_view name, bool relative) const {
  const std::string key = name.empty() ? GetFileTitle(path) : std::string(name);
  return ::GetResourceManager().LoadCursor(path, key, relative) != nullptr;
}

bool EngineNode::SaveImagePps(const EngineImage& image, std::string_view path, int codingType) const {
  const char* palette = nullptr;
  // The encoder gets a palette only for a picture that is flagged as using a global one; in the
  // other cases it receives null.
  if ((image.flags & kImageGlobalPalette) && image.palette != nullptr) {
    palette = ::GetResourceManager().FindPaletteByColors(image.palette, image.paletteEntries);
  }
  const std::vector<uint8_t> file = EncodePps(image, palette, codingType);
  // An empty buffer means the encoding failed, and the short circuit then keeps SavePps from being
  // called.
  return !file.empty() && SavePps(file, path);
}
