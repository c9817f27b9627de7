#pragma once
// The canvas entity: an entity that owns a 32-bit pixel buffer of its own size,
// filled by code (pixels, lines, rectangles, pictures) and drawn by the screen
// as a picture with alpha.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/picture_ref.h"
#include "engine/core/pixel_buffer.h"
#include "engine/render/text_renderer.h"

class CanvasData : public EntityKindData, public EntityCanvas {
 public:
  EntityCanvas* Canvas() override { return this; }
  void Clear() override;
  PixelBuffer& Pixels() override { return buffer; }

  // B, G, R of the colour; alpha 0 when it is the key colour, else 255.
  uint32_t ColorToPixel(uint32_t colour) const;
  void SetPixel(int x, int y, uint32_t colour);

  PixelBuffer buffer;  // width x height, colour key = the key colour
  std::vector<uint8_t> storage;
  uint32_t fillColour = 0;
  uint32_t keyColour = 0xFF00FF;
  uint32_t backColour = 0xFF00FF;
  // Null: each text call makes a renderer of its own.
  TextRenderer* textRenderer = nullptr;
  // Its colour is also the pen of lines, rectangles and pixels.
  TextStyle style;
};

namespace CanvasEntity {

void Create(Entity& entity, int width, int height, int ignored, uint32_t fillColour);
CanvasData* Data(const Entity& entity);
void Clear(Entity& entity);
void SetFillColor(Entity& entity, uint32_t colour);
void SetBackColor(Entity& entity, uint32_t colour);
void SetPixel(Entity& entity, int x, int y, uint32_t colour);
void DrawBorder(Entity& entity, uint32_t colour);
void SetPenColor(Entity& entity, uint32_t colour);
void SetFont(Entity& entity, int size, int weight, std::string_view face);
// The renderer to share (not owned; null = one per call); with `takeStyle`
// the canvas takes the renderer's current style.
void SetTextRenderer(Entity& entity, TextRenderer* renderer, bool takeStyle);
void DrawLine(Entity& entity, int x0, int y0, int x1, int y1);
void DrawRect(Entity& entity, int x0, int y0, int x1, int y1, int filled);
// A picture region centred on (x, y), or with (x, y) its top-left corner; a
// width or height of 0 means the canvas's.
void DrawImageCentered(Entity& entity, int x, int y, const PictureRef& picture, int width, int height,
                       double angle, double opacity, uint32_t backColour);
void DrawImage(Entity& entity, int x, int y, const PictureRef& picture, int width, int height,
               double angle, double opacity, uint32_t backColour);
// Marked-up text with its top-left at (x, y), in the canvas's style; a
// shared renderer gets its own style back afterwards.
void DrawText(Entity& entity, int x, int y, std::string_view text);
// Resizes the canvas to the extent of the text in the canvas's style.
void FitToText(Entity& entity, std::string_view text);
void KeyToTransparent(Entity& entity);
void Resize(Entity& entity, int width, int height);
inline void Rescale(Entity& entity, int width, int height) { Resize(entity, width, height); }
uint8_t* GetPixels(const Entity& entity);

}  // namespace CanvasEntity
