/*
 * Keeps a tree of menu items: each level owns its items, and a popup item owns the level below it.
 * Loading a template recurses with one shared read index and pads the labels at the end of each
 * level. Most edits by command find the level that holds it through FindCommand and then act by
 * position there, while ModifyItem walks the whole tree. A child level copies the text measure and
 * icon source when it is made, so both must be set before loading to reach the popups.
 */
#include "client/qt/owner_draw_menu.h"

#include <QFontMetrics>

#include <algorithm>

#include "client/qt/gui_fonts.h"
#include "platform/qt/qt_text.h"

namespace {

// A toolbar bitmap is a strip of icons; the mask colour becomes transparent.
std::unique_ptr<ImageList> IconsFromStrip(const QImage& strip, ColorRef maskColor) {
  auto list = std::make_unique<ImageList>(QSize(OwnerDrawMenu::kIconWidth, OwnerDrawMenu::kIconHeight));
  if (strip.isNull()) return list;
  const QImage masked = MaskedImage(strip, maskColor);
  // Only whole icons are cut: a strip 40 wide gives two, at 0 and 16, and its last 8 columns are
  // dropped. Add stretches a piece lower than 15 pixels to the full height.
  for (int x = 0; x + OwnerDrawMenu::kIconWidth <= masked.width(); x += OwnerDrawMenu::kIconWidth)
    list->Add(masked.copy(x, 0, OwnerDrawMenu::kIconWidth, std::min(masked.height(), OwnerDrawMenu::kIconHeight)));
  return list;
}

}  // namespace

OwnerDrawMenu::~OwnerDrawMenu() = default;

std::unique_ptr<OwnerDrawMenu> OwnerDrawMenu::MakeChild() const {
  auto child = std::make_unique<OwnerDrawMenu>();
  child->measure_ = measure_;
  child->iconSource_ = iconSource_;
  return child;
}

bool OwnerDrawMenu::LoadMenuById(int id) { return LoadMenuFromTemplate(FindMenuResource(id)); }

// The old items are gone even when loading fails, and a template that breaks off leaves an empty
// menu, not a partial one.
bool OwnerDrawMenu::LoadMenuFromTemplate(std::span<const MenuTemplateItem> items) {
  DestroyItems();
  if (items.empty()) return false;
  size_t next = 0;
  if (!LoadLevel(items, next)) {
    DestroyItems();
    return false;
  }
  // The top level is a plain menu bar: only the popups draw their items.
  for (auto& item : items_) item->flags = (item->flags & ~kMfOwnerDraw) | kMfByPosition;
  return true;
}

bool OwnerDrawMenu::LoadLevel(std::span<const MenuTemplateItem> items, size_t& next) {
  for (;;) {
    if (next >= items.size()) return false;
    const MenuTemplateItem& read = items[next++];
    const uint32_t flags = read.flags & ~kMfEnd;
    const QString text = platform::ToQString(read.text);
    if ((flags & kMfPopup) != 0) {
      std::unique_ptr<OwnerDrawMenu> popup = MakeChild();
      // The popup's items follow it in the template, and the recursion moves `next` past them. If
      // A is a popup with the end flag and B, its only item, has the flag too, B closes A's level
      // and then A closes this one.
      if (!popup->LoadLevel(items, next)) return false;
      AppendPopup(text, flags, std::move(popup));
    } else {
      AppendItem(text, flags, read.command);
    }
    if ((read.flags & kMfEnd) != 0) break;
  }
  AlignAccelerators();
  return true;
}

void OwnerDrawMenu::DestroyItems() {
  items_.clear();
  defaultItem_ = 0;
}

std::unique_ptr<OwnerDrawMenuItem> OwnerDrawMenu::MakeItem(const QString& text, uint32_t flags,
                                                           uint32_t command, int iconResource) const {
  auto item = std::make_unique<OwnerDrawMenuItem>();
  item->text = text;
  item->command = command;
  // Command 0 without the popup flag becomes a separator and loses its other flags except
  // by-position.
  item->flags = command == 0 && (flags & kMfPopup) == 0 ? kMfSeparator | kMfOwnerDraw | (flags & kMfByPosition)
                                                        : flags | kMfOwnerDraw;
  if (iconResource >= 0 && iconSource_ != nullptr) {
    item->iconResource = iconResource;
    std::unique_ptr<ImageList> icons = IconsFromStrip(iconSource_->ToolbarBitmap(iconResource), kBitmapBackground);
    if (icons->Count() > 0) {
      // A command without a button gives -1 here and so gets the first icon; an index past the
      // strip gets the last.
      item->iconIndex = std::clamp(iconSource_->ButtonImage(iconResource, command), 0, icons->Count() - 1);
      item->images = std::move(icons);
    }
  }
  return item;
}

void OwnerDrawMenu::AppendItem(const QString& text, uint32_t flags, uint32_t command, int iconResource) {
  items_.push_back(MakeItem(text, flags, command, iconResource));
}

void OwnerDrawMenu::AppendItem(const char* gbkText, uint32_t flags, uint32_t command, int iconResource) {
  AppendItem(platform::ToQString(gbkText), flags, command, iconResource);
}

void OwnerDrawMenu::AppendPopup(const QString& text, uint32_t flags, std::unique_ptr<OwnerDrawMenu> popup) {
  auto item = std::make_unique<OwnerDrawMenuItem>();
  item->text = text;
  item->flags = flags | kMfPopup | kMfOwnerDraw;
  item->popup = std::move(popup);
  items_.push_back(std::move(item));
}

bool OwnerDrawMenu::InsertAt(int position, std::unique_ptr<OwnerDrawMenuItem> item) {
  // Positions out of range append: with 3 items, both -1 and 7 become 3.
  const int at = position < 0 || position > ItemCount() ? ItemCount() : position;
  items_.insert(items_.begin() + at, std::move(item));
  return true;
}

bool OwnerDrawMenu::InsertItem(int where, uint32_t flags, uint32_t command, const QString& text, int iconResource) {
  if ((flags & kMfByPosition) == 0) {
    int position = -1;
    // `where` is a command here. The second call carries the by-position flag, so it skips this
    // branch and inserts directly in the level that was found.
    OwnerDrawMenu* holder = FindCommand(static_cast<uint32_t>(where), &position);
    if (holder == nullptr) return false;
    return holder->InsertItem(position, flags | kMfByPosition, command, text, iconResource);
  }
  return InsertAt(where, MakeItem(text, flags, command, iconResource));
}

bool OwnerDrawMenu::InsertItem(int where, uint32_t flags, uint32_t command, const char* gbkText, int iconResource) {
  return InsertItem(where, flags, command, platform::ToQString(gbkText), iconResource);
}

bool OwnerDrawMenu::ModifyItem(const QString* text, uint32_t command, const ImageList* images, int iconIndex) {
  bool found = false;
  // There is no early return: the same command may sit in several places, and each of them has to
  // change.
  for (auto& item : items_) {
    if (item->IsPopup()) found |= item->popup->ModifyItem(text, command, images, iconIndex);
    if (item->IsPopup() || item->IsSeparator() || item->command != command) continue;
    found = true;
    if (text != nullptr) item->text = *text;
    item->images.reset();
    item->iconIndex = -1;
    if (images != nullptr && images->At(iconIndex) != nullptr) {
      // The item gets a list of its own with one image, so its index becomes 0 whatever the index
      // was in the source list.
      item->images = std::make_unique<ImageList>(images->Size());
      item->iconIndex = item->images->Add(*images->At(iconIndex));
    }
    item->flags = (item->flags | kMfOwnerDraw) & ~kMfByPosition;
  }
  return found;
}

bool OwnerDrawMenu::RemoveItem(int where, uint32_t flags) {
  if ((flags & kMfByPosition) == 0) {
    int position = -1;
    OwnerDrawMenu* holder = FindCommand(static_cast<uint32_t>(where), &position);
    return holder != nullptr && holder->RemoveItem(position, kMfByPosition);
  }
  if (where < 0 || where >= ItemCount()) return false;
  items_.erase(items_.begin() + where);
  return true;
}

bool OwnerDrawMenu::SetItemText(int where, const QString& text, uint32_t flags) {
  if ((flags & kMfByPosition) == 0) {
    int position = -1;
    OwnerDrawMenu* holder = FindCommand(static_cast<uint32_t>(where), &position);
    return holder != nullptr && holder->SetItemText(position, text, kMfByPosition);
  }
  if (where < 0 || where >= ItemCount()) return false;
  items_[where]->text = text;
  return true;
}

bool OwnerDrawMenu::ChangeFlags(uint32_t command, uint32_t set, uint32_t clear) {
  int position = -1;
  OwnerDrawMenu* holder = FindCommand(command, &position);
  if (holder == nullptr) return false;
  uint32_t& flags = holder->items_[position]->flags;
  flags = (flags & ~clear) | set;
  return true;
}

bool OwnerDrawMenu::CheckItem(uint32_t command, bool checked) {
  return checked ? ChangeFlags(command, kMfChecked, 0) : ChangeFlags(command, 0, kMfChecked);
}

bool OwnerDrawMenu::EnableItem(uint32_t command, bool enabled) {
  // Either bit makes an item count as disabled, so enabling has to clear both, while setting one
  // is enough to disable.
  return enabled ? ChangeFlags(command, 0, kMfGrayed | kMfDisabled) : ChangeFlags(command, kMfGrayed, 0);
}

OwnerDrawMenu* OwnerDrawMenu::GetSubMenu(int position) {
  if (position < 0 || position >= ItemCount()) return nullptr;
  return items_[position]->popup.get();
}

OwnerDrawMenu* OwnerDrawMenu::FindCommand(uint32_t command, int* position) {
  // `position` is written only on a match, and it counts within the returned menu, not the one
  // first asked.
  for (int i = 0; i < ItemCount(); ++i) {
    OwnerDrawMenuItem& item = *items_[i];
    if (item.IsPopup()) {
      if (OwnerDrawMenu* below = item.popup->FindCommand(command, position)) return below;
    } else if (!item.IsSeparator() && item.command == command) {
      if (position != nullptr) *position = i;
      return this;
    }
  }
  return nullptr;
}

int OwnerDrawMenu::MeasureText(const QString& text) const {
  if (measure_) return measure_(text);
  return QFontMetrics(MenuFont()).horizontalAdvance(text);
}

void OwnerDrawMenu::AlignAccelerators() {
  int widest = 0;
  for (const auto& item : items_) {
    const QString label = item->text.section(QLatin1Char('\t'), 0, 0);
    // The space is part of the width to reach, so even the widest label gets one before its tab.
    // Labels without a tab count as well.
    widest = std::max(widest, MeasureText(label + QLatin1Char(' ')));
  }
  for (auto& item : items_) {
    const qsizetype tab = item->text.indexOf(QLatin1Char('\t'));
    if (tab < 0) continue;
    QString label = item->text.left(tab);
    // If a space adds 4, a label 30 wide with 41 to reach grows to 34, 38 and 42, so it gets three
    // spaces. Labels can therefore differ by less than one space.
    for (int width = MeasureText(label); width < widest;) {
      label += QLatin1Char(' ');
      const int wider = MeasureText(label);
      if (wider <= width) break;  // a font whose space has no width
      width = wider;
    }
    item->text = label + item->text.mid(tab);
  }
}
