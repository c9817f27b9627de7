/*
 * Keeps a 32-bit picture inside an entity and draws into it in memory. Create hangs a CanvasData
 * on the entity's draw record; the other functions fetch it through Data and do nothing when the
 * entity is not a canvas. Colours arrive with red in the low byte and are stored with blue there,
 * the key colour getting alpha 0. Text and pictures are drawn by other code straight into the
 * buffer, so those paths end with KeyToTransparent. The buffer points into the canvas's storage,
 * so code that reallocates the storage must renew that pointer.
 */
#include "engine/render/canvas_entity.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/render/blitter.h"
#include "engine/render/blitter_geometry.h"
#include "engine/resource/resource_manager.h"

// Swaps red and blue and adds alpha: 0x0000FF becomes 0xFFFF0000, while the default key 0xFF00FF
// becomes 0x00FF00FF. The key test compares all 32 bits, so a colour with its top byte set does
// not match that key.
uint32_t CanvasData::ColorToPixel(uint32_t colour) const {
  const uint32_t b = (colour >> 16) & 0xFF;
  const uint32_t g = (colour >> 8) & 0xFF;
  const uint32_t r = colour & 0xFF;
  const uint32_t a = colour == keyColour ? 0 : 255;
  return b | (g << 8) | (r << 16) | (a << 24);
}

// Points outside the canvas are dropped, which lets the line code pass unclipped coordinates. Rows
// are buffer.width pixels of 4 bytes with no padding.
void CanvasData::SetPixel(int x, int y, uint32_t colour) {
  if (x < 0 || y < 0 || x >= buffer.width || y >= buffer.height) return;
  const uint32_t p = ColorToPixel(colour);
  std::memcpy(buffer.pixels + (size_t(y) * buffer.width + x) * 4, &p, 4);
}

void CanvasData::Clear() {
  // A key-coloured fill zeroes the colour bytes as well as alpha, so cleared pixels hold 0 rather
  // than the key colour.
  if (fillColour == keyColour) {
    std::fill(storage.begin(), storage.end(), 0);
    return;
  }
  const uint32_t p = ColorToPixel(fillColour);
  for (size_t i = 0; i + 4 <= storage.size(); i += 4) std::memcpy(&storage[i], &p, 4);
}

namespace CanvasEntity {

// The type check comes first, and the cast still yields null if the entity's data is of another
// kind. Callers rely on null as the sign to do nothing.
CanvasData* Data(const Entity& entity) {
  if (entity.GetType() != kEntityCanvas) return nullptr;
  return dynamic_cast<CanvasData*>(entity.GetKindData());
}

// A size below 1 leaves the entity as it was. Otherwise everything is built before the record is
// handed over, and the entity then owns it.
void Create(Entity& entity, int width, int height, int /*ignored*/, uint32_t fillColour) {
  if (width <= 0 || height <= 0) return;
  auto record = std::make_unique<EntityDrawRecord>();
  auto data = std::make_unique<CanvasData>();
  data->storage.assign(size_t(width) * size_t(height) * 4, 0);
  // Storage must have its final size before its address is taken. Moving the unique_ptr later does
  // not move the CanvasData, so the address stays valid.
  data->buffer = PixelBuffer{data->storage.data(), width, height, 4, data->keyColour};
  data->fillColour = fillColour;
  data->style.face = "宋体";
  // The default text size is half the canvas height: 64 gives 32.
  data->style.size = height / 2;
  data->style.weight = 400;
  data->style.wrap = 1;
  // Needs fillColour set first, since Clear reads it.
  data->Clear();
  record->typeCode = kEntityCanvas;
  record->kindCode = kDrawKindCanvas;
  record->width = width;
  record->height = height;
  record->kindData = std::move(data);
  entity.SetDrawRecord(std::move(record));
  entity.SetSize(width, height);
}

void Clear(Entity& entity) {
  if (CanvasData* data = Data(entity)) data->Clear();
}

// Wipes everything drawn so far, because the new colour is applied to the whole canvas at once.
void SetFillColor(Entity& entity, uint32_t colour) {
  if (CanvasData* data = Data(entity)) {
    data->fillColour = colour;
    data->Clear();
  }
}

void SetBackColor(Entity& entity, uint32_t colour) {
  if (CanvasData* data = Data(entity)) data->backColour = colour;
}

void SetPixel(Entity& entity, int x, int y, uint32_t colour) {
  if (CanvasData* data = Data(entity)) data->SetPixel(x, y, colour);
}

void DrawBorder(Entity& entity, uint32_t colour) {
  CanvasData* data = Data(entity);
  if (data == nullptr) return;
  const int w = data->buffer.width;
  const int h = data->buffer.height;
  for (int x = 0; x < w; ++x) data->SetPixel(x, 0, colour);
  for (int y = 0; y < h; ++y) data->SetPixel(0, y, colour);
  for (int y = 0; y < h; ++y) data->SetPixel(w - 1, y, colour);
  for (int x = 0; x < w; ++x) data->SetPixel(x, h - 1, colour);
}

void SetPenColor(Entity& entity, uint32_t colour) {
  if (CanvasData* data = Data(entity)) data->style.colour = colour;
}

void SetFont(Entity& entity, int size, int weight, std::string_view face) {
  if (CanvasData* data = Data(entity)) {
    data->style.size = size;
    data->style.weight = weight;
    data->style.face = std::string(face);
  }
}

// The pointer is kept but not owned, so the renderer must outlive its use here. Without takeStyle,
// or with a null renderer, the canvas keeps its own style.
void SetTextRenderer(Entity& entity, TextRenderer* renderer, bool takeStyle) {
  CanvasData* data = Data(entity);
  if (data == nullptr) return;
  data->textRenderer = renderer;
  if (renderer != nullptr && takeStyle) data->style = renderer->GetStyle();
}

namespace {

// Runs `use` on the canvas's renderer with the canvas's style, giving a
// shared renderer its own style back, or on a renderer made for the call.
template <typename Use>
void WithRenderer(CanvasData& data, Use use) {
  if (data.textRenderer != nullptr) {
    // A copy, so the next line cannot change it; other users of the shared renderer find their
    // style as they left it.
    const TextStyle saved = data.textRenderer->GetStyle();
    data.textRenderer->SetStyle(data.style);
    use(*data.textRenderer);
    data.textRenderer->SetStyle(saved);
    return;
  }
  TextRenderer renderer;
  // If set-up fails, `use` is not run and the caller is not told.
  if (!renderer.Init()) return;
  renderer.SetStyle(data.style);
  use(renderer);
}

}  // namespace

// The key pass runs over the whole canvas afterwards, so text pixels that come out in the key
// colour turn transparent too.
void DrawText(Entity& entity, int x, int y, std::string_view text) {
  CanvasData* data = Data(entity);
  if (data == nullptr) return;
  WithRenderer(*data, [&](TextRenderer& renderer) { renderer.Render(data->buffer, x, y, text); });
  KeyToTransparent(entity);
}

// Measures first, then scales the existing picture to that extent instead of clearing it. An
// extent below 1 on either side leaves the size unchanged.
void FitToText(Entity& entity, std::string_view text) {
  CanvasData* data = Data(entity);
  if (data == nullptr) return;
  TextExtent extent;
  WithRenderer(*data, [&](TextRenderer& renderer) { extent = renderer.Measure(0, 0, text); });
  Resize(entity, extent.width, extent.height);
  KeyToTransparent(entity);
}

void DrawLine(Entity& entity, int x0, int y0, int x1, int y1) {
  CanvasData* data = Data(entity);
  if (data == nullptr) return;
  const uint32_t pen = data->style.colour;
  // Vertical and horizontal lines, and a single point, include both ends. Handling them here also
  // keeps the divisors below from being zero.
  if (x0 == x1) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) data->SetPixel(x0, y, pen);
  } else if (y0 == y1) {
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) data->SetPixel(x, y0, pen);
  } else if (std::abs(y0 - y1) < std::abs(x0 - x1)) {
    // Steps along the longer axis so that no column is skipped; the swap makes dx positive. From
    // (0,0) to (4,2) the slope is 0.5 and k runs 0 to 3, giving y 0, 0, 1, 1.
    if (x1 < x0) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    const int dx = x1 - x0;
    const double slope = double(y1 - y0) / dx;
    for (int k = 0; k < dx; ++k) data->SetPixel(x0 + k, static_cast<int>(y0 + slope * k), pen);
  } else {
    // Steep lines and exact diagonals step by row instead, again from the smaller coordinate
    // upwards.
    if (y1 < y0) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    const int dy = y1 - y0;
    const double slope = double(x1 - x0) / dy;
    for (int k = 0; k < dy; ++k) data->SetPixel(static_cast<int>(x0 + slope * k), y0 + k, pen);
  }
  entity.Refresh();
}

void DrawRect(Entity& entity, int x0, int y0, int x1, int y1, int filled) {
  CanvasData* data = Data(entity);
  if (data == nullptr) return;
  const int maxX = data->buffer.width - 1;
  const int maxY = data->buffer.height - 1;
  // Corners may come in any order and are inclusive. On a canvas 100 wide, x from 90 to 150
  // becomes 90 to 99, so the outline's right edge is drawn at column 99.
  const int left = std::clamp(std::min(x0, x1), 0, maxX);
  const int right = std::clamp(std::max(x0, x1), 0, maxX);
  const int top = std::clamp(std::min(y0, y1), 0, maxY);
  const int bottom = std::clamp(std::max(y0, y1), 0, maxY);
  // A rectangle wholly to one side collapses to a single clamped column or row and is dropped
  // here, as is one only a pixel wide or high.
  if (left == right || top == bottom) return;
  const uint32_t pen = data->style.colour;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (filled || y == top || y == bottom || x == left || x == right) data->SetPixel(x, y, pen);
    }
  }
  entity.Refresh();
}

// Id 0 means no picture, and an unknown id is ignored as well; neither triggers a refresh.
void DrawImageCentered(Entity& entity, int x, int y, const PictureRef& picture, int width, int height,
                       double angle, double opacity, uint32_t backColour) {
  CanvasData* data = Data(entity);
  if (data == nullptr || picture.pictureId == 0) return;
  const EngineImage* image = GetResourceManager().GetImageById(picture.pictureId);
  if (image == nullptr) return;
  EntityTransform placement;
  placement.drawX = x;
  placement.drawY = y;
  placement.width = width != 0 ? width : data->buffer.width;
  placement.height = height != 0 ? height : data->buffer.height;
  placement.angle = angle;
  placement.radius = static_cast<int>(RotatedRadius(placement.width, placement.height));
  platform::Rect bound = RotatedBounds(placement);
  platform::Rect meet;
  // Only whether they overlap matters: `meet` is not used afterwards. A picture wholly off the
  // canvas ends here, before any drawing.
  if (!platform::IntersectRect(&meet, bound, {0, 0, data->buffer.width, data->buffer.height})) return;
  // Copies the buffer's description, not its pixels, so drawing reaches the canvas while the key
  // set next stays on the copy.
  PixelBuffer target = data->buffer;
  target.colourKey = data->keyColour;
  ::DrawImage(target, placement, *image, picture.sourceX, picture.sourceY, picture.width, picture.height,
              opacity, backColour);
  KeyToTransparent(entity);
}

void DrawImage(Entity& entity, int x, int y, const PictureRef& picture, int width, int height,
               double angle, double opacity, uint32_t backColour) {
  CanvasData* data = Data(entity);
  if (data == nullptr) return;
  const int w = width != 0 ? width : data->buffer.width;
  const int h = height != 0 ? height : data->buffer.height;
  // Half the size is rounded up: width 5 at x 10 gives centre 13, width 4 gives 12. Sizes of 0 are
  // passed on as they are and resolved the same way there.
  DrawImageCentered(entity, x + (w + 1) / 2, y + (h + 1) / 2, picture, width, height, angle, opacity,
                    backColour);
}

// Clears alpha wherever the three colour bytes equal the key, leaving those bytes and all other
// pixels alone. It covers the whole canvas, not just what was drawn last, and does the refresh for
// its callers.
void KeyToTransparent(Entity& entity) {
  CanvasData* data = Data(entity);
  if (data == nullptr) return;
  const uint8_t b = (data->keyColour >> 16) & 0xFF;
  const uint8_t g = (data->keyColour >> 8) & 0xFF;
  const uint8_t r = data->keyColour & 0xFF;
  for (size_t i = 0; i + 4 <= data->storage.size(); i += 4) {
    uint8_t* p = &data->storage[i];
    if (p[0] == b && p[1] == g && p[2] == r) p[3] = 0;
  }
  entity.Refresh();
}

// Stretches the present picture to the new size by nearest scaling. The scaled copy is separate
// memory, so the old storage can be overwritten from it.
void Resize(Entity& entity, int width, int height) {
  CanvasData* data = Data(entity);
  if (data == nullptr || width < 1 || height < 1) return;
  if (width == data->buffer.width && height == data->buffer.height) return;
  std::unique_ptr<uint8_t[]> scaled = ScaleImage32(data->storage.data(), data->buffer.width, 0, 0,
                                                   data->buffer.width, data->buffer.height, width, height);
  if (!scaled) return;
  data->storage.assign(scaled.get(), scaled.get() + size_t(width) * size_t(height) * 4);
  // The assignment may have moved the storage, so the old address must not be used again; this
  // also ends the validity of pointers obtained from GetPixels.
  data->buffer.pixels = data->storage.data();
  data->buffer.width = width;
  data->buffer.height = height;
  EntityDrawRecord* record = entity.GetDrawRecord();
  record->width = width;
  record->height = height;
}

// Gives direct access to the canvas's own memory, with no copy. Writes through it bypass the key
// handling and the refresh.
uint8_t* GetPixels(const Entity& entity) {
  CanvasData* data = Data(entity);
  return data ? data->buffer.pixels : nullptr;
}

}  // namespace CanvasEntity
