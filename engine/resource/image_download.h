#pragma once
// Pictures fetched by URL (chat pictures, pictures in rich text). The body is
// decoded where it arrived, on any thread; the picture is registered on the
// UI thread, which alone touches the resource tables: the fetching thread
// hands the DownloadedImage over (as a posted payload) for that. Fetching
// the body (HTTP GET with the caller's time-outs; no announced length or a
// short read is a failed download) is the caller's part.

#include <optional>
#include <string>
#include <string_view>

#include "engine/resource/image_decoder.h"
#include "engine/resource/resource_record.h"

class ResourceManager;

struct DownloadedImage {
  EngineImagePtr image;
  // A ".pps" that names a global palette: resolved when it is registered.
  std::string paletteName;
};

// Any thread. Decodes the body by the URL's lower-cased extension (".pps"
// with the engine's own reader, others with the ImageDecoder) and stores the
// picture's size in `decoder` (0 x 0 when it does not decode). Nothing when
// the body is no picture.
std::optional<DownloadedImage> DecodeDownloadedImage(ImageDecoder& decoder, std::string_view url,
                                                     std::string_view body);

// UI thread. Registers the picture as the generated resource "<name>.imge"
// and returns its id; 0 when a global palette it names is not loaded or too
// short (logged), so that no picture points at a palette it does not have.
uint32_t RegisterDownloadedImage(ResourceManager& manager, std::string_view name, DownloadedImage picture);
