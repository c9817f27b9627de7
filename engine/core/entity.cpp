/*
 * Holds the state of one display object and passes changes on to the children whose binding
 * carries the matching flag. Setters alter the local state and mark the transform dirty where
 * needed; Refresh later hands it to the sprite. Moves, turns, resizes and z-order changes reach
 * children as differences, so they keep their own offsets, while alpha, clip rectangle and mouse
 * sensitivity are handed down as plain values. A binding in the parent and parent_ in the child
 * describe one link and have to change together.
 */
#include "engine/core/entity.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159;  // the engine's own value: rotated positions depend on it
constexpr unsigned kBindingGrowth = 10;

}  // namespace

// The codes are matched whole, not as bits: 1 and 16 are types, 17 is not.
bool IsEntityType(int typeCode) {
  switch (typeCode) {
    case kEntityPlain:
    case kEntityAnim:
    case kEntityTrack:
    case kEntityLine:
    case kEntityRectSet:
    case kEntityCopy:
    case kEntityCanvas:
    case kEntityParticle:
      return true;
    default:
      return false;
  }
}

int EntityRadius(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  int a = (width + 1) / 2;
  int b = (height + 1) / 2;
  // The sides become double before multiplying, so large sizes cannot overflow int. For 30 x 40, a
  // = 15 and b = 20, which gives 25.
  return static_cast<int>(std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b) + 0.5);
}

// Drops links without telling the screen, parent or children, so it suits only an entity that has
// none. It also zeroes the id, so SetId has to follow it.
void Entity::Init(int typeCode) {
  id_ = 0;
  spriteKey_ = 0;
  layerIndex_ = -1;
  controlId_ = 0;
  drawRecord_.reset();
  parent_ = nullptr;
  bindings_.clear();
  screen_ = nullptr;
  typeCode_ = typeCode;
  mouseSensitive_ = 0;
}

void Entity::SetInitialState(const char* /*name: not kept*/, int x, int y, int width, int height,
                             double angle, int z, int visible, double alpha) {
  transform_ = EntityTransform{};
  transform_.centreX = x;
  transform_.centreY = y;
  transform_.width = width;
  transform_.height = height;
  transform_.angle = angle;
  transform_.z = z;
  transform_.radius = EntityRadius(width, height);
  visible_ = visible;
  alpha_ = alpha;
}

uint32_t Entity::AttachToScreen(SpriteScreen* screen, int layer) {
  if (screen == nullptr) return 0;
  // A plain entity may go without a draw record; the other kinds have nothing to show until their
  // setter has built one.
  if (typeCode_ != kEntityPlain && !drawRecord_) return 0;
  // A second attach would leave the first sprite pointing at this entity.
  if (IsOnScreen()) DetachFromScreen();
  uint32_t key = screen->AddSprite(layer, id_, &transform_, alpha_, visible_, drawRecord_.get());
  // If the screen refuses, the key stays 0 and the layer -1, so the entity counts as off screen.
  if (key != 0) {
    screen_ = screen;
    spriteKey_ = key;
    layerIndex_ = layer;
  }
  return key;
}

// Can be called repeatedly: once the key is 0 nothing more is removed. screen_ is kept, so the
// key, not the screen pointer, tells whether a sprite exists.
void Entity::DetachFromScreen() {
  if (screen_ != nullptr && spriteKey_ != 0) screen_->RemoveSprite(layerIndex_, spriteKey_);
  spriteKey_ = 0;
  layerIndex_ = -1;
}

void Entity::Destroy() {
  for (EntityBinding& b : bindings_) {
    // Children are only unlinked here, whatever their flags, so that none keeps a pointer to this
    // entity.
    if (b.child != nullptr) b.child->parent_ = nullptr;
  }
  bindings_.clear();
  bindings_.shrink_to_fit();
  if (parent_ != nullptr) parent_->RemoveChild(id_);
  // The sprite goes before the draw record it points at.
  DetachFromScreen();
  drawRecord_.reset();
}

bool Entity::IsChildAlive(const EntityBinding& binding) const {
  if (screen_ == nullptr || layerIndex_ < 0) return false;
  // The key is the one the child had when it was bound, looked up in this entity's layer.
  // Comparing the id as well rejects a key that now belongs to another entity.
  return screen_->GetLayerEntity(layerIndex_, binding.childKey) == binding.childId;
}

EntityBinding* Entity::FindBinding(uint32_t childId) {
  for (EntityBinding& b : bindings_) {
    if (b.childId == childId) return &b;
  }
  return nullptr;
}

// Visits the children bound with `flag`, skipping check-alive bindings whose
// child has left the layer. Indexed: a propagated call that adds a binding
// here would move the table.
template <class Fn>
void Entity::ForChildren(uint32_t flag, Fn fn) {
  for (size_t i = 0; i < bindings_.size(); ++i) {
    EntityBinding& b = bindings_[i];
    if ((b.flags & flag) == 0 || b.child == nullptr) continue;
    if ((b.flags & kBindCheckAlive) && !IsChildAlive(b)) continue;
    fn(b);
  }
}

void Entity::MoveBy(int dx, int dy) {
  if (dx != 0 || dy != 0) {
    transform_.centreX += dx;
    transform_.centreY += dy;
    dirty_ = 1;
  }
  ForChildren(kBindPosition, [&](EntityBinding& b) { b.child->MoveBy(dx, dy); });
}

void Entity::RotateBy(double degrees) {
  transform_.angle += degrees;
  if (degrees != 0.0) dirty_ = 1;
  int px = transform_.centreX;
  int py = transform_.centreY;
  // Bound children circle this entity's centre and turn by the same angle, as if fixed to it.
  ForChildren(kBindAngle, [&](EntityBinding& b) { b.child->RotateAround(px, py, degrees); });
}

void Entity::SetAngle(double degrees) {
  double d = degrees - transform_.angle;
  transform_.angle = degrees;
  if (d != 0.0) dirty_ = 1;
  int px = transform_.centreX;
  int py = transform_.centreY;
  ForChildren(kBindAngle, [&](EntityBinding& b) { b.child->RotateAround(px, py, d); });
}

void Entity::RotateAround(int px, int py, double degrees) {
  if (degrees == 0.0) return;
  double rad = degrees * kPi / 180.0;
  double u = transform_.centreX - px;
  // Screen y grows downwards, so v is flipped to make positive angles turn counterclockwise.
  // Around (100, 100), a centre at (110, 100) turned by 90 degrees has u = 10 and v = 0, and lands
  // at (100, 90).
  double v = py - transform_.centreY;
  double u2 = u * std::cos(rad) - v * std::sin(rad);
  double v2 = v * std::cos(rad) + u * std::sin(rad);
  MoveTo(px + static_cast<int>(std::round(u2)), py - static_cast<int>(std::round(v2)));
  // Comes after the move because RotateBy takes the current centre as the pivot for this entity's
  // own children.
  RotateBy(degrees);
}

// Sets the z-order within the layer, not the layer index. Going from 10 to 25 lifts a bound child
// from 12 to 27.
void Entity::SetLayer(int z) {
  int dz = z - transform_.z;
  transform_.z = z;
  if (dz != 0) dirty_ = 1;
  ForChildren(kBindZ, [&](EntityBinding& b) { b.child->ChangeLayerBy(dz); });
}

void Entity::ChangeLayerBy(int dz) {
  transform_.z += dz;
  if (dz != 0) dirty_ = 1;
  ForChildren(kBindZ, [&](EntityBinding& b) { b.child->ChangeLayerBy(dz); });
}

void Entity::BringToFront(int visibleOnly) {
  if (screen_ == nullptr || layerIndex_ < 0) return;
  // The flag is inverted for GetTopZ, and the new z lies 10 above the value it returns.
  SetLayer(screen_->GetTopZ(layerIndex_, visibleOnly ? 0 : 1) + 10);
}

void Entity::ResizeBy(int dw, int dh) {
  transform_.width += dw;
  transform_.height += dh;
  if (dw != 0 || dh != 0) dirty_ = 1;
  ForChildren(kBindSize, [&](EntityBinding& b) { b.child->ResizeBy(dw, dh); });
}

void Entity::SetSize(int width, int height) {
  int dw = width - transform_.width;
  int dh = height - transform_.height;
  transform_.width = width;
  transform_.height = height;
  if (dw != 0 || dh != 0) dirty_ = 1;
  // Children grow by the same number of pixels, not in proportion: 100 to 120 here turns a child's
  // 30 into 50. Scale is the proportional way.
  ForChildren(kBindSize, [&](EntityBinding& b) { b.child->ResizeBy(dw, dh); });
}

void Entity::Scale(double fx, double fy) {
  if (fx == 1.0 && fy == 1.0) return;
  // The cast cuts off the fraction, so scaling is not reversible: 15 by 0.5 gives 7, and 7 by 2
  // gives 14.
  transform_.width = static_cast<int>(transform_.width * fx);
  transform_.height = static_cast<int>(transform_.height * fy);
  dirty_ = 1;
  ForChildren(kBindSize, [&](EntityBinding& b) { b.child->Scale(fx, fy); });
}

void Entity::SetClipRect(const platform::Rect& rect) {
  transform_.clip = rect;
  transform_.drawFlags |= kDrawClipRect;
  dirty_ = 1;
  ForChildren(kBindClip, [&](EntityBinding& b) { b.child->SetClipRect(rect); });
}

void Entity::SetDrawFlags(uint32_t flags) {
  // Replaces the whole word, including the clip bit that SetClipRect sets, and is not passed to
  // children.
  transform_.drawFlags = flags;
  dirty_ = 1;
}

void Entity::Show() {
  // Leaves dirty_ alone, since Refresh sends visibility and alpha on both of its paths.
  visible_ = 1;
  for (size_t i = 0; i < bindings_.size(); ++i) {
    EntityBinding& b = bindings_[i];
    if (b.child == nullptr) continue;
    if ((b.flags & kBindCheckAlive) && !IsChildAlive(b)) continue;
    if (b.flags & kBindVisible) {
      b.child->Show();
    } else if (b.flags & kBindWasVisible) {
      // The mark is used up here, so a later Show does not reveal a child that was hidden
      // separately in the meantime.
      b.flags &= ~kBindWasVisible;
      b.child->Show();
    }
  }
}

void Entity::Hide() {
  visible_ = 0;
  for (size_t i = 0; i < bindings_.size(); ++i) {
    EntityBinding& b = bindings_[i];
    if (b.child == nullptr) continue;
    if ((b.flags & kBindCheckAlive) && !IsChildAlive(b)) continue;
    if (b.flags & kBindVisible) {
      b.child->Hide();
    } else if ((b.flags & kBindHideRemember) && b.child->IsVisible()) {
      // Only a child that was visible is marked, so Show brings back just those hidden here. A
      // second Hide finds it hidden already and leaves the mark in place.
      b.flags |= kBindWasVisible;
      b.child->Hide();
    }
  }
}

void Entity::SetAlpha(double alpha) {
  alpha_ = alpha;
  ForChildren(kBindAlpha, [&](EntityBinding& b) { b.child->SetAlpha(alpha); });
}

void Entity::SetMouseSensitive(int on) {
  mouseSensitive_ = on;
  // Goes to the sprite at once because Refresh does not carry this setting.
  if (screen_ != nullptr && spriteKey_ != 0) screen_->SetSpriteMouseSensitive(layerIndex_, spriteKey_, on);
  ForChildren(kBindMouse, [&](EntityBinding& b) { b.child->SetMouseSensitive(on); });
}

SpritePoint Entity::ToLayer(int x, int y) const {
  if (screen_ == nullptr || layerIndex_ < 0) return {x, y};
  return screen_->ScreenToLayer(layerIndex_, x, y);
}

int Entity::AddChild(Entity* child, uint32_t flags) {
  if (child == nullptr) return 0;
  // A child that is this entity or one of its ancestors would make every
  // propagation recurse without end.
  for (const Entity* e = this; e != nullptr; e = e->parent_) {
    if (e == child) return 0;
  }
  // The alive check looks in this entity's layer, so both must already have their sprites on the
  // same one.
  if (flags & kBindCheckAlive) {
    if (screen_ == nullptr || layerIndex_ < 0 ||
        screen_->GetLayerEntity(layerIndex_, child->spriteKey_) != child->id_) {
      return 0;
    }
  }
  // A child has one parent at a time. Adding it again to the same parent drops the old binding
  // first, so there are no duplicates and the new flags replace the old.
  if (child->parent_ != nullptr) child->parent_->RemoveChild(child->id_);
  child->parent_ = this;
  // Growing the table moves it, so pointers from GetBinding do not survive an AddChild.
  if (bindings_.size() == bindings_.capacity()) bindings_.reserve(bindings_.capacity() + kBindingGrowth);
  bindings_.push_back({child->id_, child->spriteKey_, flags, child});
  return static_cast<int>(bindings_.size());
}

// Returns the number of bindings left, so 0 means either that the last one went or that the id was
// not found.
int Entity::RemoveChild(uint32_t childId) {
  for (size_t i = 0; i < bindings_.size(); ++i) {
    if (bindings_[i].childId != childId) continue;
    if (bindings_[i].child != nullptr) bindings_[i].child->parent_ = nullptr;
    bindings_.erase(bindings_.begin() + static_cast<std::ptrdiff_t>(i));
    return static_cast<int>(bindings_.size());
  }
  return 0;
}

uint32_t Entity::SetBindingFlags(uint32_t childId, uint32_t bits) {
  EntityBinding* b = FindBinding(childId);
  if (b == nullptr) return 0;
  b->flags |= bits;
  return b->flags;
}

// A result of 0 can mean an unknown child or a binding with no flags left.
uint32_t Entity::ClearBindingFlags(uint32_t childId, uint32_t bits) {
  EntityBinding* b = FindBinding(childId);
  if (b == nullptr) return 0;
  b->flags &= ~bits;
  return b->flags;
}

int Entity::Refresh() {
  // Without a sprite the dirty mark is kept and the children are not refreshed from here.
  if (screen_ == nullptr || spriteKey_ == 0) return 0;
  if (dirty_) {
    // The size setters leave the radius alone, so it is brought up to date here before the
    // transform is sent.
    transform_.radius = EntityRadius(transform_.width, transform_.height);
    screen_->UpdateSpriteTransform(layerIndex_, spriteKey_, visible_, 0, alpha_, &transform_);
  } else {
    screen_->UpdateSprite(layerIndex_, spriteKey_, visible_, 0, alpha_);
  }
  dirty_ = 0;
  // Runs even when this entity was not dirty, since a child may have changes of its own.
  ForChildren(kBindRefresh, [&](EntityBinding& b) { b.child->Refresh(); });
  return static_cast<int>(bindings_.size());
}
