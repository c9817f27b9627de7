/*
 * Turns picture bytes, given or fetched over HTTP, into an engine picture and later enters it in
 * the resource tables. A download passes its body to the decode that records the size, which takes
 * the extension from the URL and calls the plain decode. Registration is a separate last step that
 * takes the picture over.
 */
#include "engine/resource/image_download.h"

#include "engine/base/text_helpers.h"
#include "engine/resource/pps_codec.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"
#include "platform/desktop.h"

std::optional<DownloadedImage> DecodePictureBytes(std::string_view extension, std::string_view bytes) {
  DownloadedImage picture;
  picture.image.reset(new EngineImage);
  // Magenta is the transparent colour for formats such as BMP that name none; DecodePps resets the
  // image and takes the key from its file.
  picture.image->colourKey = 0x00FF00FF;
  picture.image->flags = kImageColourKey;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const bool decoded = extension == ".pps"
                           ? DecodePps(data, bytes.size(), *picture.image, &picture.paletteName) != 0
                           : ImageDecoder::DecodeMemory(data, bytes.size(), extension, *picture.image) != 0;
  if (!decoded) return std::nullopt;
  return picture;
}

std::optional<DownloadedImage> DecodeDownloadedImage(ImageDecoder& decoder, std::string_view url,
                                                     std::string_view body) {
  std::optional<DownloadedImage> picture = DecodePictureBytes(GetFileExtension(url), body);
  decoder.width = picture ? picture->image->width : 0;
  decoder.height = picture ? picture->image->height : 0;
  return picture;
}

std::optional<DownloadedImage> DownloadImage(ImageDecoder& decoder, std::string_view url) {
  platform::Desktop* desktop = platform::GetDesktop();
  if (desktop == nullptr) return std::nullopt;
  platform::HttpResponse response = desktop->HttpGet(url, kPictureDownloadLimits);
  // A failed download returns before the decode, so `decoder` keeps its earlier size.
  if (!response.ok()) return std::nullopt;
  return DecodeDownloadedImage(decoder, url, response.body);
}

uint32_t RegisterDownloadedImage(ResourceManager& manager, std::string_view name, DownloadedImage picture) {
  if (!picture.image) return 0;
  // DecodePps leaves such a picture's palette null, so it is resolved before the image is moved
  // away.
  if ((picture.image->flags & kImageGlobalPalette) && !manager.ResolvePalette(*picture.image, picture.paletteName)) {
    return 0;
  }
  return manager.RegisterGenerated(std::string(name) + ".imge", RF_LOADED, kTypeImage, kFormatPps,
                                   std::move(picture.image));
}
