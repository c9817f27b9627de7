#pragma once
// Pictures fetched by URL (chat pictures, pictures in rich text). The body is
// decoded where it arrived, on any thread; the picture is registered on the
// UI thread, which alone touches the resource tables: the fetching thread
// hands the DownloadedImage over (as a posted payload) for that. The body
// comes through the desktop's HTTP GET: no announced length or a short read
// is a failed download.

#include <optional>
#include <string>
#include <string_view>

#include "engine/resource/image_decoder.h"
#include "engine/resource/resource_record.h"
#include "platform/http_get.h"

class ResourceManager;

struct DownloadedImage {
  EngineImagePtr image;
  // A ".pps" that names a global palette: resolved when it is registered.
  std::string paletteName;
};

// Any thread. Decodes picture bytes by their lower-cased file extension
// (".pps" with the engine's own reader, others with the ImageDecoder);
// nothing when they are no such picture.
std::optional<DownloadedImage> DecodePictureBytes(std::string_view extension, std::string_view bytes);

// Any thread. Decodes the body by the URL's extension as above and stores the
// picture's size in `decoder` (0 x 0 when it does not decode). Nothing when
// the body is no picture.
std::optional<DownloadedImage> DecodeDownloadedImage(ImageDecoder& decoder, std::string_view url,
                                                     std::string_view body);

// The original's connect and receive time-outs, with a cap on the body.
constexpr platform::HttpGetLimits kPictureDownloadLimits{
    .connectTimeoutMs = 5000, .totalTimeoutMs = 12000, .maxBytes = 4 << 20, .maxRedirects = 3, .requireLength = true};

// Any thread; it blocks while the body arrives. Fetches the address through
// the installed desktop and decodes it as above; nothing without a desktop,
// when the download fails or when the body is no picture.
std::optional<DownloadedImage> DownloadImage(ImageDecoder& decoder, std::string_view url);

// UI thread. Registers the picture as the generated resource "<name>.imge"
// and returns its id; 0 when a global palette it names is not loaded or too
// short (logged), so that no picture points at a palette it does not have.
uint32_t RegisterDownloadedImage(ResourceManager& manager, std::string_view name, DownloadedImage picture);
