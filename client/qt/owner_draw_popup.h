#pragma once
// One level of an OwnerDrawMenu shown as a Qt popup: an action per item, its
// popups as sub-menus, every item measured and drawn by menu_item_painter.

#include <QMenu>

#include "client/qt/menu_item_painter.h"

class OwnerDrawMenu;

class OwnerDrawPopup : public QMenu {
 public:
  // The menu must outlive the popup.
  explicit OwnerDrawPopup(OwnerDrawMenu& menu, QWidget* parent = nullptr, bool paletteDevice = false);

  MenuStyle Style() const { return style_; }
  // The item's look as it would be drawn now.
  MenuItemLook LookOf(int position) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  OwnerDrawMenu& menu_;
  MenuStyle style_;
};

// Shows the popup at `screenPoint` (its right edge there when `rightAligned`)
// and waits; the chosen command, 0 when dismissed.
uint32_t TrackPopupMenu(OwnerDrawMenu& menu, QPoint screenPoint, bool rightAligned, QWidget* owner);
