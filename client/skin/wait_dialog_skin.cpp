/*
 * Reads a wait dialog's background bitmap and its two bar colours from a skin.ini. The result
 * starts with its defaults: an empty path returns them before any file is read, and a bitmap that
 * is named but does not exist leaves the background untouched.
 */
#include "client/skin/wait_dialog_skin.h"

#include "client/skin/skin_definition.h"
#include "platform/file.h"
#include "platform/ini_file.h"

namespace {

constexpr size_t kValueSize = 257;

}  // namespace

WaitDialogSkin LoadWaitDialogSkin(std::string_view skinIniPath) {
  WaitDialogSkin skin;
  if (skinIniPath.empty()) return skin;
  const platform::IniFile ini = platform::IniFile::Load(skinIniPath);
  const std::string bitmap = ini.GetString("BitmapResource", "CommDlgBK", "", kValueSize);
  if (!bitmap.empty()) {
    const std::string path = SkinFolderOf(skinIniPath) + bitmap;
    if (platform::FileExists(path)) skin.background = platform::ToNativePath(path);
  }
  // The current colour is passed along with the text.
  skin.barPeak = ParseRgbText(ini.GetString("CommColors", "WaitBarfg", "", kValueSize), skin.barPeak);
  skin.barBackground = ParseRgbText(ini.GetString("CommColors", "WaitBarbg", "", kValueSize), skin.barBackground);
  return skin;
}
