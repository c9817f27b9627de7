#pragma once
// The chat text's right-click menu: "复制" and "清空" on the menu picture,
// sending the box its copy and clear commands. The list and its buttons
// live in the box's world.

#include <cstdint>

#include "engine/ui/rich_text_box.h"

class ImageButton;
class PopupList;

class ChatPopupMenu : public RichTextPopupMenu {
 public:
  // Builds the menu for a box already registered in its world.
  explicit ChatPopupMenu(RichTextBox& box);

  int Width() const override;
  int Height() const override;
  void PopupAt(int x, int y, bool firstItemEnabled) override;
  bool IsShown() const;
  bool IsCopyEnabled() const;

 private:
  PopupList* list_ = nullptr;  // owned by the world
  ImageButton* copy_ = nullptr;
};
