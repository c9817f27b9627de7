/*
 * Keeps one layer's sprites and decides which are shown, what needs repainting and what lies under
 * a point. Adding, changing or removing a sprite queues its old and new places in changed_ and
 * keeps drawList_ sorted; CollectDirtyRects then turns the queue into rectangles and
 * CollectDirtySprites picks the sprites that meet them. Each sprite has a pointer to its owner's
 * live transform and a copy of the transform as last registered, which tells where it was before a
 * move. IsInView writes the screen position that the other steps rely on, so it runs first.
 */
#include "engine/render/screen_layer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"


int SpriteRadius(int width, int height) {
  return static_cast<int>(RotatedRadius(width, height));
}

// One pixel larger to the right and bottom than OpenSpriteRect, so the overlap tests err towards
// drawing a sprite. For drawX 13 and width 5 it spans 10 to 16, the open one 10 to 15.
platform::Rect ClosedSpriteRect(const EntityTransform& t) {
  int left = t.drawX - (t.width + 1) / 2;
  int top = t.drawY - (t.height + 1) / 2;
  return {left, top, left + t.width + 1, top + t.height + 1};
}

platform::Rect OpenSpriteRect(const EntityTransform& t) {
  int left = t.drawX - (t.width + 1) / 2;
  int top = t.drawY - (t.height + 1) / 2;
  return {left, top, left + t.width, top + t.height};
}

namespace {

struct Segment {
  PointD a;
  PointD b;
};

bool SegmentsMeet(const Segment& s, const Segment& u) {
  return IntersectSegments(s.a, s.b, u.a, u.b, nullptr) != 0;
}

}  // namespace

// Crossing edges settle most cases, but when one shape lies wholly inside the other no edges
// cross. The sprite's centre inside the rectangle covers one way round, the rectangle's centre
// inside the sprite the other.
bool RotatedSpriteMeetsRect(const EntityTransform& t, const platform::Rect& r) {
  const int halfW = (t.width + 1) / 2;
  const int halfH = (t.height + 1) / 2;
  const int left = t.drawX - halfW;
  const int top = t.drawY - halfH;
  const int corners[4][2] = {{left, top}, {left, t.drawY + halfH}, {t.drawX + halfW, t.drawY + halfH},
                             {t.drawX + halfW, top}};
  PointD turned[4];
  for (int i = 0; i < 4; ++i) {
    turned[i] = RotatePoint(corners[i][0], corners[i][1], t.drawX, t.drawY, t.angle, 1);
  }
  const PointD rc[4] = {{double(r.left), double(r.top)},
                          {double(r.right), double(r.top)},
                          {double(r.right), double(r.bottom)},
                          {double(r.left), double(r.bottom)}};
  for (int i = 0; i < 4; ++i) {
    Segment edge{turned[i], turned[(i + 1) % 4]};
    for (int j = 0; j < 4; ++j) {
      if (SegmentsMeet(edge, Segment{rc[j], rc[(j + 1) % 4]})) return true;
    }
  }
  if (platform::PtInRect(r, t.drawX, t.drawY)) return true;
  const int cx = (r.left + r.right + 1) / 2;
  const int cy = (r.top + r.bottom + 1) / 2;
  // Turning the rectangle's centre the opposite way allows a comparison with the unrotated sprite.
  PointI back = RotatePointDir(cx, cy, t.drawX, t.drawY, t.angle, 0);
  return platform::PtInRect(ClosedSpriteRect(t), back.x, back.y);
}

void ScreenLayer::SetView(const ScreenViewport& viewport) {
  originX_ = viewport.centreX;
  originY_ = viewport.centreY;
  scrollX_ = viewport.scrollX;
  scrollY_ = viewport.scrollY;
  viewWidth_ = viewport.width;
  viewHeight_ = viewport.height;
  // Half the viewport's diagonal, used to test rotated sprites: a centre of (320, 240) gives 400.
  viewRadius_ = static_cast<int>(std::sqrt(double(originX_) * originX_ + double(originY_) * originY_) + 0.5);
  RecomputeVisibility();
}

void ScreenLayer::SetScroll(const ScreenViewport& viewport) {
  scrollX_ = viewport.scrollX;
  scrollY_ = viewport.scrollY;
  RecomputeVisibility();
}

// Also stores the screen position in the transform, even when the answer is false. With centreX
// 500, scroll 400 and origin 320, drawX is 420.
bool ScreenLayer::IsInView(EntityTransform& t) const {
  t.drawX = t.centreX - scrollX_ + originX_;
  t.drawY = t.centreY - scrollY_ + originY_;
  if (t.angle == 0.0) {
    const int halfW = (t.width + 1) / 2;
    const int halfH = (t.height + 1) / 2;
    if (t.drawX + halfW < 0 || t.drawX - halfW >= viewWidth_ || t.drawY + halfH < 0 ||
        t.drawY - halfH >= viewHeight_) {
      return false;
    }
  } else {
    // 64-bit: parked entities sit 100000 pixels away, whose square overflows 32 bits.
    const int64_t dx = int64_t{t.centreX} - scrollX_;
    const int64_t dy = int64_t{t.centreY} - scrollY_;
    const int64_t radius = t.radius > 0 ? t.radius : SpriteRadius(t.width, t.height);
    // A rotated sprite is judged by its enclosing circle against the circle around the viewport.
    // This can accept a sprite just outside a corner, which costs only some drawing time.
    const int64_t reach = viewRadius_ + radius;
    if (dx * dx + dy * dy >= reach * reach) return false;
  }
  if (t.drawFlags & kDrawClipRect) {
    if (t.angle == 0.0) {
      platform::Rect meet;
      return platform::IntersectRect(&meet, ClosedSpriteRect(t), t.clip);
    }
    return RotatedSpriteMeetsRect(t, t.clip);
  }
  return true;
}

// The region a sprite may touch on screen. A rotated sprite gets the square around its enclosing
// circle, which is larger than needed but holds at any angle.
platform::Rect ScreenLayer::SpriteBounds(const EntityTransform& t) const {
  platform::Rect r;
  if (t.angle != 0.0) {
    const int radius = t.radius > 0 ? t.radius : SpriteRadius(t.width, t.height);
    r = {t.drawX - radius, t.drawY - radius, t.drawX + radius, t.drawY + radius};
  } else {
    r = OpenSpriteRect(t);
  }
  if (t.drawFlags & kDrawClipRect) {
    platform::Rect clip = t.clip;
    platform::OffsetRect(&clip, -bounds_.left, -bounds_.top);
    platform::IntersectRect(&r, r, clip);
  }
  return r;
}

// Keeps the list ascending by z, then by entity id, so sprites of equal z have a stable order.
// Sprites without a record or with no opacity stay out of the list but can still be hit. The
// entries are copies, so a changed sprite must be removed and inserted again.
void ScreenLayer::InsertDrawOrder(const LayerSprite& sprite) {
  if (sprite.drawRecord == nullptr || sprite.alpha <= 0.0) return;
  const int z = sprite.live->z;
  auto it = drawList_.begin();
  for (; it != drawList_.end(); ++it) {
    const int other = it->live->z;
    if (other > z) break;
    if (other == z && it->entityId > sprite.entityId) break;
  }
  drawList_.insert(it, sprite);
}

// Finding nothing is normal, because InsertDrawOrder may have left the sprite out.
void ScreenLayer::RemoveDrawOrder(uint32_t key) {
  auto it = std::find_if(drawList_.begin(), drawList_.end(),
                         [key](const LayerSprite& s) { return s.key == key; });
  if (it != drawList_.end()) drawList_.erase(it);
}

static void SetInViewFlags(EntityTransform& t, bool inView) {
  if (inView) {
    t.drawFlags |= kDrawFlagInView;
  } else {
    t.drawFlags &= ~kDrawFlagInView;
  }
}

// Stores both pointers without taking ownership: the transform and the record must outlive the
// sprite or be replaced or removed in time.
uint32_t ScreenLayer::AddSprite(uint32_t entityId, EntityTransform* transform, double alpha, int visible,
                                EntityDrawRecord* drawRecord) {
  const uint32_t key = nextKey_++;
  const bool inView = IsInView(*transform);
  LayerSprite sprite;
  sprite.key = key;
  sprite.entityId = entityId;
  sprite.live = transform;
  sprite.visible = visible ? 1 : 0;
  sprite.inView = inView ? 1 : 0;
  sprite.alpha = alpha;
  sprite.drawRecord = drawRecord;
  SetInViewFlags(*transform, inView);
  // Copied only after the screen position and the in-view flag are set, so that the copy can serve
  // as the old place of the sprite later.
  sprite.copy = *transform;
  sprites_[key] = sprite;
  if (inView && sprite.visible) {
    InsertDrawOrder(sprite);
    QueueRegion(*transform);
  }
  return key;
}

// 1 shows and 0 hides; any other value leaves the visibility as it is.
static int ResolveVisible(int argument, int current) {
  if (argument == 1) return 1;
  if (argument == 0) return 0;
  return current;
}

// The z argument is ignored, as the order comes from the transform's own z.
void ScreenLayer::UpdateSpriteTransform(uint32_t key, int visible, int /*zArg*/, double alpha,
                                        EntityTransform* transform) {
  auto found = sprites_.find(key);
  if (found == sprites_.end()) return;
  LayerSprite& s = found->second;
  const bool inView = IsInView(*transform);
  const int newVisible = ResolveVisible(visible, s.visible);
  const bool wasShown = s.inView && s.visible;
  const bool isShown = inView && newVisible;
  // The old place must come from the copy: the owner may have edited the live transform already,
  // and IsInView has just rewritten its screen position.
  if (wasShown) QueueRegion(s.copy);
  if (isShown) QueueRegion(*transform);
  if (wasShown) RemoveDrawOrder(key);
  s.visible = newVisible;
  s.inView = inView ? 1 : 0;
  SetInViewFlags(*transform, inView);
  s.copy = *transform;
  s.live = transform;
  s.alpha = alpha;
  if (isShown) InsertDrawOrder(s);
  // Hiding the focused sprite gives up its focus. Otherwise its z may have changed, so the hit
  // floor is worked out again.
  if (key == focusKey_) {
    if (visible == 0) {
      RemoveFocus(key);
    } else {
      SetFloorFromKey(key);
    }
  }
}

void ScreenLayer::UpdateSprite(uint32_t key, int visible, int /*zArg*/, double alpha) {
  auto found = sprites_.find(key);
  if (found == sprites_.end()) return;
  LayerSprite& s = found->second;
  const int newVisible = ResolveVisible(visible, s.visible);
  const bool wasShown = s.inView && s.visible;
  // The sprite has not moved, so one region is enough. The test covers one being shown now as well
  // as one that was visible and is being hidden or faded.
  if (s.inView && (visible == 1 || s.visible)) QueueRegion(s.copy);
  if (wasShown) RemoveDrawOrder(key);
  s.visible = newVisible;
  s.alpha = alpha;
  if (s.inView && s.visible) InsertDrawOrder(s);
  if (key == focusKey_) {
    if (visible == 0) {
      RemoveFocus(key);
    } else {
      SetFloorFromKey(key);
    }
  }
}

void ScreenLayer::RemoveSprite(uint32_t key) {
  auto found = sprites_.find(key);
  if (found == sprites_.end()) return;
  LayerSprite& s = found->second;
  if (s.inView && s.visible) {
    // Reads the live transform, so a sprite has to be removed before its owner destroys that
    // transform.
    QueueRegion(*s.live);
    RemoveDrawOrder(key);
  }
  sprites_.erase(found);
  hitMap_.erase(key);
  RemoveFocus(key);
}

// Switching off succeeds even for an unknown key; switching on returns 0 if the sprite does not
// exist.
int ScreenLayer::SetMouseSensitive(uint32_t key, int on) {
  if (on == 0) {
    hitMap_.erase(key);
    if (key == focusKey_) {
      focusKey_ = 0;
      hitFloor_ = 0;
    }
    return 1;
  }
  auto found = sprites_.find(key);
  if (found == sprites_.end()) return 0;
  hitMap_[key] = found->second.entityId;
  return 1;
}

void ScreenLayer::SetFloorFromKey(uint32_t key) {
  auto found = sprites_.find(key);
  // HitTest rejects z values at or below the floor. A focused sprite at z 50 sets it to 49, so it
  // and those above can be hit while everything lower is blocked.
  hitFloor_ = found == sprites_.end() ? 0 : found->second.live->z - 1;
}

// Key 0 drops the whole stack. A sprite that is already in the stack moves to the top, so no key
// appears twice.
void ScreenLayer::SetFocus(uint32_t key) {
  if (key == 0) {
    focusKey_ = 0;
    hitFloor_ = 0;
    focusStack_.clear();
    return;
  }
  if (key == focusKey_ || sprites_.find(key) == sprites_.end()) return;
  focusStack_.erase(std::remove(focusStack_.begin(), focusStack_.end(), key), focusStack_.end());
  focusStack_.push_back(key);
  focusKey_ = key;
  SetFloorFromKey(key);
}

void ScreenLayer::RemoveFocus(uint32_t key) {
  auto it = std::find(focusStack_.begin(), focusStack_.end(), key);
  if (it == focusStack_.end()) return;
  const bool wasTop = (it + 1 == focusStack_.end());
  focusStack_.erase(it);
  // Taking a sprite out from below the top changes neither the focus nor the floor. Removing the
  // top passes the focus to the next one down, provided that sprite still exists.
  if (!wasTop) return;
  if (!focusStack_.empty() && sprites_.count(focusStack_.back()) != 0) {
    focusKey_ = focusStack_.back();
    SetFloorFromKey(focusKey_);
  } else {
    focusKey_ = 0;
    hitFloor_ = 0;
  }
}

uint32_t ScreenLayer::GetFocusEntity() const { return FindEntity(focusKey_); }

int ScreenLayer::GetTopZ(int all) const {
  // Starting from 0 makes 0 the answer for an empty layer and for one with only negative z values.
  int top = 0;
  for (const auto& [key, s] : sprites_) {
    if (all == 0 && !s.visible) continue;
    top = std::max(top, s.live->z);
  }
  return top;
}

uint32_t ScreenLayer::FindEntity(uint32_t key) const {
  const LayerSprite* s = FindSprite(key);
  return s ? s->entityId : 0;
}

const LayerSprite* ScreenLayer::FindSprite(uint32_t key) const {
  if (key == 0) return nullptr;
  auto found = sprites_.find(key);
  return found == sprites_.end() ? nullptr : &found->second;
}

// Regions queued before the change are kept (the screen's own dirty rectangles
// ride in layer 0), and a sprite that was shown repaints the place it was
// drawn at as well as its new one.
void ScreenLayer::RecomputeVisibility() {
  drawList_.clear();
  for (auto& [key, s] : sprites_) {
    // Queued before the copy is overwritten below, since it is the only record of where the sprite
    // was drawn.
    if (s.inView && s.visible) QueueRegion(s.copy);
    const bool inView = IsInView(*s.live);
    SetInViewFlags(*s.live, inView);
    s.inView = inView ? 1 : 0;
    if (!inView) continue;
    s.copy = *s.live;
    if (s.visible) InsertDrawOrder(s);
    QueueRegion(*s.live);
  }
}

// Folds each region into the list where that adds little area, then empties the queue so a region
// is reported once. Rectangles that merely overlap stay separate, and their shared part is copied
// twice.
void ScreenLayer::CollectDirtyRects(std::vector<platform::Rect>& dirty) {
  for (const EntityTransform& t : changed_) {
    const platform::Rect r = SpriteBounds(t);
    bool placed = false;
    for (platform::Rect& d : dirty) {
      platform::Rect u;
      if (!platform::UnionRect(&u, r, d)) continue;
      if (u == r) {
        d = r;
        placed = true;
        break;
      }
      if (u == d) {
        placed = true;
        break;
      }
      // Two rectangles with the same left and right, or the same top and bottom, join into one
      // strip that includes the gap: 0 to 10 and 50 to 60 on the same rows become 0 to 60.
      if ((r.left == d.left && r.right == d.right) || (r.top == d.top && r.bottom == d.bottom)) {
        d = u;
        placed = true;
        break;
      }
    }
    if (!placed) dirty.push_back(r);
  }
  changed_.clear();
}

void ScreenLayer::CollectDirtySprites(const std::vector<platform::Rect>& dirty) {
  drawVector_.clear();
  // Sprites that miss the bounds of every dirty rectangle skip the exact tests.
  platform::Rect all;
  for (const platform::Rect& d : dirty) platform::UnionRect(&all, all, d);
  for (const LayerSprite& s : drawList_) {
    platform::Rect reach = ClosedSpriteRect(*s.live);
    if (s.live->angle != 0.0) {
      // The margin keeps this rough square at least as large as the turned sprite, so rounding
      // cannot drop one that the exact test would accept.
      const int r = SpriteRadius(s.live->width, s.live->height) + 1;
      reach = {s.live->drawX - r, s.live->drawY - r, s.live->drawX + r + 1, s.live->drawY + r + 1};
    }
    platform::Rect overlap;
    if (!platform::IntersectRect(&overlap, reach, all)) continue;
    for (const platform::Rect& d : dirty) {
      bool meets;
      if (s.live->angle == 0.0) {
        platform::Rect meet;
        meets = platform::IntersectRect(&meet, ClosedSpriteRect(*s.live), d);
      } else {
        meets = RotatedSpriteMeetsRect(*s.live, d);
      }
      if (meets) {
        drawVector_.push_back(s);
        // One match is enough; going on would draw the sprite twice and blend it over itself.
        break;
      }
    }
  }
}

void ScreenLayer::CollectAllSprites() { drawVector_.assign(drawList_.begin(), drawList_.end()); }

// Returns the entity with the highest z under the point, or 0. Works in layer coordinates, hence
// centreX and centreY rather than the screen position.
uint32_t ScreenLayer::HitTest(int x, int y) const {
  const PointI p = ToLayer(x, y);
  uint32_t best = 0;
  int floor = hitFloor_;
  for (const auto& [key, entityId] : hitMap_) {
    auto found = sprites_.find(key);
    if (found == sprites_.end()) continue;
    const LayerSprite& s = found->second;
    if (!s.visible || !s.inView) continue;
    const EntityTransform& t = *s.live;
    int px = p.x;
    int py = p.y;
    if (t.angle != 0.0) {
      // Turning the point back by the sprite's angle lets a plain rectangle test serve for rotated
      // sprites.
      PointI back = RotatePointDir(px, py, t.centreX, t.centreY, t.angle, 0);
      px = back.x;
      py = back.y;
    }
    const int halfW = (t.width + 1) / 2;
    const int halfH = (t.height + 1) / 2;
    if (!(t.centreX - halfW < px && px < t.centreX + halfW && t.centreY - halfH < py &&
          py < t.centreY + halfH)) {
      continue;
    }
    if (t.z <= floor) continue;
    // The callback wants pixels counted from the sprite's top left: with centreX 13 and width 5,
    // px 12 becomes 12 + 3 - 13 = 2. Without a callback such a sprite is never hit.
    if (t.drawFlags & kDrawPixelHit) {
      // The point is already in the sprite's unrotated frame: turn it only once.
      if (pixelHit_ == nullptr ||
          !pixelHit_(s, px + halfW - t.centreX, py + halfH - t.centreY, pixelHitContext_)) {
        continue;
      }
    }
    best = entityId;
    // Raising the floor to this z means only a strictly higher sprite can replace the hit,
    // whatever order the map is walked in.
    floor = t.z;
  }
  return best;
}
