#pragma once
// A list control keeps other controls as its ordered items; the popup list
// stacks them on a background canvas, pops up and closes with the next click
// that reaches the input router's own click route.
//
// Items tell the list about a pick or a step through a routed input event
// (the route's own data left empty): the routed state names the item as its
// hovered control.

#include <cstdint>
#include <vector>

#include "engine/core/control_record.h"
#include "engine/ui/engine_control.h"

constexpr uint32_t MSG_LIST_PICK = 33;
constexpr uint32_t MSG_LIST_NEXT = 34;
// Sent by the router's click route while the list is shown.
constexpr uint32_t MSG_LIST_CLOSE = 200001;

// The item routes that a pick and a step fire.
constexpr int kListPickRoute = 27;
constexpr int kListNextRoute = 28;

class ListControl : public EngineControl {
 public:
  int OnMessage(EngineMessage* msg) override;
  // Makes the control a child of the list, its entity two z-orders above the list's.
  virtual void AttachItem(EngineControl* item);
  // Called whenever the items or the choice change.
  virtual void OnItemsChanged() {}

  int GetItemCount() const { return static_cast<int>(items_.size()); }
  uint32_t GetItem(int index) const { return items_[static_cast<size_t>(index)]; }
  int GetCurrentItem() const { return current_; }

 protected:
  // The index of the item that sent the message, -1 when none did.
  int SenderIndex(const EngineMessage& msg) const;
  // Enables the item and fires its route; `disableAfter` disables it again.
  void FireItemRoute(uint32_t itemId, int event, bool disableAfter);

  std::vector<uint32_t> items_;
  int current_ = 0;
};

class PopupList : public ListControl {
 public:
  // A list that dies while shown gives the router its click route back.
  void ReleaseData() override;
  int OnMessage(EngineMessage* msg) override;
  // The 1 x 1 background canvas, off-screen, bound as the list's entity.
  virtual void Create(int parameter, int spacing);
  // The item count, -1 when the control or its entity does not exist.
  virtual int AddItem(uint32_t controlId);
  // Removes every entry of the control; the item count, -1 for an unknown control.
  virtual int RemoveItem(uint32_t controlId);
  virtual void Popup();
  virtual void Close();
  // The one-pixel black border.
  virtual void PaintBackground();

  bool IsShown() const { return shown_; }
  int GetParameter() const { return parameter_; }

 private:
  void Layout();
  void RestoreRouterClick();

  EventRoute savedClick_;
  int itemWidth_ = 1;
  int spacing_ = 0;
  int parameter_ = 0;
  bool shown_ = false;
};
