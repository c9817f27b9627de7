/*
 * Keeps the path of the current skin.ini and answers questions by reading that file on each call,
 * so a changed path takes effect at once. LoadSkin picks the path, lists the skin folders and
 * hands the path to the library. The list maps dense indexes to paths; BuildSkinMenu turns each
 * index into a command, and ShowSkinMenu returns the chosen command without applying it.
 * SetSkinPath also stores the choice in the game ini.
 */
#include "client/qt/skin_manager.h"

#include <QFile>
#include <QImage>
#include <QPixmap>

#include <algorithm>

#include "client/qt/owner_draw_menu.h"
#include "client/qt/owner_draw_popup.h"
#include "client/skin/skin_library.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/path.h"
#include "platform/text.h"

namespace {

constexpr char kSkinSection[] = "SKIN";
constexpr size_t kPathBuffer = 260;
constexpr size_t kTextBuffer = 258;
constexpr int kMapBuckets = 17;

}  // namespace

// A bucket number is (index / 16) % 17. For count 18 the result is 15 down to 0, then 17, 16; from
// index 272 on the numbers wrap round to bucket 0.
std::vector<int> SkinMapWalkOrder(int count) {
  std::vector<int> order;
  for (int bucket = 0; bucket < kMapBuckets; ++bucket)
    for (int index = count - 1; index >= 0; --index)
      if ((index >> 4) % kMapBuckets == bucket) order.push_back(index);
  return order;
}

SkinManager::SkinManager(SkinLibrary& library, std::string gameIniPath)
    : library_(library), gameIni_(std::move(gameIniPath)) {}

int SkinManager::LoadSkin() {
  const std::string saved = platform::GetPrivateProfileString(kSkinSection, "Path", "", kPathBuffer, gameIni_);
  const std::string first = platform::ProgramDir() + "skins\\skin1\\skin.ini";
  if (!saved.empty() && platform::FileExists(saved)) {
    // This path came from the game ini, so only the fallback below needs SetSkinPath to write it
    // there.
    current_ = saved;
  } else if (platform::FileExists(first)) {
    SetSkinPath(first);
  }
  EnumerateSkins();
  return current_.empty() ? 0 : library_.LoadSkin(current_, SkinLibrary::kApplyToAll);
}

void SkinManager::UnloadSkin() {
  if (current_.empty()) return;
  library_.RemoveSkin();
  // The choice in the game ini stays, so a later LoadSkin can find it again.
  current_.clear();
}

void SkinManager::EnumerateSkins() {
  const std::string folder = platform::ProgramDir() + "skins\\";
  for (const std::string& name : platform::ListSubfolders(folder)) {
    const std::string ini = folder + name + "\\skin.ini";
    // The map's size is the next free index, so a folder without a skin.ini leaves no gap; the
    // at() in BuildSkinMenu relies on that.
    if (platform::FileExists(ini)) skins_.emplace(static_cast<int>(skins_.size()), ini);
  }
}

void SkinManager::SetSkinPath(const std::string& path) {
  current_ = path;
  platform::WritePrivateProfileString(kSkinSection, "Path", path.c_str(), gameIni_);
}

bool SkinManager::IsCurrentSkin(std::string_view path) const { return platform::GbkEqualsNoCase(current_, path); }

int SkinManager::GetCurrentSkinIndex() const {
  for (const auto& [index, path] : skins_)
    if (IsCurrentSkin(path)) return index;
  return -1;
}

void SkinManager::BuildSkinMenu(OwnerDrawMenu& menu) const {
  if (!menu.LoadMenuById(kSkinMenuResource)) return;
  OwnerDrawMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  const int count = static_cast<int>(skins_.size());
  for (int index : SkinMapWalkOrder(count)) {
    const std::string& path = skins_.at(index);
    // Inserting at 0 reverses the walk order: 3 skins are walked 2, 1, 0 and appear as 0, 1, 2,
    // while 18 appear as 16, 17, then 0 to 15.
    popup->InsertItem(0, kMfByPosition | (IsCurrentSkin(path) ? kMfChecked : 0), kSkinFirstCommand + index,
                      GetSkinName(path).c_str());
  }
  if (count > 0) popup->InsertItem(count, kMfByPosition | kMfSeparator, 0, QString());
  // The insertions have pushed the resource's own item down: with 3 skins they fill 0 to 2, the
  // separator 3, and the item to remove is at 4. Without skins it is still at 0.
  popup->RemoveItem(count > 0 ? count + 1 : 0, kMfByPosition);
  popup->AppendItem("更多皮肤...", 0, kSkinMoreCommand);
}

uint32_t SkinManager::ShowSkinMenu(QPoint screenPoint, QWidget* owner) {
  OwnerDrawMenu menu;
  BuildSkinMenu(menu);
  OwnerDrawMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return 0;
  // `menu` has to live until this call returns, because `popup` comes from it.
  return TrackPopupMenu(*popup, screenPoint, true, owner);
}

std::string SkinManager::GetSkinFolder() const {
  // The second byte of a GBK character can equal '\', so a plain byte search could cut a name in
  // the middle of a character.
  const size_t slash = platform::GbkFindLast(current_, '\\');
  return slash == std::string::npos ? std::string() : current_.substr(0, slash + 1);
}

std::string SkinManager::ReadText(std::string_view section, std::string_view key) const {
  std::string text = platform::GetPrivateProfileString(section, key, "", kTextBuffer, current_);
  TrimSpaces(text);
  return text;
}

std::string SkinManager::GetJpgResourcePath(std::string_view key) const {
  // A missing key gives the folder alone.
  return GetSkinFolder() + ReadText("JPGResource", key);
}

std::string SkinManager::GetBitmapResourcePath(std::string_view key) const {
  return GetSkinFolder() + ReadText("BitmapResource", key);
}

std::string SkinManager::GetSkinName(const std::string& skinIniPath) const {
  return platform::GetPrivateProfileString(kSkinSection, "Name", "方案", 256, skinIniPath);
}

QIcon SkinManager::LoadSkinIcon(const std::string& skinIniPath) const {
  const size_t slash = platform::GbkFindLast(skinIniPath, '\\');
  const std::string icon = (slash == std::string::npos ? std::string() : skinIniPath.substr(0, slash + 1)) + "skin.ico";
  const QString file = QString::fromStdString(platform::ToNativePath(icon).str());
  if (!QFile::exists(file)) return {};
  const QImage image(file);
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

ColorRef SkinManager::ReadColor(std::string_view section, std::string_view key, ColorRef defaultColor) const {
  return ParseRgbText(ReadText(section, key), defaultColor);
}

int SkinManager::ReadInt(std::string_view section, std::string_view key, int defaultValue) const {
  return platform::GetPrivateProfileInt(section, key, defaultValue, current_);
}

int SkinManager::GetDlgBarBkLeftWidth() const { return ReadInt("BitmapResource", "DlgBarBKLeftWidth", 0); }
int SkinManager::GetAdvertLeft() const { return ReadInt("DLGBAR", "AdvertLeft", 3); }
int SkinManager::GetAdvertTop() const { return ReadInt("DLGBAR", "AdvertTop", 3); }
int SkinManager::GetButtonWidth() const { return ReadInt("DLGBAR", "BTNWidth", 0); }
int SkinManager::GetButtonHeight() const { return ReadInt("DLGBAR", "BTNHeight", 0); }
int SkinManager::GetSplitterVerWidth() const { return ReadInt("SPLITTER", "VerWidth", 8); }
int SkinManager::GetSplitterHorHeight() const { return ReadInt("SPLITTER", "HorHeight", 6); }

std::array<ColorRef, 4> SkinManager::GetFrameColors() const {
  // The defaults are COLORREFs with blue in the highest byte: 0xC8D0D4 is red 212, green 208, blue
  // 200.
  return {ReadColor("FRAMECOLOR", "LeftIn", 0), ReadColor("FRAMECOLOR", "LeftOut", 0x808080),
          ReadColor("FRAMECOLOR", "RightIn", 0xC8D0D4), ReadColor("FRAMECOLOR", "RightOut", 0xFFFFFF)};
}
