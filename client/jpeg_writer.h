#pragma once
// Pictures saved as JPEG files, for the chat's and the game's screenshots.

#include <cstdint>
#include <span>
#include <string_view>

// `pixels` holds width x height R, G, B bytes, rows from the bottom of the
// picture to the top. False when there are no pixels (or fewer than the size
// says), the file cannot be made (after a message box naming it) or writing
// fails.
bool SaveRgbAsJpeg(std::string_view path, std::span<const uint8_t> pixels, int width, int height,
                   int quality);
