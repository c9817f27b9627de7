#pragma once
// One drawing plane of a screen: the sprites of the entities attached to it, in
// draw order, culled against the layer's view, with the regions that changed
// since the last frame, the hit map and (in the top layer) the focus stack.

#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "engine/core/entity_transform.h"
#include "engine/core/pixel_buffer.h"
#include "engine/render/blitter.h"
#include "engine/render/blitter_geometry.h"
#include "platform/rect.h"

struct EntityDrawRecord;


struct LayerSprite {
  uint32_t key = 0;
  uint32_t entityId = 0;
  EntityTransform copy;              // the state last drawn: its region is repainted when it changes
  EntityTransform* live = nullptr;   // the entity's own transform
  int visible = 0;
  int inView = 0;
  double alpha = 1.0;
  EntityDrawRecord* drawRecord = nullptr;
};

// Answers whether the pixel (x, y) of a sprite's unrotated frame is solid; the
// screen installs the test that knows the draw-record kinds.
using PixelHitTest = bool (*)(const LayerSprite& sprite, int x, int y, void* context);

class ScreenLayer {
 public:
  void SetView(const ScreenViewport& viewport);
  void SetScroll(const ScreenViewport& viewport);
  void SetBounds(const platform::Rect& bounds) { bounds_ = bounds; }
  void SetPixelHitTest(PixelHitTest test, void* context) {
    pixelHit_ = test;
    pixelHitContext_ = context;
  }

  uint32_t AddSprite(uint32_t entityId, EntityTransform* transform, double alpha, int visible,
                     EntityDrawRecord* drawRecord);
  void UpdateSprite(uint32_t key, int visible, int zArg, double alpha);
  void UpdateSpriteTransform(uint32_t key, int visible, int zArg, double alpha,
                             EntityTransform* transform);
  void RemoveSprite(uint32_t key);
  int SetMouseSensitive(uint32_t key, int on);

  void SetFocus(uint32_t key);
  void RemoveFocus(uint32_t key);
  uint32_t GetFocusEntity() const;
  uint32_t GetFocusKey() const { return focusKey_; }
  int GetHitFloor() const { return hitFloor_; }

  int GetTopZ(int all) const;
  uint32_t FindEntity(uint32_t key) const;
  const LayerSprite* FindSprite(uint32_t key) const;

  PointI ToLayer(int x, int y) const { return {x + scrollX_ - originX_, y + scrollY_ - originY_}; }
  PointI ToScreen(int x, int y) const { return {x - scrollX_ + originX_, y - scrollY_ + originY_}; }

  bool HasChanges() const { return !changed_.empty(); }
  // Queues a region to repaint at the next frame (the screen's explicit dirty rectangles).
  void QueueRegion(const EntityTransform& region) { changed_.push_back(region); }
  void CollectDirtyRects(std::vector<platform::Rect>& dirty);
  void CollectDirtySprites(const std::vector<platform::Rect>& dirty);
  void CollectAllSprites();
  void ClearDrawVector() { drawVector_.clear(); }
  const std::vector<LayerSprite>& DrawVector() const { return drawVector_; }

  uint32_t HitTest(int x, int y) const;

  // Exposed for the screen and for tests.
  bool IsInView(EntityTransform& transform) const;
  platform::Rect SpriteBounds(const EntityTransform& transform) const;
  const std::list<LayerSprite>& DrawList() const { return drawList_; }
  const std::vector<EntityTransform>& ChangedRegions() const { return changed_; }

 private:
  void InsertDrawOrder(const LayerSprite& sprite);
  void RemoveDrawOrder(uint32_t key);
  void RecomputeVisibility();
  void SetFloorFromKey(uint32_t key);

  std::vector<LayerSprite> drawVector_;
  int originX_ = 0;
  int originY_ = 0;
  int scrollX_ = 0;
  int scrollY_ = 0;
  int viewWidth_ = 0;
  int viewHeight_ = 0;
  int viewRadius_ = 0;
  platform::Rect bounds_;
  uint32_t nextKey_ = 1;
  uint32_t focusKey_ = 0;
  int hitFloor_ = 0;
  std::map<uint32_t, LayerSprite> sprites_;
  std::list<LayerSprite> drawList_;
  std::vector<EntityTransform> changed_;
  std::map<uint32_t, uint32_t> hitMap_;
  std::vector<uint32_t> focusStack_;
  PixelHitTest pixelHit_ = nullptr;
  void* pixelHitContext_ = nullptr;
};

// Geometry shared by the view, dirty and hit tests.
int SpriteRadius(int width, int height);
platform::Rect ClosedSpriteRect(const EntityTransform& t);
platform::Rect OpenSpriteRect(const EntityTransform& t);
// Whether a rotated sprite meets a rectangle given in screen coordinates.
bool RotatedSpriteMeetsRect(const EntityTransform& t, const platform::Rect& r);
