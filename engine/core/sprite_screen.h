#pragma once
// What the world and its entities need of the screen that draws them. The
// engine's screen implements it; a world without a screen has none, and its
// entities then keep their state in the world only.

#include <cstdint>

#include "engine/core/entity_transform.h"
#include "engine/core/pixel_buffer.h"

struct EntityDrawRecord;

struct SpritePoint {
  int x = 0;
  int y = 0;
};

class SpriteScreen {
 public:
  virtual ~SpriteScreen() = default;

  // Sprites of layer n (0 to 4). A node key of 0 means no sprite.
  virtual uint32_t AddSprite(int n, uint32_t entityId, EntityTransform* transform, double alpha,
                             int visible, EntityDrawRecord* drawRecord) = 0;
  virtual void UpdateSprite(int n, uint32_t key, int visible, int zArg, double alpha) = 0;
  virtual void UpdateSpriteTransform(int n, uint32_t key, int visible, int zArg, double alpha,
                                     EntityTransform* transform) = 0;
  virtual void RemoveSprite(int n, uint32_t key) = 0;
  virtual int SetSpriteMouseSensitive(int n, uint32_t key, int on) = 0;
  // Highest z-order of the layer's sprites (all, or the visible ones only).
  virtual int GetTopZ(int n, int all) = 0;
  // The entity id that the node key maps to, 0 when the node is gone.
  virtual uint32_t GetLayerEntity(int n, uint32_t key) = 0;
  virtual SpritePoint ScreenToLayer(int n, int x, int y) = 0;

  // The focus stack of layer 4.
  virtual void SetFocusSprite(uint32_t key) = 0;
  virtual void RemoveFocusSprite(uint32_t key) = 0;
  virtual uint32_t GetFocusEntity() = 0;

  // A full redraw of the scene copied into out (at most out's size).
  virtual int CaptureFrame(PixelBuffer& out) = 0;
  // Draws one frame into the host's buffer; negative when nothing changed.
  virtual int RenderFrame(uint32_t frameTime, PixelBuffer& host) = 0;
};
