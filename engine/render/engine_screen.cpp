/*
 * Composes each frame from sprites and queued regions held by the layers. RenderFrame gathers the
 * regions as dirty rectangles, paints the background over the back buffer, draws the layers in
 * ascending order and has WriteFrame convert the result and copy the dirty places to the host. The
 * shared state is viewport_: a change to its scroll or size is clamped first and then handed to
 * the layers, which recompute what is in view. InitDevice sets the pixel depth that the buffers
 * are sized for, so it comes before the first frame.
 */
#include "engine/render/engine_screen.h"

#include <algorithm>
#include <cstring>

#include "engine/core/anim_entity.h"
#include "engine/core/copy_entity.h"
#include "engine/core/entity_draw_record.h"
#include "engine/core/particle_entity.h"
#include "engine/core/track_entity.h"
#include "engine/render/blitter.h"
#include "engine/render/blitter_geometry.h"
#include "engine/render/canvas_entity.h"
#include "engine/render/device_format.h"
#include "engine/render/line_entity.h"
#include "engine/resource/resource_manager.h"

// The layers call SpritePixelHits back for sprites that ask for pixel-exact hits. It is static and
// works from the sprite alone, so the context pointer goes unused.
EngineScreen::EngineScreen() : resources_(&GetResourceManager()) {
  backBuffer_.colourKey = 0xFF00FF;
  for (ScreenLayer& layer : layers_) layer.SetPixelHitTest(&EngineScreen::SpritePixelHits, this);
}

EngineScreen::~EngineScreen() = default;

// The order matters: deviceBytes_ must be known before CreateSurfaces sizes deviceCopy_, and the
// cleared flags keep CreateSurfaces from painting a kept background. The final scroll goes through
// the clamp: at width 640 it asks for 321, but 640 < 320 + 321, so scrollX becomes 320.
void EngineScreen::InitDevice(int deviceBitsPerPixel, int width, int height) {
  deviceBits_ = static_cast<uint8_t>(deviceBitsPerPixel);
  deviceBytes_ = static_cast<uint8_t>(deviceBitsPerPixel / 8);
  backgroundFlags_ = 0;
  SetSceneSize(width, height);
  CreateSurfaces(width, height);
  ScrollTo(width / 2 + 1, height / 2 + 1, 1);
}

// Rebuilds everything that depends on the viewport size. The buffers come back zeroed and the kept
// background gets only its plain fill, so pictures put there by DrawToBackground do not survive a
// resize.
void EngineScreen::CreateSurfaces(int width, int height) {
  viewport_.width = width;
  viewport_.height = height;
  viewport_.centreX = width / 2;
  viewport_.centreY = height / 2;
  ClampScroll();
  for (int n = 0; n < kScreenLayerCount; ++n) SetLayerView(n);
  // A negative width or height counts as zero pixels, which keeps the conversion to size_t from
  // producing a huge allocation.
  const size_t pixels = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
  backPixels_.assign(pixels * 4, 0);
  // assign may move the storage, so the pointer has to be taken again after every resize.
  backBuffer_.pixels = backPixels_.data();
  backBuffer_.width = width;
  backBuffer_.height = height;
  keptBackground_.assign(pixels * 4, 0);
  deviceCopy_.clear();
  // Hosts with 4 bytes per pixel are served straight from the back buffer and need no copy.
  if (deviceBytes_ == 2 || deviceBytes_ == 3) deviceCopy_.assign(pixels * deviceBytes_, 0);
  if (backgroundFlags_ & 1) {
    PixelBuffer kept{keptBackground_.data(), width, height, 4, 0xFF00FF};
    DrawBackground(kept);
  }
}

// Returns 1 when the surfaces were rebuilt and 0 when the size already matched.
int EngineScreen::EnsureSurfaces(int width, int height) {
  if (width == viewport_.width && height == viewport_.height) return 0;
  CreateSurfaces(width, height);
  return 1;
}

void EngineScreen::SetLayerView(int n) {
  ScreenViewport view = viewport_;
  // With the scroll equal to the centre, the shift between layer and screen coordinates is zero,
  // which is what pins these layers to the screen.
  if (n >= 3) {
    view.scrollX = view.centreX;
    view.scrollY = view.centreY;
    layers_[n].SetBounds({0, 0, viewport_.width, viewport_.height});
  }
  layers_[n].SetView(view);
}

// Keeps the viewport inside the scene; the scroll is the scene point shown at the viewport's
// centre. The near edge is checked last and therefore wins when the scene is smaller than the
// viewport: with scene 400, centre 320 and scroll 320, the first test gives 80 and the second
// brings it back to 320, so the scene starts at the left edge.
void EngineScreen::ClampScroll() {
  ScreenViewport& v = viewport_;
  if (v.sceneWidth < v.centreX + v.scrollX) v.scrollX = v.sceneWidth - v.centreX;
  if (v.scrollX - v.centreX < 0) v.scrollX = v.centreX;
  if (v.sceneHeight < v.centreY + v.scrollY) v.scrollY = v.sceneHeight - v.centreY;
  if (v.scrollY - v.centreY < 0) v.scrollY = v.centreY;
}

// Only stores the mode: no region is queued, so the change shows when something else causes a
// frame. Mode 4 fills with the background colour, other values with zero bytes.
int EngineScreen::SetBackgroundMode(int mode) {
  backgroundMode_ = mode;
  return 999999;
}

int EngineScreen::SetDrawMode(int /*mode*/) { return 0; }

// Also resets the scene to the viewport's size and the scroll to its centre. Bit 0 of flags
// selects a kept background, painted once here and copied for each frame; without it the fill is
// repeated for each frame.
int EngineScreen::SetBackgroundColor(uint32_t colour, int flags) {
  viewport_.scrollX = viewport_.centreX;
  viewport_.scrollY = viewport_.centreY;
  SetSceneSize(viewport_.width, viewport_.height);
  backgroundFlags_ = flags;
  backgroundMode_ = 4;
  backgroundColour_ = colour;
  if (flags & 1) {
    PixelBuffer kept{keptBackground_.data(), viewport_.width, viewport_.height, 4, 0xFF00FF};
    DrawBackground(kept);
  }
  AddDirtyRect(0, 0, viewport_.width, viewport_.height);
  return 999999;
}

// Affects the scrolling layers only; layers 3 and 4 take their bounds from SetLayerView.
void EngineScreen::SetSceneSize(int width, int height) {
  viewport_.sceneWidth = width;
  viewport_.sceneHeight = height;
  ClampScroll();
  for (int n = 0; n < 3; ++n) {
    layers_[n].SetBounds({0, 0, width, height});
    // The clamp (and SetBackgroundColor's reset) may have moved the scroll.
    layers_[n].SetScroll(viewport_);
  }
}

// (x, y) is the scene point wanted at the viewport's centre. A nonzero redraw refills a kept
// background with the plain fill, which wipes pictures blitted into it; pass 0 to keep them.
void EngineScreen::ScrollTo(int x, int y, int redraw) {
  viewport_.scrollX = x;
  viewport_.scrollY = y;
  ClampScroll();
  if ((backgroundFlags_ & 1) && redraw) {
    PixelBuffer kept{keptBackground_.data(), viewport_.width, viewport_.height, 4, 0xFF00FF};
    DrawBackground(kept);
  }
  // SetScroll makes each layer queue the old and new places of its sprites, so no dirty rectangle
  // is added here.
  for (int n = 0; n < 3; ++n) layers_[n].SetScroll(viewport_);
}

void EngineScreen::DrawBackground(PixelBuffer& target) const {
  if (target.pixels == nullptr) return;
  const size_t count = size_t(target.width) * size_t(target.height);
  if (backgroundMode_ != 4) {
    std::memset(target.pixels, 0, count * 4);
    return;
  }
  // The target stores B, G, R, A, so bits 16 to 23 of the colour are blue and the lowest byte is
  // red: 0xFF8000 becomes the bytes FF 80 00 FF, full blue and half green.
  const uint8_t pixel[4] = {uint8_t(backgroundColour_ >> 16), uint8_t(backgroundColour_ >> 8),
                            uint8_t(backgroundColour_), 255};
  const int w = std::min(viewport_.width, target.width);
  const int h = std::min(viewport_.height, target.height);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = target.pixels + size_t(y) * target.width * 4;
    for (int x = 0; x < w; ++x) std::memcpy(row + x * 4, pixel, 4);
  }
}

// Takes screen coordinates. Layers queue regions as transforms, so the rectangle is rewritten as
// an unrotated one: left 10 and right 15 give width 5 and centre 13, and the layer gets back 13 -
// 3 = 10 as the left edge.
void EngineScreen::AddDirtyRect(int left, int top, int right, int bottom) {
  EntityTransform t;
  t.width = right - left;
  t.height = bottom - top;
  // The layer turns the region back with left = draw x - (w+1)/2: round the
  // same way, or an odd-sized rectangle loses its last column or row.
  t.centreX = t.drawX = left + (t.width + 1) / 2;
  t.centreY = t.drawY = top + (t.height + 1) / 2;
  t.radius = static_cast<int>(RotatedRadius(t.width, t.height));
  layers_[0].QueueRegion(t);
  screenChanged_ = 1;
}

// Overwrites the whole back buffer, not just the dirty places. Since DrawLayer then draws only
// sprites that meet a dirty rectangle, the pixels outside those rectangles can lack sprites and
// must not reach the host.
void EngineScreen::PrepareBackBuffer() {
  if (backgroundFlags_ & 1) {
    std::memcpy(backPixels_.data(), keptBackground_.data(), std::min(backPixels_.size(), keptBackground_.size()));
  } else {
    DrawBackground(backBuffer_);
  }
}

// A full redraw does not force a frame by itself: some layer must still report a change, or the
// result is -1 and the host stays untouched.
int EngineScreen::RenderFrame(uint32_t frameTime, PixelBuffer& host) {
  // Stored before the early return, so the clock moves on even when nothing is drawn; frame tracks
  // are stepped with it.
  frameTime_ = frameTime;
  bool changed = false;
  for (const ScreenLayer& layer : layers_) changed = changed || layer.HasChanges();
  if (!changed) return -1;
  dirty_.clear();
  if (fullRedraw_) {
    // The queues are emptied even though one rectangle covers everything; otherwise the same
    // regions would cause another frame next time.
    std::vector<platform::Rect> discarded;
    for (ScreenLayer& layer : layers_) layer.CollectDirtyRects(discarded);
    dirty_.push_back({0, 0, viewport_.width, viewport_.height});
  } else {
    for (ScreenLayer& layer : layers_) layer.CollectDirtyRects(dirty_);
  }
  // Has to run before the background is painted, because a resize replaces the back buffer. It
  // also makes the frame and the host the same size for CopyRect.
  EnsureSurfaces(host.width, host.height);
  PrepareBackBuffer();
  for (int n = 1; n < kScreenLayerCount; ++n) DrawLayer(n);
  WriteFrame(host);
  screenChanged_ = 1;
  return 0;
}

// The layer hands over its sprites in draw order, lowest z first, so later ones paint over earlier
// ones. The draw vector is only scratch space and is emptied again afterwards.
void EngineScreen::DrawLayer(int n) {
  ScreenLayer& layer = layers_[n];
  if (fullRedraw_) {
    layer.CollectAllSprites();
  } else {
    layer.CollectDirtySprites(dirty_);
  }
  for (const LayerSprite& sprite : layer.DrawVector()) DrawSprite(n, sprite);
  layer.ClearDrawVector();
}

// Copies rows of `rect` from a frame in the device format into the host.
static void CopyRect(const uint8_t* frame, int frameWidth, PixelBuffer& host, int bytes, platform::Rect rect) {
  // Dirty rectangles may reach past the screen, for example around a sprite half outside it;
  // clipping keeps the row copies inside the host.
  platform::Rect bounds{0, 0, host.width, host.height};
  if (!platform::IntersectRect(&rect, rect, bounds)) return;
  const size_t rowBytes = size_t(rect.Width()) * bytes;
  for (int y = rect.top; y < rect.bottom; ++y) {
    std::memcpy(host.pixels + (size_t(y) * host.width + rect.left) * bytes,
                frame + (size_t(y) * frameWidth + rect.left) * bytes, rowBytes);
  }
}

// Converts the complete back buffer even when only a few rectangles are copied afterwards. At 4
// bytes per pixel frame keeps pointing at the back buffer and no conversion takes place.
void EngineScreen::WriteFrame(PixelBuffer& host) {
  const size_t count = size_t(backBuffer_.width) * size_t(backBuffer_.height);
  const uint8_t* frame = backPixels_.data();
  if (deviceBytes_ == 2) {
    ConvertTo565(backPixels_.data(), reinterpret_cast<uint16_t*>(deviceCopy_.data()), count);
    frame = deviceCopy_.data();
  } else if (deviceBytes_ == 3) {
    ConvertTo24(backPixels_.data(), deviceCopy_.data(), count);
    frame = deviceCopy_.data();
  }
  if (host.pixels == nullptr) return;
  if (fullRedraw_) {
    CopyRect(frame, backBuffer_.width, host, deviceBytes_, {0, 0, backBuffer_.width, backBuffer_.height});
    return;
  }
  for (const platform::Rect& rect : dirty_) CopyRect(frame, backBuffer_.width, host, deviceBytes_, rect);
}

// The whole scene, drawn afresh; copies no more than fits into `out`.
int EngineScreen::CaptureFrame(PixelBuffer& out) {
  // A rectangle over the whole viewport lets the shown sprites pass the dirty test without
  // switching fullRedraw_ on. The entry stays until the next RenderFrame clears the list; the
  // layers' queued regions are not consumed, so that frame still delivers them.
  dirty_.push_back({0, 0, viewport_.width, viewport_.height});
  PrepareBackBuffer();
  for (int n = 1; n < kScreenLayerCount; ++n) DrawLayer(n);
  // The copy is one run of bytes without regard to rows, so lines match up only if out is as wide
  // as the viewport.
  const size_t room = size_t(std::max(out.width, 0)) * size_t(std::max(out.height, 0)) * 4;
  if (out.pixels != nullptr) std::memcpy(out.pixels, backPixels_.data(), std::min(room, backPixels_.size()));
  return 0;
}

// Returns the sprite's key, or 0 for a layer outside 0 to 4; lookups treat key 0 as no sprite.
uint32_t EngineScreen::AddSprite(int n, uint32_t entityId, EntityTransform* transform, double alpha,
                                 int visible, EntityDrawRecord* drawRecord) {
  if (!ValidLayer(n)) return 0;
  return layers_[n].AddSprite(entityId, transform, alpha, visible, drawRecord);
}

void EngineScreen::UpdateSprite(int n, uint32_t key, int visible, int zArg, double alpha) {
  if (ValidLayer(n)) layers_[n].UpdateSprite(key, visible, zArg, alpha);
}

void EngineScreen::UpdateSpriteTransform(int n, uint32_t key, int visible, int zArg, double alpha,
                                         EntityTransform* transform) {
  if (ValidLayer(n)) layers_[n].UpdateSpriteTransform(key, visible, zArg, alpha, transform);
}

void EngineScreen::RemoveSprite(int n, uint32_t key) {
  if (ValidLayer(n)) layers_[n].RemoveSprite(key);
}

int EngineScreen::SetSpriteMouseSensitive(int n, uint32_t key, int on) {
  return ValidLayer(n) ? layers_[n].SetMouseSensitive(key, on) : 0;
}

// An invalid layer answers 100000 rather than 0, which is what an empty layer gives.
int EngineScreen::GetTopZ(int n, int all) {
  if (!ValidLayer(n)) return 100000;
  return layers_[n].GetTopZ(all);
}

uint32_t EngineScreen::GetLayerEntity(int n, uint32_t key) {
  return ValidLayer(n) ? layers_[n].FindEntity(key) : 0;
}

// Layer 0 carries only dirty rectangles and is never hit.
uint32_t EngineScreen::HitTest(int x, int y) const {
  // Runs from the front layer to the back, so the first hit is the one drawn on top.
  for (int n = 4; n >= 1; --n) {
    uint32_t hit = layers_[n].HitTest(x, y);
    if (hit != 0) return hit;
  }
  return 0;
}

// For an invalid layer the point comes back unchanged.
SpritePoint EngineScreen::ScreenToLayer(int n, int x, int y) {
  PointI p = ValidLayer(n) ? layers_[n].ToLayer(x, y) : PointI{x, y};
  return {p.x, p.y};
}

SpritePoint EngineScreen::LayerToScreen(int n, int x, int y) const {
  PointI p = ValidLayer(n) ? layers_[n].ToScreen(x, y) : PointI{x, y};
  return {p.x, p.y};
}

// A copy draws its source's record with its own transform and alpha. The source is looked up by
// key at each draw, so once it is removed the copy draws nothing; whether the source itself is
// visible does not matter. A copy of a copy is refused, which rules out endless chains.
void EngineScreen::DrawSprite(int n, const LayerSprite& sprite) {
  const EntityDrawRecord* record = sprite.drawRecord;
  if (record != nullptr && record->typeCode == kEntityCopy) {
    auto* copy = dynamic_cast<const CopyKindData*>(record->kindData.get());
    if (copy == nullptr || !ValidLayer(copy->sourceLayer)) return;
    const LayerSprite* source = layers_[copy->sourceLayer].FindSprite(copy->sourceKey);
    if (source == nullptr || source->drawRecord == nullptr || source->drawRecord->typeCode == kEntityCopy) return;
    DrawRecordAt(n, source->drawRecord, *sprite.live, sprite.alpha);
    return;
  }
  DrawRecordAt(n, record, *sprite.live, sprite.alpha);
}

void EngineScreen::DrawPoints(int n, const LinePointList& list, const EntityTransform& transform, double alpha) {
  // The offset is the layer point under the screen's top left corner. With offset (100, 50), layer
  // point (130, 70) lands on pixel (30, 20).
  const PointI offset = layers_[n].ToLayer(0, 0);
  platform::Rect area{offset.x, offset.y, offset.x + viewport_.width, offset.y + viewport_.height};
  if (transform.drawFlags & kDrawClipRect) {
    platform::Rect clip = transform.clip;  // screen coordinates
    platform::OffsetRect(&clip, offset.x, offset.y);
    platform::IntersectRect(&area, area, clip);
  }
  DrawPointList(backBuffer_, offset.x, offset.y, area, list, alpha);
}

// Draws one record by its type. A record whose data has another type, or whose picture cannot be
// found, is skipped without an error.
void EngineScreen::DrawRecordAt(int n, const EntityDrawRecord* record, EntityTransform& transform, double alpha) {
  if (record == nullptr) return;
  switch (record->typeCode) {
    case kEntityAnim: {
      auto* data = dynamic_cast<const AnimKindData*>(record->kindData.get());
      if (data == nullptr || record->pictureId == 0) return;
      const EngineImage* image = resources_->GetImageById(record->pictureId);
      if (image == nullptr) return;
      const PictureRef& p = data->picture;
      DrawImage(backBuffer_, transform, *image, p.sourceX, p.sourceY, p.width, p.height, alpha,
                data->backColour);
      return;
    }
    case kEntityCanvas: {
      auto* data = dynamic_cast<const CanvasData*>(record->kindData.get());
      if (data == nullptr || data->buffer.pixels == nullptr) return;
      // Starting from an empty image keeps settings of the previously drawn canvas out of this
      // one. The pixels are borrowed from the canvas, not copied, and the size is held in 16 bits.
      canvasImage_ = EngineImage{};
      canvasImage_.width = static_cast<uint16_t>(data->buffer.width);
      canvasImage_.height = static_cast<uint16_t>(data->buffer.height);
      canvasImage_.pixels = data->buffer.pixels;
      canvasImage_.pixelBytes = uint32_t(data->buffer.width) * uint32_t(data->buffer.height) * 4;
      canvasImage_.flags = kImageAlpha;
      DrawImage(backBuffer_, transform, canvasImage_, 0, 0, data->buffer.width, data->buffer.height, alpha,
                data->backColour);
      return;
    }
    case kEntityLine: {
      auto* list = dynamic_cast<const LinePointList*>(record->kindData.get());
      if (list != nullptr) DrawPoints(n, *list, transform, alpha);
      return;
    }
    case kEntityTrack: {
      auto* track = dynamic_cast<TrackKindData*>(record->kindData.get());
      if (track == nullptr) return;
      // Tracks advance as a side effect of being drawn, and before their state is read, so the
      // picture below is the current one. A track that is not drawn in a frame is not stepped
      // here.
      if (track->state.flags & kTrackPlaying) StepFrameTrack(*track, frameTime_);
      const TrackState& s = track->state;
      const EngineImage* image = s.picture != 0 ? resources_->GetImageById(s.picture) : nullptr;
      if (image == nullptr) return;
      // The offsets go into a local transform; adding them to the live one would make the sprite
      // drift further with each frame.
      EntityTransform at = transform;
      at.drawX += s.offsetX;
      at.drawY += s.offsetY;
      DrawImage(backBuffer_, at, *image, s.sourceX, s.sourceY, transform.width, transform.height, alpha,
                kNoColour);
      return;
    }
    case kEntityParticle: {
      auto* data = dynamic_cast<ParticleData*>(record->kindData.get());
      if (data == nullptr || data->texture.empty()) return;
      const EngineImage texture = data->TextureImage();
      for (const Particle& p : data->particles) {
        // Expired particles can still be in the list and are passed over.
        if (p.life <= 0) continue;
        EntityTransform at = transform;  // particles sit at offsets from the sprite's centre
        at.drawX += p.x;
        at.drawY += p.y;
        DrawImage(backBuffer_, at, texture, 0, 0, data->textureWidth, data->textureHeight, alpha * p.alpha,
                  kNoColour);
      }
      return;
    }
    default:  // record lists draw nothing
      return;
  }
}

// Draws into the kept background, which PrepareBackBuffer uses only while bit 0 of
// backgroundFlags_ is set. The picture stays there until the fill is painted again by
// SetBackgroundColor, by ScrollTo with redraw or by a resize.
void EngineScreen::DrawToBackground(const PictureRef& picture, EntityTransform transform, double opacity,
                                    uint32_t backColour) {
  if (picture.pictureId == 0) return;
  const EngineImage* image = resources_->GetImageById(picture.pictureId);
  if (image == nullptr) return;
  PixelBuffer kept{keptBackground_.data(), viewport_.width, viewport_.height, 4, 0xFF00FF};
  DrawImage(kept, transform, *image, picture.sourceX, picture.sourceY, picture.width, picture.height, opacity,
            backColour);
  const platform::Rect bound = RotatedBounds(transform);
  AddDirtyRect(bound.left, bound.top, bound.right, bound.bottom);
}

// Expects x and y counted from the top left of the sprite with its rotation already undone, as
// ScreenLayer::HitTest supplies them.
bool EngineScreen::SpritePixelHits(const LayerSprite& sprite, int x, int y, void* /*context*/) {
  const EntityDrawRecord* record = sprite.drawRecord;
  if (record == nullptr || x < 0 || y < 0) return false;
  if (record->typeCode == kEntityAnim) {
    auto* data = dynamic_cast<const AnimKindData*>(record->kindData.get());
    const EngineImage* image = data ? data->Image() : nullptr;
    if (image == nullptr || image->pixels == nullptr || x >= image->width || y >= image->height) return false;
    // Frames are stacked vertically in one picture: at 32 by 32 pixels, point (5, 3) of frame 2
    // has index 5 + (3 + 64) * 32 = 2149.
    const size_t index = size_t(x) + (size_t(y) + size_t(data->frame) * image->height) * image->width;
    const size_t bytes = image->BytesPerPixel();
    // Rejects a frame number or picture size that would read past the end of the pixel data.
    if ((index + 1) * bytes > image->pixelBytes) return false;
    const uint8_t* p = image->pixels + index * bytes;
    // Unindexed pixels are solid when their alpha byte is nonzero. Indexed ones must differ from
    // the colour key, and in the two-byte form the second byte must be nonzero too.
    if (!image->IsIndexed()) return p[3] != 0;
    if (bytes == 1) return p[0] != image->colourKey;
    return p[0] != image->colourKey && p[1] != 0;
  }
  if (record->typeCode == kEntityCanvas) {
    auto* data = dynamic_cast<const CanvasData*>(record->kindData.get());
    if (data == nullptr || x >= data->buffer.width || y >= data->buffer.height) return false;
    return data->buffer.pixels[(size_t(y) * data->buffer.width + x) * 4 + 3] != 0;
  }
  // Lines, tracks, particles and copies have no pixel test, so with pixel-exact hits switched on
  // they are never hit.
  return false;
}
