#include "client/jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "engine/base/app_hooks.h"
#include "platform/path.h"
#include "platform/text.h"

namespace {

// The library's standard handler ends the process on an error (a full disk,
// say); this one returns to the writer, which gives up on the file.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf escape;
};

[[noreturn]] void EscapeOnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->escape, 1);
}

// Kept free of objects with destructors: the error path jumps back into it.
bool Compress(FILE* file, const std::vector<JSAMPROW>& rows, int width, int height, int quality) {
  jpeg_compress_struct info{};
  JpegErrors errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = EscapeOnError;
  if (setjmp(errors.escape)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  jpeg_write_scanlines(&info, const_cast<JSAMPARRAY>(rows.data()), static_cast<JDIMENSION>(height));
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

bool SaveRgbAsJpeg(std::string_view path, std::span<const uint8_t> pixels, int width, int height,
                   int quality) {
  if (pixels.empty() || width <= 0 || height <= 0 ||
      pixels.size() / 3 / static_cast<size_t>(width) < static_cast<size_t>(height)) {
    return false;
  }
  FILE* file = std::fopen(platform::ToNativePath(path).c_str(), "wb");
  if (!file) {
    ShowEngineMessageBox(platform::Format("JpegFile :\nCan't open %s\n", std::string(path).c_str()),
                         "", MessageBoxIcon::kNone);
    return false;
  }
  // The last input row is the picture's top, the JPEG's first.
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  std::vector<JSAMPROW> rows(static_cast<size_t>(height));
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i] = const_cast<JSAMPROW>(pixels.data() + (rows.size() - 1 - i) * rowBytes);
  }
  const bool written = Compress(file, rows, width, height, quality);
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}
