/*
 * Holds sprites in memory and draws nothing. AddSprite hands out a key, and later calls reach the
 * sprite by layer number and key; a push overwrites its stored state and raises a counter. Keys
 * start at 1 and are shared by all layers, so 0 is free to mean no sprite and a key alone can
 * identify one on the focus stack.
 */
#pragma once
// A screen for tests: keeps each layer's sprites (key -> entity id, last pushed
// state), the focus stack and counts of what the world asked of it.

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/sprite_screen.h"

class FakeScreen : public SpriteScreen {
 public:
  struct Sprite {
    uint32_t entityId = 0;
    // Borrowed from the caller of AddSprite and read by GetTopZ, so it must outlive the sprite;
    // pushed below is a copy.
    EntityTransform* live = nullptr;
    EntityTransform pushed;
    int visible = 0;
    double alpha = 1.0;
    int mouse = 0;
    int transformPushes = 0;
    int statePushes = 0;
  };

  uint32_t AddSprite(int n, uint32_t entityId, EntityTransform* transform, double alpha, int visible,
                     EntityDrawRecord*) override {
    uint32_t key = nextKey_++;
    layers_[n][key] = Sprite{entityId, transform, *transform, visible, alpha};
    return key;
  }
  void UpdateSprite(int n, uint32_t key, int visible, int, double alpha) override {
    if (Sprite* s = Find(n, key)) {
      s->visible = visible;
      s->alpha = alpha;
      ++s->statePushes;
    }
  }
  void UpdateSpriteTransform(int n, uint32_t key, int visible, int, double alpha,
                             EntityTransform* transform) override {
    if (Sprite* s = Find(n, key)) {
      s->visible = visible;
      s->alpha = alpha;
      s->pushed = *transform;
      ++s->transformPushes;
    }
  }
  // The key leaves the focus stack too, or GetFocusEntity would answer 0 while an older focus
  // sprite is still there.
  void RemoveSprite(int n, uint32_t key) override {
    layers_[n].erase(key);
    RemoveFocusSprite(key);
  }
  int SetSpriteMouseSensitive(int n, uint32_t key, int on) override {
    Sprite* s = Find(n, key);
    if (s == nullptr) return 0;
    s->mouse = on;
    return 1;
  }
  // Starts from 0, so an empty layer, or one with just negative z, gives 0.
  int GetTopZ(int n, int all) override {
    int top = 0;
    for (auto& [key, s] : layers_[n]) {
      if (all || s.visible) top = std::max(top, s.live->z);
    }
    return top;
  }
  uint32_t GetLayerEntity(int n, uint32_t key) override {
    Sprite* s = Find(n, key);
    return s != nullptr ? s->entityId : 0;
  }
  SpritePoint ScreenToLayer(int, int x, int y) override { return {x + scrollX, y + scrollY}; }
  // Focus is taken from layer 4 alone. A key already on the stack moves to the top instead of
  // appearing twice.
  void SetFocusSprite(uint32_t key) override {
    if (Find(4, key) == nullptr) return;
    RemoveFocusSprite(key);
    focus_.push_back(key);
  }
  void RemoveFocusSprite(uint32_t key) override {
    auto it = std::find(focus_.begin(), focus_.end(), key);
    if (it != focus_.end()) focus_.erase(it);
  }
  uint32_t GetFocusEntity() override {
    if (focus_.empty()) return 0;
    Sprite* s = Find(4, focus_.back());
    return s != nullptr ? s->entityId : 0;
  }
  // The caller's buffer must hold width * height * 4 bytes.
  int CaptureFrame(PixelBuffer& out) override {
    ++captures;
    for (int i = 0; i < out.width * out.height * 4; ++i) out.pixels[i] = 0xAB;
    return 0;
  }

  int RenderFrame(uint32_t frameTime, PixelBuffer&) override {
    renderedAt.push_back(frameTime);
    return 0;
  }

  // The pointer stays valid while other sprites come and go, since map nodes do not move, until
  // this one is removed.
  Sprite* Find(int n, uint32_t key) {
    auto layer = layers_.find(n);
    if (layer == layers_.end()) return nullptr;
    auto it = layer->second.find(key);
    return it != layer->second.end() ? &it->second : nullptr;
  }
  size_t SpriteCount(int n) { return layers_[n].size(); }

  int scrollX = 0;
  int scrollY = 0;
  int captures = 0;
  std::vector<uint32_t> renderedAt;

 private:
  uint32_t nextKey_ = 1;
  std::map<int, std::map<uint32_t, Sprite>> layers_;
  std::vector<uint32_t> focus_;
};
