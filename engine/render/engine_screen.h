#pragma once
// The renderer of one engine world: a 32-bit back buffer the size of the host,
// five layers of sprites, the dirty rectangles of the next frame and the
// memory surface that frames are converted into before they reach the host.
//
// Layers 0 to 2 scroll with the viewport (0 only carries explicit dirty
// rectangles and is never drawn), 3 and 4 are fixed to the screen; 4 is drawn
// last and is the only one with a focus stack.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/entity_transform.h"
#include "engine/core/pixel_buffer.h"
#include "engine/core/sprite_screen.h"
#include "engine/render/screen_layer.h"
#include "engine/resource/engine_image.h"
#include "platform/rect.h"

class LinePointList;
class ResourceManager;
struct PictureRef;

constexpr int kScreenLayerCount = 5;

class EngineScreen : public SpriteScreen {
 public:
  EngineScreen();
  ~EngineScreen() override;
  EngineScreen(const EngineScreen&) = delete;
  EngineScreen& operator=(const EngineScreen&) = delete;

  // Host set-up: the device's depth and the host's client size.
  void InitDevice(int deviceBitsPerPixel, int width, int height);

  int SetBackgroundMode(int mode);
  int SetDrawMode(int mode);
  int SetBackgroundColor(uint32_t colour, int flags);
  void SetFullRedraw(int on) { fullRedraw_ = on != 0 ? 1 : 0; }
  void SetSceneSize(int width, int height);
  void ScrollTo(int x, int y, int redraw);
  void ScrollBy(int dx, int dy) { ScrollTo(viewport_.scrollX + dx, viewport_.scrollY + dy, 1); }

  // Draws one frame into `host` (the host's buffer at its logical size, in the
  // device's format). -1 when nothing changed since the last frame.
  int RenderFrame(uint32_t frameTime, PixelBuffer& host);
  void AddDirtyRect(int left, int top, int right, int bottom);
  void InvalidateAll() { AddDirtyRect(0, 0, backBuffer_.width, backBuffer_.height); }
  // Blits a picture into the kept background and marks its place dirty.
  void DrawToBackground(const PictureRef& picture, EntityTransform transform, double opacity,
                        uint32_t backColour);

  const PixelBuffer& GetBackBuffer() const { return backBuffer_; }
  void GetViewport(ScreenViewport* out) const { *out = viewport_; }
  const ScreenViewport& Viewport() const { return viewport_; }
  int TakeScreenChanged() {
    int changed = screenChanged_;
    screenChanged_ = 0;
    return changed;
  }
  int ScreenChanged() const { return screenChanged_; }
  uint32_t FrameTime() const { return frameTime_; }
  int DeviceBytesPerPixel() const { return deviceBytes_; }

  // Sprite operations, forwarded to layer n.
  uint32_t AddSprite(int n, uint32_t entityId, EntityTransform* transform, double alpha, int visible,
                     EntityDrawRecord* drawRecord) override;
  void UpdateSprite(int n, uint32_t key, int visible, int zArg, double alpha) override;
  void UpdateSpriteTransform(int n, uint32_t key, int visible, int zArg, double alpha,
                             EntityTransform* transform) override;
  void RemoveSprite(int n, uint32_t key) override;
  int SetSpriteMouseSensitive(int n, uint32_t key, int on) override;
  void SetFocusSprite(uint32_t key) override { layers_[4].SetFocus(key); }
  void RemoveFocusSprite(uint32_t key) override { layers_[4].RemoveFocus(key); }
  uint32_t GetFocusEntity() override { return layers_[4].GetFocusEntity(); }
  int GetTopZ(int n, int all) override;
  uint32_t GetLayerEntity(int n, uint32_t key) override;
  SpritePoint ScreenToLayer(int n, int x, int y) override;
  SpritePoint LayerToScreen(int n, int x, int y) const;
  uint32_t HitTest(int x, int y) const;
  int CaptureFrame(PixelBuffer& out) override;

  ScreenLayer& Layer(int n) { return layers_[n]; }
  // Whether pixel (x, y) of a sprite's unrotated frame is solid, by its draw record.
  static bool SpritePixelHits(const LayerSprite& sprite, int x, int y, void* context);
  const std::vector<platform::Rect>& DirtyList() const { return dirty_; }

 private:
  bool ValidLayer(int n) const { return n >= 0 && n < kScreenLayerCount; }
  void CreateSurfaces(int width, int height);
  int EnsureSurfaces(int width, int height);
  void SetLayerView(int n);
  void ClampScroll();
  void DrawBackground(PixelBuffer& target) const;
  void PrepareBackBuffer();
  void DrawLayer(int n);
  void DrawSprite(int n, const LayerSprite& sprite);
  void DrawRecordAt(int n, const EntityDrawRecord* record, EntityTransform& transform, double alpha);
  void DrawPoints(int n, const LinePointList& list, const EntityTransform& transform, double alpha);
  void WriteFrame(PixelBuffer& host);

  uint8_t deviceBits_ = 32;
  uint8_t deviceBytes_ = 4;
  int screenChanged_ = 0;
  int fullRedraw_ = 0;
  ResourceManager* resources_ = nullptr;
  PixelBuffer backBuffer_;
  std::vector<uint8_t> backPixels_;
  int backgroundMode_ = 4;
  std::vector<uint8_t> keptBackground_;
  std::vector<uint8_t> deviceCopy_;  // the frame in the device's format when it has 2 or 3 bytes per pixel
  int backgroundFlags_ = 0;
  uint32_t backgroundColour_ = 0;
  ScreenViewport viewport_;
  ScreenLayer layers_[kScreenLayerCount];
  std::vector<platform::Rect> dirty_;
  uint32_t frameTime_ = 0;
  EngineImage canvasImage_;  // hands a canvas's pixels to the blitter
};
