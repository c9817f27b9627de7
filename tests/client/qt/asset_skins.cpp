/*
 * Builds the path of a shipped skin's ini below HG_PROGRAM_DIR.
 */
#include "tests/client/qt/asset_skins.h"

#include "tests/client/skin/qt/test_skin.h"

std::string AssetSkinIni(const char* folder) {
  return skin_test::ProgramPathOf(std::string(HG_PROGRAM_DIR) + "/skins/" + folder + "/skin.ini");
}
