#pragma once
// The engine's display object: centre, size, angle, z-order, visibility, alpha
// and clip rectangle, a sprite in one of the screen's layers, an optional
// kind-specific draw record, an optional bound control, and the child bindings
// through which changes propagate. Entities live in their world's entity map,
// which keeps their addresses stable; changes reach the screen only through
// Refresh.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/entity_draw_record.h"
#include "engine/core/entity_transform.h"
#include "engine/core/sprite_screen.h"
#include "platform/rect.h"

enum EntityType : int {
  kEntityPlain = 0,
  kEntityAnim = 1,
  kEntityTrack = 16,
  kEntityLine = 256,
  kEntityRectSet = 512,
  kEntityCopy = 1024,
  kEntityCanvas = 4096,
  kEntityParticle = 0x10000,
};

bool IsEntityType(int typeCode);

// Propagation flags of a child binding.
enum BindingFlags : uint32_t {
  kBindDestroy = 0x1,
  kBindAngle = 0x2,
  kBindVisible = 0x4,
  kBindAlpha = 0x8,
  kBindMouse = 0x10,
  kBindRefresh = 0x20,
  kBindSize = 0x40,
  kBindCheckAlive = 0x100,
  kBindHideRemember = 0x1000,
  kBindWasVisible = 0x2000,
  kBindClip = 0x4000,
  kBindZ = 0x8000,
  kBindPosition = 0x10000,
};

class Entity;

struct EntityBinding {
  uint32_t childId = 0;
  uint32_t childKey = 0;
  uint32_t flags = 0;
  Entity* child = nullptr;
};

// int(sqrt(a*a + b*b) + 0.5) with a = (width + 1) / 2, b = (height + 1) / 2;
// 0 unless both sides are positive.
int EntityRadius(int width, int height);

class Entity {
 public:
  Entity() = default;
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  // Life.
  void Init(int typeCode);
  void SetId(uint32_t id) { id_ = id; }
  void SetInitialState(const char* name, int x, int y, int width, int height, double angle, int z,
                       int visible, double alpha);
  uint32_t AttachToScreen(SpriteScreen* screen, int layer);
  void DetachFromScreen();
  bool IsOnScreen() const { return spriteKey_ != 0; }
  // Releases the entity's own parts; the world has dealt with children and control.
  void Destroy();

  // Position and shape.
  void MoveBy(int dx, int dy);
  void MoveTo(int x, int y) { MoveBy(x - transform_.centreX, y - transform_.centreY); }
  void RotateBy(double degrees);
  void SetAngle(double degrees);
  void RotateAround(int px, int py, double degrees);
  void SetLayer(int z);
  void ChangeLayerBy(int dz);
  void BringToFront(int visibleOnly);
  void ResizeBy(int dw, int dh);
  void SetSize(int width, int height);
  void Scale(double fx, double fy);
  void SetClipRect(const platform::Rect& rect);
  void SetDrawFlags(uint32_t flags);
  void Show();
  void Hide();
  void SetAlpha(double alpha);
  void SetMouseSensitive(int on);

  // Reading.
  uint32_t GetId() const { return id_; }
  int GetX() const { return transform_.centreX; }
  int GetY() const { return transform_.centreY; }
  int GetWidth() const { return transform_.width; }
  int GetHeight() const { return transform_.height; }
  int GetLayer() const { return transform_.z; }  // the z-order
  double GetAngle() const { return transform_.angle; }
  double GetAlpha() const { return alpha_; }
  platform::Rect GetClipRect() const { return transform_.clip; }
  EntityTransform GetTransform() const { return transform_; }
  int GetLeft() const { return transform_.centreX - (transform_.width + 1) / 2; }
  int GetRight() const { return transform_.centreX + (transform_.width + 1) / 2; }
  int GetTop() const { return transform_.centreY - (transform_.height + 1) / 2; }
  int GetBottom() const { return transform_.centreY + (transform_.height + 1) / 2; }
  SpritePoint GetTopLeft() const { return {GetLeft(), GetTop()}; }
  bool IsInView() const { return (transform_.drawFlags & kDrawFlagInView) == kDrawFlagInView; }
  SpritePoint ToLayer(int x, int y) const;
  bool IsVisible() const { return visible_ != 0; }
  bool IsMouseSensitive() const { return mouseSensitive_ != 0; }
  bool IsDirty() const { return dirty_ != 0; }
  int GetType() const { return typeCode_; }
  uint32_t GetSpriteKey() const { return spriteKey_; }
  int GetLayerIndex() const { return layerIndex_; }
  SpriteScreen* GetScreen() const { return screen_; }

  // The bound control.
  uint32_t GetControlId() const { return controlId_; }
  void SetControlId(uint32_t id) { controlId_ = id; }

  // The kind's draw record, built by the kind's setter.
  EntityDrawRecord* GetDrawRecord() const { return drawRecord_.get(); }
  void SetDrawRecord(std::unique_ptr<EntityDrawRecord> record) { drawRecord_ = std::move(record); }
  // The draw record, made empty on first use and kept afterwards: a sprite on
  // a layer points at it, so a kind that is set again refills it in place.
  EntityDrawRecord& EnsureDrawRecord() {
    if (!drawRecord_) drawRecord_ = std::make_unique<EntityDrawRecord>();
    return *drawRecord_;
  }
  EntityKindData* GetKindData() const { return drawRecord_ ? drawRecord_->kindData.get() : nullptr; }

  // Bindings.
  int AddChild(Entity* child, uint32_t flags);
  int RemoveChild(uint32_t childId);
  uint32_t SetBindingFlags(uint32_t childId, uint32_t bits);
  uint32_t ClearBindingFlags(uint32_t childId, uint32_t bits);
  Entity* GetChild(unsigned n) const { return n < bindings_.size() ? bindings_[n].child : nullptr; }
  const EntityBinding* GetBinding(unsigned n) const {
    return n < bindings_.size() ? &bindings_[n] : nullptr;
  }
  unsigned GetChildCount() const { return static_cast<unsigned>(bindings_.size()); }
  Entity* GetParent() const { return parent_; }

  // Pushes the state to the sprite; the binding count, or 0 without sprite.
  int Refresh();

 private:
  bool IsChildAlive(const EntityBinding& binding) const;
  EntityBinding* FindBinding(uint32_t childId);
  template <class Fn>
  void ForChildren(uint32_t flag, Fn fn);

  uint32_t id_ = 0;
  uint32_t spriteKey_ = 0;
  int layerIndex_ = -1;
  uint32_t controlId_ = 0;
  std::unique_ptr<EntityDrawRecord> drawRecord_;
  Entity* parent_ = nullptr;
  std::vector<EntityBinding> bindings_;
  SpriteScreen* screen_ = nullptr;
  int typeCode_ = 0;
  EntityTransform transform_;
  int visible_ = 0;
  double alpha_ = 1.0;
  int dirty_ = 0;
  int mouseSensitive_ = 0;
};
