#pragma once
// The installed skins, the current one and the one the user chose: loads
// and removes the skin through the skin library, shows the skin menu, keeps
// the choice in the game ini and answers the skin.ini questions of the
// frame and the panes. Paths are program paths (GBK, '\'). UI thread only.

#include <QIcon>
#include <QPoint>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "client/skin_service.h"
#include "client/text_helpers.h"

class OwnerDrawMenu;
class QWidget;
class SkinLibrary;

// Skin menu commands: 20001 + a skin's index picks it, 20000 the skin page.
constexpr uint32_t kSkinMoreCommand = 20000;
constexpr uint32_t kSkinFirstCommand = 20001;

// The order in which the skin map hands out its indexes 0 .. count-1: its
// 17 buckets of 16 consecutive indexes each in turn, the newest index of a
// bucket first.
std::vector<int> SkinMapWalkOrder(int count);

class SkinManager : public SkinService {
 public:
  SkinManager(SkinLibrary& library, std::string gameIniPath);

  // The saved skin when its file exists, else skins\skin1 (saved as the
  // choice); the skin folders; then the library's load. 0 without a skin.
  int LoadSkin() override;
  void UnloadSkin() override;
  // Each sub-folder of "skins\" with a skin.ini, under the next index.
  virtual void EnumerateSkins();
  // The current path, written to the game ini as the choice.
  virtual void SetSkinPath(const std::string& path);
  virtual bool HasSkin() const { return !current_.empty(); }
  virtual bool IsCurrentSkin(std::string_view path) const;
  virtual int GetCurrentSkinIndex() const;
  virtual std::string GetSkinPath() const { return current_; }
  // The skin the user picked, waiting to be applied.
  void SetChosenSkinPath(const std::string& path) { chosen_ = path; }
  const std::string& GetChosenSkinPath() const { return chosen_; }
  const std::map<int, std::string>& Skins() const { return skins_; }

  // Menu resource 131's popup with the skins (the current one checked), a
  // separator, and "更多皮肤..." in place of the resource's own item.
  void BuildSkinMenu(OwnerDrawMenu& menu) const;
  // Shown with its right edge at the point; the command, 0 when dismissed.
  virtual uint32_t ShowSkinMenu(QPoint screenPoint, QWidget* owner);

  // The current skin's folder with its trailing '\'.
  virtual std::string GetSkinFolder() const;
  virtual std::string GetJpgResourcePath(std::string_view key) const;
  virtual std::string GetBitmapResourcePath(std::string_view key) const;
  // "SKIN"/"Name" of that skin.ini, "方案" without one.
  virtual std::string GetSkinName(const std::string& skinIniPath) const;
  // "skin.ico" beside that skin.ini; a null icon when it is missing.
  virtual QIcon LoadSkinIcon(const std::string& skinIniPath) const;
  // "r g b" of the current skin.ini, the default for an empty value.
  virtual ColorRef ReadColor(std::string_view section, std::string_view key, ColorRef defaultColor) const;
  virtual int GetDlgBarBkLeftWidth() const;
  virtual int GetAdvertLeft() const;
  virtual int GetAdvertTop() const;
  virtual int GetButtonWidth() const;
  virtual int GetButtonHeight() const;
  virtual int GetSplitterVerWidth() const;
  virtual int GetSplitterHorHeight() const;
  // LeftIn, LeftOut, RightIn, RightOut.
  virtual std::array<ColorRef, 4> GetFrameColors() const;

 protected:
  int ReadInt(std::string_view section, std::string_view key, int defaultValue) const;
  const std::string& GameIniPath() const { return gameIni_; }

 private:
  std::string ReadText(std::string_view section, std::string_view key) const;

  SkinLibrary& library_;
  const std::string gameIni_;
  std::string current_;
  std::string chosen_;
  std::map<int, std::string> skins_;
};
