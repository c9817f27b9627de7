/*
 * Builds a two-button popup list in the box's own world and opens it at a given point. The
 * constructor does all the creation; if the box has no world or control record it leaves both
 * pointers null, which the other methods check. The buttons carry the box's control id, so their
 * commands go to the box and not through this class.
 */
#include "shell/chat/chat_popup_menu.h"

#include <memory>

#include "engine/core/control_record.h"
#include "engine/core/engine_core.h"
#include "engine/core/entity.h"
#include "engine/ui/button_image.h"
#include "engine/ui/popup_list.h"

ChatPopupMenu::ChatPopupMenu(RichTextBox& box) {
  EngineCore* world = box.GetCore();
  const ControlRecord* boxRecord = box.GetControl();
  if (world == nullptr || boxRecord == nullptr) return;
  list_ = world->RegisterObject(std::make_unique<PopupList>());
  list_->Create(0, 0);
  const struct {
    uint32_t command;
    const char* caption;
  } items[] = {{RTB_COPY, "复制"}, {RTB_CLEAR, "清空"}};
  for (const auto& item : items) {
    ImageButton* button = world->RegisterObject(std::make_unique<ImageButton>());
    button->Create("lq菜单按钮", item.command, nullptr, boxRecord->id);
    button->SetCaption(item.caption, 0, 0, 0);
    if (const ControlRecord* record = button->GetControl()) list_->AddItem(record->id);
    // Only the first button, the copy item, is remembered, since it alone is switched on and off.
    if (copy_ == nullptr) copy_ = button;
  }
}

int ChatPopupMenu::Width() const {
  const Entity* e = list_ != nullptr ? list_->GetBoundEntity() : nullptr;
  return e != nullptr ? e->GetWidth() : 0;
}

int ChatPopupMenu::Height() const {
  const Entity* e = list_ != nullptr ? list_->GetBoundEntity() : nullptr;
  return e != nullptr ? e->GetHeight() : 0;
}

void ChatPopupMenu::PopupAt(int x, int y, bool firstItemEnabled) {
  if (list_ == nullptr) return;
  // MoveTo takes the centre, so half the size is added to put the top left corner at the point: x
  // 200 and width 101 give 251.
  list_->MoveTo(x + (Width() + 1) / 2, y + (Height() + 1) / 2);
  if (copy_ != nullptr) copy_->SetEnabled(firstItemEnabled ? 1 : 0);
  list_->Popup();
}

bool ChatPopupMenu::IsShown() const { return list_ != nullptr && list_->IsShown(); }

bool ChatPopupMenu::IsCopyEnabled() const {
  const ControlRecord* record = copy_ != nullptr ? copy_->GetControl() : nullptr;
  return record != nullptr && record->IsEnabled();
}
