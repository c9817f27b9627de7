#include "tests/client/qt/asset_skins.h"

#include <algorithm>

std::string AssetSkinIni(const char* folder) {
  std::string path = std::string(HG_PROGRAM_DIR) + "skins/" + folder + "/skin.ini";
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}
