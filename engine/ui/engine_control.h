#pragma once
// The base of every on-screen control: an engine object with a control record,
// bound to the entity that shows it. Each setter changes the bound entity,
// pushes it to the screen and, where the change can move the control under
// or away from a resting cursor, asks the input router to look at the hover
// again. Without record or bound entity every operation does nothing.

#include <cstdint>
#include <memory>

#include "engine/core/data_block.h"
#include "engine/core/engine_object.h"
#include "platform/rect.h"

class Entity;

// Queued for the scene: the router sends the enter and leave events anew.
constexpr uint32_t SC_RECHECK_HOVER = 84;

class EngineControl : public EngineNode {
 public:
  // Binds with 0x90: the control owns the entity and dies with it.
  virtual void BindEntity(Entity* entity);
  virtual void MoveBy(int dx, int dy);
  // The centre.
  virtual void MoveTo(int x, int y);
  // The z-order.
  virtual void SetLayer(int z);
  virtual void SetSize(int width, int height);
  virtual void Scale(double fx, double fy);
  virtual void SetAlpha(double alpha);
  virtual void SetDrawFlags(uint32_t flags);
  virtual void SetClipRect(const platform::Rect& rect);
  virtual void RotateBy(double degrees);
  virtual void RotateTo(double degrees);
  virtual void RotateAround(int x, int y, double degrees);
  virtual void Show();
  virtual void Hide();
  // The owner hears 70 or 69 from its record.
  virtual void SetEnabled(int on);
  virtual void SetFocus();
  virtual void KillFocus();
  // The previous capture control id.
  virtual uint32_t SetCapture();
  virtual void ReleaseCapture();
  // 999999 on success, 0 without record or parent.
  virtual int AttachToParentId(uint32_t parentId);
  virtual int AttachToParent(EngineObject* parent);
  // Routes an input event to this control; command 0 stands for the event
  // itself. Events above 29 are ignored.
  virtual void SetRoute(int event, uint32_t command, std::unique_ptr<DataBlock> param);
  // Posts SC_RECHECK_HOVER when the bound entity's hover no longer matches
  // where the cursor rests.
  virtual void RecheckHover();

  // The bound entity's z-order, 0 without entity.
  int GetLayer() const;
  // The bound entity's visible flag, 0 without entity.
  int IsVisible() const;
  // Null without record or bound entity.
  Entity* GetBoundEntity() const;

 private:
  // Applies `change` to the bound entity, refreshes it and, when asked,
  // rechecks the hover.
  template <class Change>
  void Apply(Change change, bool recheck);
};

// Whether (x, y) lies strictly inside the entity's unrotated box, the point
// first turned back about the centre by the entity's angle.
bool EntityContainsPoint(const Entity& entity, int x, int y);
