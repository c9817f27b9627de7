#pragma once
// A menu whose popup items are drawn by the program: icons, check marks and
// bullets, a bold default item, aligned accelerator texts. It holds the
// items itself (texts, flags, commands, icons, popups); OwnerDrawPopup shows
// a level of it and menu_item_painter draws each item.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "client/menu_resources.h"
#include "client/qt/image_list.h"

class OwnerDrawMenu;

// Where icons given by resource come from: a toolbar bitmap (a strip of
// icons side by side) and the image its button for a command shows.
class MenuIconSource {
 public:
  virtual ~MenuIconSource() = default;
  virtual QImage ToolbarBitmap(int resource) = 0;
  // -1 when the command has no button on that toolbar.
  virtual int ButtonImage(int resource, uint32_t command) = 0;
};

struct OwnerDrawMenuItem {
  QString text;
  int iconIndex = -1;
  int iconResource = -1;
  // The flags as last given, with the check and grey states.
  uint32_t flags = 0;
  uint32_t command = 0;
  std::unique_ptr<ImageList> images;
  std::unique_ptr<OwnerDrawMenu> popup;

  bool IsSeparator() const { return (flags & kMfSeparator) != 0; }
  bool IsPopup() const { return popup != nullptr; }
  bool IsOwnerDrawn() const { return (flags & kMfOwnerDraw) != 0; }
  bool IsChecked() const { return (flags & kMfChecked) != 0; }
  bool IsDisabled() const { return (flags & (kMfGrayed | kMfDisabled)) != 0; }
  // The icon to draw, or null.
  const QImage* Icon() const { return images ? images->At(iconIndex) : nullptr; }
};

// Measures a text in the menu font.
using MenuTextMeasure = std::function<int(const QString&)>;

class OwnerDrawMenu {
 public:
  static constexpr int kIconWidth = 16;
  static constexpr int kIconHeight = 15;
  static constexpr uint32_t kBitmapBackground = 0xC0C0C0;
  static constexpr uint32_t kDisabledTextColor = 0x808080;

  OwnerDrawMenu() = default;
  virtual ~OwnerDrawMenu();
  OwnerDrawMenu(const OwnerDrawMenu&) = delete;
  OwnerDrawMenu& operator=(const OwnerDrawMenu&) = delete;

  // Builds the menu from a template's items; false for an empty one. Only the
  // popups' items are drawn by the program: the top level is plain text.
  virtual bool LoadMenuFromTemplate(std::span<const MenuTemplateItem> items);
  // The program's menu resource `id`; false when there is none.
  virtual bool LoadMenuById(int id);
  virtual void DestroyItems();

  // Text in GBK or Qt form. Command 0 makes a separator.
  void AppendItem(const QString& text, uint32_t flags, uint32_t command, int iconResource = -1);
  void AppendItem(const char* gbkText, uint32_t flags, uint32_t command, int iconResource = -1);
  void AppendPopup(const QString& text, uint32_t flags, std::unique_ptr<OwnerDrawMenu> popup);
  // Before the command's item in whichever menu holds it, or with
  // kMfByPosition before `where` (-1: at the end). False when no menu holds
  // the command.
  bool InsertItem(int where, uint32_t flags, uint32_t command, const QString& text, int iconResource = -1);
  bool InsertItem(int where, uint32_t flags, uint32_t command, const char* gbkText, int iconResource = -1);
  // Every item of the command here and below gets the text (when not null)
  // and a copy of `images`' image `iconIndex` as its icon (no icon without a
  // list). False, and nothing added, when no item has the command.
  bool ModifyItem(const QString* text, uint32_t command, const ImageList* images, int iconIndex);
  // By command (in whichever menu holds it) or with kMfByPosition.
  bool RemoveItem(int where, uint32_t flags);
  bool SetItemText(int where, const QString& text, uint32_t flags);
  bool CheckItem(uint32_t command, bool checked);
  bool EnableItem(uint32_t command, bool enabled);
  OwnerDrawMenu* GetSubMenu(int position);
  void SetDefaultItem(uint32_t command) { defaultItem_ = command; }
  uint32_t DefaultItem() const { return defaultItem_; }
  // The menu holding the command, this one or a popup below it (depth first,
  // in item order), and the command's position there; null when none.
  OwnerDrawMenu* FindCommand(uint32_t command, int* position);
  // Pads each label before a tab with spaces to the widest "label " of the
  // menu, so that the accelerators after the tabs line up.
  void AlignAccelerators();

  int ItemCount() const { return static_cast<int>(items_.size()); }
  const OwnerDrawMenuItem& Item(int position) const { return *items_.at(position); }

  // Tests measure with a font of their own; the menu font otherwise.
  void SetTextMeasure(MenuTextMeasure measure) { measure_ = std::move(measure); }
  void SetIconSource(MenuIconSource* source) { iconSource_ = source; }

 private:
  std::unique_ptr<OwnerDrawMenuItem> MakeItem(const QString& text, uint32_t flags, uint32_t command,
                                              int iconResource) const;
  bool ChangeFlags(uint32_t command, uint32_t set, uint32_t clear);
  bool InsertAt(int position, std::unique_ptr<OwnerDrawMenuItem> item);
  // Reads one level from `items` starting at `next`; false when the template
  // ends before the level does.
  bool LoadLevel(std::span<const MenuTemplateItem> items, size_t& next);
  int MeasureText(const QString& text) const;
  std::unique_ptr<OwnerDrawMenu> MakeChild() const;

  std::vector<std::unique_ptr<OwnerDrawMenuItem>> items_;
  uint32_t defaultItem_ = 0;
  MenuTextMeasure measure_;
  MenuIconSource* iconSource_ = nullptr;
};
