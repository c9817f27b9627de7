/*
 * Turns a skin.ini into a SkinDefinition. Loading gives up only when the ini itself is missing; an
 * absent key leaves a default or an empty optional, and a picture whose file does not exist is
 * left without a file. Sizes and margins pass through Metric on the way in, so the layout code can
 * add and subtract them freely. The definition keeps the path and not the parsed ini, so
 * BitmapResource loads the ini again at each call.
 */
#include "client/skin/skin_definition.h"

#include <algorithm>
#include <vector>

#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/text.h"

namespace {

constexpr size_t kValueSize = 260;

// Out of range values are pulled in, not refused: -5 becomes 0 and 9999 becomes 4096.
int Metric(int value) { return std::clamp(value, 0, kMaxSkinMetric); }

// Up to `count` blank-separated decimal numbers, each a metric; nothing unless all are there.
std::optional<std::vector<int>> ReadNumbers(const platform::IniFile& ini, const char* section,
                                            const char* key, size_t count) {
  const std::optional<std::string> value = ini.Find(section, key);
  if (!value) return std::nullopt;
  std::vector<int> numbers;
  size_t i = 0;
  while (numbers.size() < count) {
    while (i < value->size() && (*value)[i] == ' ') ++i;
    // The text ran out early: "4 4 4" where four are wanted gives nothing, so the caller keeps its
    // whole set of defaults instead of mixing. Numbers beyond the wanted count are ignored.
    if (i >= value->size()) return std::nullopt;
    const size_t start = i;
    while (i < value->size() && (*value)[i] != ' ') ++i;
    numbers.push_back(Metric(platform::ParseInt(std::string_view(*value).substr(start, i - start))));
  }
  return numbers;
}

std::optional<ColorRef> ReadColor(const platform::IniFile& ini, const char* section, const char* key) {
  const std::string text = ini.GetString(section, key, "", kValueSize);
  // No colour is kept apart from black, so that users such as the caption can stay with the
  // palette when the skin names none.
  if (text.empty()) return std::nullopt;
  return ParseRgbText(text, 0);
}

// The folder already ends in a backslash or is empty, so the name is simply appended. An empty
// name is refused first, as the path would otherwise be the folder itself.
std::optional<platform::NativePath> FileInFolder(const std::string& folder, std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::string path = folder;
  path.append(name);
  if (!platform::FileExists(path)) return std::nullopt;
  return platform::ToNativePath(path);
}

SkinImage ReadImage(const platform::IniFile& ini, const std::string& folder, const char* section,
                    const char* fileKey, const char* marginsKey, SkinMargins defaults, int columns,
                    int rows) {
  SkinImage image;
  image.file = FileInFolder(folder, ini.GetString(section, fileKey, "", kValueSize));
  image.margins = defaults;
  // A null key marks a picture whose margins are not read here; it keeps the defaults passed in.
  if (marginsKey) {
    if (auto m = ReadNumbers(ini, section, marginsKey, 4)) {
      image.margins = {(*m)[0], (*m)[1], (*m)[2], (*m)[3]};
    }
  }
  image.columns = columns;
  image.rows = rows;
  return image;
}

}  // namespace

std::string SkinFolderOf(std::string_view iniPath) {
  // In GBK text the second byte of a character can equal a backslash, so a plain byte search could
  // cut a character in half. "skins\blue\skin.ini" gives "skins\blue\".
  const size_t slash = platform::GbkFindLast(iniPath, '\\');
  if (slash == std::string_view::npos) return {};
  return std::string(iniPath.substr(0, slash + 1));
}

std::optional<platform::NativePath> SkinDefinition::BitmapResource(std::string_view name) const {
  if (name.empty()) return std::nullopt;
  const platform::IniFile ini = platform::IniFile::Load(iniPath);
  std::string file = ini.GetString("BitmapResource", name, "", kValueSize);
  // An empty value counts as no key. Either way the resulting file must exist in the skin's
  // folder, or there is no result.
  if (file.empty()) {
    file.assign(name);
    file += ".bmp";
  }
  return FileInFolder(folder, file);
}

std::optional<SkinDefinition> LoadSkinDefinition(std::string_view skinIniPath) {
  if (!platform::FileExists(skinIniPath)) return std::nullopt;
  const platform::IniFile ini = platform::IniFile::Load(skinIniPath);
  SkinDefinition skin;
  skin.iniPath.assign(skinIniPath);
  skin.folder = SkinFolderOf(skinIniPath);
  skin.name = ini.GetString("SKIN", "Name", "", kValueSize);

  skin.colors.face = ReadColor(ini, "Colors", "Face");
  skin.colors.text = ReadColor(ini, "Colors", "Text");
  skin.colors.base = ReadColor(ini, "Colors", "Base");
  skin.colors.highlight = ReadColor(ini, "Colors", "Highlight");
  skin.colors.highlightText = ReadColor(ini, "Colors", "HighlightText");

  skin.border = ReadImage(ini, skin.folder, "Frame", "Border", "BorderMargins", {4, 4, 4, 4}, 1, 1);
  skin.caption = ReadImage(ini, skin.folder, "Frame", "Caption", nullptr, {8, 0, 8, 0}, 1, 1);
  if (auto m = ReadNumbers(ini, "Frame", "CaptionMargins", 2)) {
    // Only the sides are given: "12 20" keeps 12 pixels on the left and 20 on the right, and the
    // height stretches as one piece.
    skin.caption.margins = {(*m)[0], 0, (*m)[1], 0};
  }
  // The member's initial value serves as the default, so the number is written only in the struct.
  skin.captionHeight = Metric(ini.GetInt("Frame", "CaptionHeight", skin.captionHeight));
  skin.captionText = ReadColor(ini, "Frame", "CaptionText");
  // Four states across and five kinds down: a picture of 80 by 90 holds cells of 20 by 18. Without
  // margins a cell is stretched as a whole.
  skin.captionButtons = ReadImage(ini, skin.folder, "Frame", "CaptionButtons", nullptr, {}, kSkinStateCount,
                                  kCaptionButtonCount);
  if (auto size = ReadNumbers(ini, "Frame", "CaptionButtonSize", 2)) {
    skin.captionButtonWidth = (*size)[0];
    skin.captionButtonHeight = (*size)[1];
  }

  skin.button = ReadImage(ini, skin.folder, "Button", "Image", "Margins", {3, 3, 3, 3}, kSkinStateCount, 1);
  skin.buttonText = ReadColor(ini, "Button", "Text");

  skin.scrollBarWidth = Metric(ini.GetInt("ScrollBar", "Width", skin.scrollBarWidth));
  skin.scrollTrack = ReadImage(ini, skin.folder, "ScrollBar", "Track", "TrackMargins", {2, 2, 2, 2}, 1, 1);
  skin.scrollThumb =
      ReadImage(ini, skin.folder, "ScrollBar", "Thumb", "ThumbMargins", {3, 3, 3, 3}, kSkinStateCount, 1);
  // The four rows follow the values of ScrollArrow.
  skin.scrollArrows = ReadImage(ini, skin.folder, "ScrollBar", "Arrows", nullptr, {}, kSkinStateCount, 4);
  return skin;
}
