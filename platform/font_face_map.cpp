#include <iterator>

#include "platform/font.h"
#include "platform/text.h"

namespace platform {
namespace {

struct FaceEntry {
  const char* face;    // GBK
  const char* family;  // installed family
};

// The program's faces and their nearest installed relatives: Ming faces to
// UMing, Kai to UKai, the Hei and round faces to the WenQuanYi sans fonts.
constexpr FaceEntry kFaces[] = {
    {"宋体", "AR PL UMing CN"},     {"新宋体", "AR PL UMing CN"},      {"simsun", "AR PL UMing CN"},
    {"nsimsun", "AR PL UMing CN"},  {"仿宋", "AR PL UMing CN"},        {"仿宋_gb2312", "AR PL UMing CN"},
    {"楷体", "AR PL UKai CN"},      {"楷体_gb2312", "AR PL UKai CN"},  {"kaiti", "AR PL UKai CN"},
    {"黑体", "WenQuanYi Zen Hei"},  {"simhei", "WenQuanYi Zen Hei"},
    {"幼圆", "WenQuanYi Micro Hei"}, {"微软雅黑", "WenQuanYi Micro Hei"},
};

}  // namespace

std::string MapFaceName(std::string_view gbkFace) {
  for (const FaceEntry& entry : kFaces) {
    if (GbkEqualsNoCase(gbkFace, entry.face)) return entry.family;
  }
  return GbkToUtf8(gbkFace);
}

}  // namespace platform
