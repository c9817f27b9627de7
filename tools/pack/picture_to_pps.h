#pragma once
// Converts a picture file of a common format (".png", ".bmp", ".gif", ...)
// into the engine's own ".pps" format through the engine's decoder and encoder.

#include <filesystem>
#include <string>

// Coding types 1, 3, 4, 5 or 6; false (with a reason) when the picture cannot
// be read, decoded or written.
bool ConvertPictureToPps(const std::filesystem::path& in, const std::filesystem::path& out, int codingType,
                         std::string* error);
