/*
 * Maps file extensions to type extensions through one constant table, which TypeExtensionFor scans
 * from the top and ResourceExtensionRows exposes as a view without copying.
 */
#include "engine/resource/resource_extensions.h"

namespace {

// ResourceManager hashes both strings exactly as spelled here, so a changed spelling changes the
// type or format id that records carry.
constexpr ResourceExtensionRow kRows[] = {
    {".pps", ".imge"},   {".png", ".imge"},   {".jpg", ".imge"},   {".gif", ".imge"},  {".bmp", ".imge"},
    {".mng", ".imge"},   {".ico", ".imge"},   {".tga", ".imge"},   {".tif", ".imge"},  {".pcx", ".imge"},
    {".wbmp", ".imge"},  {".wmf", ".imge"},   {".mp3", ".sound"},  {".wav", ".sound"}, {".ogg", ".sound"},
    {".mid", ".sound"},  {".txt", ".text"},   {".doc", ".text"},   {".ini", ".ini"},   {".zqi", ".ini"},
    {".avi", ".vedio"},  {".rm", ".vedio"},   {".rmvb", ".vedio"}, {".mpeg", ".vedio"}, {".zqs", ".script"},
    {".lua", ".script"}, {".swf", ".flash"},  {".flv", ".flash"},  {".htm", ".http"},  {".asp", ".http"},
    {".html", ".http"},  {".aspx", ".http"},  {".jsp", ".http"},   {".php", ".http"},  {".cgi", ".http"},
};

}  // namespace

std::span<const ResourceExtensionRow> ResourceExtensionRows() { return kRows; }

std::string_view TypeExtensionFor(std::string_view extension) {
  // The comparison is exact and includes the dot: ".png" gives ".imge", while "png" and ".PNG"
  // give an empty view.
  for (const ResourceExtensionRow& row : kRows) {
    if (extension == row.extension) return row.type;
  }
  return {};
}
