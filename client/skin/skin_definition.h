#pragma once
// What a skin folder's skin.ini says about the look of the windows: the
// pictures of the frame, the caption and its buttons, the push buttons and the
// scroll bars with how they are sliced, the colours, and the bitmaps the panes
// ask for by name. Files are named relative to the skin.ini's folder.
//
//   [SKIN]       Name
//   [Colors]     Face Text Base Highlight HighlightText            ("r g b")
//   [Frame]      Border BorderMargins ("l t r b", 4 4 4 4)
//                Caption CaptionMargins ("l r", 8 8) CaptionHeight (24) CaptionText
//                CaptionButtons (rows: menu, minimise, maximise, restore, close)
//                CaptionButtonSize ("w h", 20 18)
//   [Button]     Image Margins ("l t r b", 3 3 3 3) Text
//   [ScrollBar]  Width (16) Track TrackMargins Thumb ThumbMargins
//                Arrows (rows: up, down, left, right)
//   [BitmapResource]  any name -> file; a name without a key is "<name>.bmp"
//
// Pictures with states hold them side by side: normal, hover, pressed,
// disabled. Margins are the unstretched edges of a picture.

#include <optional>
#include <string>
#include <string_view>

#include "client/text_helpers.h"
#include "platform/path.h"

struct SkinMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const SkinMargins&) const = default;
};

struct SkinImage {
  std::optional<platform::NativePath> file;  // none: the skin has no such picture
  SkinMargins margins;
  int columns = 1;
  int rows = 1;
};

enum class SkinState { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };
constexpr int kSkinStateCount = 4;

enum class CaptionButton { kMenu = 0, kMinimise = 1, kMaximise = 2, kRestore = 3, kClose = 4 };
constexpr int kCaptionButtonCount = 5;

// Sizes and margins are held between 0 and this many pixels: the windows add
// and subtract them, and a skin.ini may give any int.
constexpr int kMaxSkinMetric = 4096;

enum class ScrollArrow { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

struct SkinColors {
  std::optional<ColorRef> face;
  std::optional<ColorRef> text;
  std::optional<ColorRef> base;
  std::optional<ColorRef> highlight;
  std::optional<ColorRef> highlightText;
};

struct SkinDefinition {
  std::string iniPath;  // program path of the skin.ini
  std::string folder;   // its folder, with the trailing '\'
  std::string name;
  SkinColors colors;

  SkinImage border;
  SkinImage caption;
  int captionHeight = 24;
  std::optional<ColorRef> captionText;
  SkinImage captionButtons;
  int captionButtonWidth = 20;
  int captionButtonHeight = 18;

  SkinImage button;
  std::optional<ColorRef> buttonText;

  int scrollBarWidth = 16;
  SkinImage scrollTrack;
  SkinImage scrollThumb;
  SkinImage scrollArrows;

  // The file of a bitmap the panes ask for by name; none when it is missing.
  std::optional<platform::NativePath> BitmapResource(std::string_view name) const;
};

// Reads the skin.ini named by a program path; none when the file is missing.
std::optional<SkinDefinition> LoadSkinDefinition(std::string_view skinIniPath);

// The folder part of a program path, with its trailing '\' (empty without one).
std::string SkinFolderOf(std::string_view iniPath);
