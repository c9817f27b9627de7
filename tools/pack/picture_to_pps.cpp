/*
 * Reads a picture file whole, decodes it, encodes the image as PPS and writes the result,
 * returning at the first step that fails with the reason in `error`. The output is written only
 * after the encoding has succeeded.
 */
#include "tools/pack/picture_to_pps.h"

#include <optional>
#include <string_view>
#include <vector>

#include "engine/resource/engine_image.h"
#include "engine/resource/image_decoder.h"
#include "engine/resource/pps_codec.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/text.h"

bool ConvertPictureToPps(const std::filesystem::path& in, const std::filesystem::path& out, int codingType,
                         std::string* error) {
  std::optional<std::string> bytes = platform::ReadWholeFile(platform::NativePath(in.string()));
  if (!bytes) {
    *error = "cannot read " + in.string();
    return false;
  }
  // The decoder is told the format by this extension, dot included, so "A.PNG" is passed on as
  // ".png".
  const std::string extension = platform::ToLowerAscii(in.extension().string());
  EngineImage image;
  if (ImageDecoder::DecodeMemory(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), extension,
                                 image) != 1) {
    *error = in.string() + " is no picture the engine can decode";
    return false;
  }
  const std::vector<uint8_t> pps = EncodePps(image, nullptr, codingType);
  // Runs before the result is checked, so the failing return below needs no call of its own; `pps`
  // is a separate vector.
  FreePps(image);
  if (pps.empty()) {
    *error = "coding type " + std::to_string(codingType) + " cannot store this picture";
    return false;
  }
  std::string_view data(reinterpret_cast<const char*>(pps.data()), pps.size());
  if (!platform::WriteWholeFile(platform::NativePath(out.string()), data)) {
    *error = "cannot write " + out.string();
    return false;
  }
  return true;
}
