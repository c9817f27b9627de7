/*
 * Keeps controls as an ordered list of ids and stacks them on a background canvas. A pick or step
 * message is traced back to its item through the routed input state; the list then updates the
 * current index, calls OnItemsChanged and fires the item's own route. Popup borrows the click
 * route of the scene record so that the next click there sends MSG_LIST_CLOSE, and Close or
 * ReleaseData puts the saved route back. Create comes before AddItem, since Layout needs the
 * background.
 */
#include "engine/ui/popup_list.h"

#include <algorithm>

#include "engine/core/engine_core.h"
#include "engine/core/entity.h"
#include "engine/core/input_event.h"
#include "engine/core/input_event_block.h"
#include "engine/render/canvas_entity.h"

namespace {

constexpr int kParked = -100000;
constexpr uint32_t kBackgroundFill = 0xD8E9EC;
constexpr uint32_t kBorderColour = 0x000000;
// Items follow the background but keep their own size.
constexpr uint32_t kItemBinding = kBindDestroy | kBindVisible | kBindAlpha | kBindRefresh | kBindZ | kBindPosition;

}  // namespace

// ---- ListControl ----

void ListControl::AttachItem(EngineControl* item) {
  if (core == nullptr || control == nullptr || item == nullptr) return;
  core->AddChildControl(control, item->GetControl());
  item->SetLayer(GetLayer() + 2);
}

// Relies on the message carrying InputEventData; any other data gives -1. An id listed twice
// yields its first position.
int ListControl::SenderIndex(const EngineMessage& msg) const {
  const auto* state = dynamic_cast<const InputEventData*>(msg.data.Get());
  if (state == nullptr || state->block.hoveredControl == 0) return -1;
  auto it = std::find(items_.begin(), items_.end(), state->block.hoveredControl);
  return it != items_.end() ? static_cast<int>(it - items_.begin()) : -1;
}

// The caller must have checked core. The item is enabled first, as an earlier pick leaves it
// disabled.
void ListControl::FireItemRoute(uint32_t itemId, int event, bool disableAfter) {
  ControlRecord* record = core->GetControl(itemId);
  if (record == nullptr) return;
  record->SetEnabled(1);
  if (SceneRouteSink* router = GetSceneRouteSink()) router->FireSceneRoute(record->GetRoute(event));
  // The route's handler may have deleted the item.
  if (disableAfter && (record = core->GetControl(itemId)) != nullptr) record->SetEnabled(0);
}

int ListControl::OnMessage(EngineMessage* msg) {
  if (msg == nullptr || core == nullptr) return 0;
  if (msg->code != MSG_LIST_PICK && msg->code != MSG_LIST_NEXT) return 0;
  const int index = SenderIndex(*msg);
  if (index < 0) return 0;
  // Copied out because OnItemsChanged and the route handler run arbitrary code that may change
  // items_.
  const uint32_t sender = items_[static_cast<size_t>(index)];
  if (msg->code == MSG_LIST_PICK) {
    current_ = index;
    OnItemsChanged();
    FireItemRoute(sender, kListPickRoute, true);
  } else {
    // Steps from the current item, whichever item sent the message, and wraps: with three items, 2
    // is followed by 0. A valid sender index means the list is not empty, so the modulus is not 0.
    current_ = (current_ + 1) % GetItemCount();
    OnItemsChanged();
    FireItemRoute(sender, kListNextRoute, false);
  }
  return 1;
}

// ---- PopupList ----

int PopupList::OnMessage(EngineMessage* msg) {
  if (msg != nullptr && msg->code == MSG_LIST_CLOSE) {
    Close();
    return 1;
  }
  return ListControl::OnMessage(msg);
}

void PopupList::Create(int parameter, int spacing) {
  if (Entity* background = CreateCanvasEntity(4, kParked, kParked, 1, 1, kBackgroundFill)) BindEntity(background);
  itemWidth_ = 1;
  parameter_ = parameter;
  spacing_ = spacing;
}

int PopupList::AddItem(uint32_t controlId) {
  auto* item = dynamic_cast<EngineControl*>(GetObjectById(controlId));
  Entity* entity = item != nullptr ? item->GetBoundEntity() : nullptr;
  if (entity == nullptr || control == nullptr) return -1;
  // The first item decides the width of the whole list; later ones do not widen it.
  if (items_.empty()) itemWidth_ = entity->GetWidth();
  if (core->AddChildControlById(control->id, controlId) != 0) {
    AttachItem(item);
    items_.push_back(controlId);
  }
  if (Entity* background = GetBoundEntity()) core->AttachChildEntity(background, entity, kItemBinding);
  Layout();
  OnItemsChanged();
  return GetItemCount();
}

int PopupList::RemoveItem(uint32_t controlId) {
  ControlRecord* record = core != nullptr ? core->GetControl(controlId) : nullptr;
  if (record == nullptr) return -1;
  std::erase(items_, controlId);
  if (Entity* background = GetBoundEntity()) background->RemoveChild(record->entityId);
  Layout();
  OnItemsChanged();
  return GetItemCount();
}

// Sizes the background to the items, then stacks them from the top. Both loops skip items without
// record or entity, so the height and the positions agree: three items of 20 with a spacing of 4
// give 4 + 3 * 24 = 76.
void PopupList::Layout() {
  Entity* background = GetBoundEntity();
  if (background == nullptr) return;
  int height = spacing_;
  for (uint32_t id : items_) {
    ControlRecord* record = core->GetControl(id);
    if (record != nullptr && record->entity != nullptr) height += record->entity->GetHeight() + spacing_;
  }
  const int width = itemWidth_ + 2 * spacing_;
  CanvasEntity::Resize(*background, width, height);
  background->SetSize(width, height);
  CanvasEntity::Clear(*background);
  // Read after the resize, which can shift the top edge.
  int y = background->GetTop();
  for (uint32_t id : items_) {
    ControlRecord* record = core->GetControl(id);
    if (record == nullptr || record->entity == nullptr) continue;
    Entity* entity = record->entity;
    y += spacing_;
    // MoveTo takes the centre, so half the height is added, rounded up: 11 for a height of 21.
    entity->MoveTo(background->GetX(), y + (entity->GetHeight() + 1) / 2);
    entity->Refresh();
    y += entity->GetHeight();
  }
  // Comes after the clear above, which would wipe the border.
  PaintBackground();
  background->Refresh();
}

void PopupList::PaintBackground() {
  if (Entity* background = GetBoundEntity()) CanvasEntity::DrawBorder(*background, kBorderColour);
}

void PopupList::Popup() {
  // A second Popup while shown would save the list's own close route as the one to restore.
  if (shown_ || control == nullptr) return;
  SceneRouteSink* router = GetSceneRouteSink();
  ControlRecord* record = router != nullptr ? router->GetSceneRecord() : nullptr;
  if (record == nullptr) return;
  savedClick_ = EventRoute{};
  // Moved out before SetRoute below replaces the entry; without a route table an empty route is
  // kept.
  if (record->routes) savedClick_ = std::move((*record->routes)[kEvClick]);
  record->SetRoute(kEvClick, MSG_LIST_CLOSE, control->id, nullptr);
  Show();
  shown_ = true;
}

// Hands the route's data back by move, so the saved copy is reset and can be restored only once.
// Without a scene record it is simply dropped.
void PopupList::RestoreRouterClick() {
  SceneRouteSink* router = GetSceneRouteSink();
  if (ControlRecord* record = router != nullptr ? router->GetSceneRecord() : nullptr) {
    record->SetRoute(kEvClick, savedClick_.command, savedClick_.target, std::move(savedClick_.data));
  }
  savedClick_ = EventRoute{};
}

void PopupList::Close() {
  if (!shown_) return;
  RestoreRouterClick();
  Hide();
  shown_ = false;
}

void PopupList::ReleaseData() {
  // Done before the base class releases its data; otherwise the scene's click route would go on
  // naming this list as its target.
  if (shown_) RestoreRouterClick();
  shown_ = false;
  ListControl::ReleaseData();
}
