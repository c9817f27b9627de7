/*
 * Gives an entity its particle data: a private B, G, R, A copy of a picture region, plus the
 * default routines that spawn and step particles. Create fills the texture and then hands the data
 * to the draw record, so drawing no longer needs the source picture's pixels. TextureImage later
 * presents that copy as an image.
 */
#include "engine/core/particle_entity.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/engine_clock.h"
#include "engine/resource/resource_manager.h"

Particle ParticleSpawn() {
  Particle p;
  p.dx = std::rand() % 10 - 5;
  p.dy = std::rand() % 10 - 5;
  p.spread = std::rand() % 20;
  return p;
}

int ParticleUpdate(Particle& p) {
  p.x += p.dx;
  p.y += p.dy;
  // Alpha is taken before life drops: the first step of a new particle gives 100 / 100 = 1.0, and
  // the hundredth gives 0.01 and returns 0.
  p.alpha = p.life / 100.0;
  --p.life;
  return p.life > 0 ? 1 : 0;
}

// The result points into texture, so it must not be used after the vector is resized or this data
// is freed.
EngineImage ParticleData::TextureImage() {
  EngineImage image;
  image.width = static_cast<uint16_t>(textureWidth);
  image.height = static_cast<uint16_t>(textureHeight);
  image.pixels = texture.empty() ? nullptr : texture.data();
  image.pixelBytes = static_cast<uint32_t>(texture.size());
  image.flags = kImageAlpha;
  return image;
}

namespace {

// Pixel (x, y) of the picture as B, G, R, A; keyed pixels are transparent.
void CopyTexel(const EngineImage& image, int x, int y, uint8_t* out) {
  const size_t index = size_t(y) * image.width + x;
  const size_t bytes = image.BytesPerPixel();
  std::memset(out, 0, 4);
  // A pixel beyond the stored bytes stays transparent black from the memset above.
  if ((index + 1) * bytes > image.pixelBytes) return;
  const uint8_t* p = image.pixels + index * bytes;
  if (!image.IsIndexed()) {
    std::memcpy(out, p, 4);
    if (!(image.flags & kImageAlpha)) {
      const uint32_t colour = uint32_t{p[2]} | uint32_t{p[1]} << 8 | uint32_t{p[0]} << 16;
      const bool keyed = (image.flags & kImageColourKey) && colour == image.colourKey;
      out[3] = keyed ? 0 : 255;
    }
    return;
  }
  if (image.palette == nullptr || p[0] == image.colourKey) return;
  const uint8_t* rgb = image.palette + p[0] * 3;
  out[0] = rgb[2];
  out[1] = rgb[1];
  out[2] = rgb[0];
  // Two-byte pixels carry their alpha after the index; one-byte pixels have none and become
  // opaque.
  out[3] = bytes == 2 ? p[1] : 255;
}

}  // namespace

namespace ParticleEntity {

ParticleData* Data(const Entity& entity) {
  if (entity.GetType() != kEntityParticle) return nullptr;
  return dynamic_cast<ParticleData*>(entity.GetKindData());
}

void Create(Entity& entity, uint32_t pictureId, int sourceX, int sourceY, int width, int height) {
  EntityDrawRecord& record = entity.EnsureDrawRecord();
  record.kindData.reset();
  auto data = std::make_unique<ParticleData>();
  data->createdAt = GetLastEngineTime();
  const EngineImage* image = pictureId != 0 ? GetResourceManager().GetImageById(pictureId) : nullptr;
  if (image != nullptr && image->pixels != nullptr) {
    // Frames lie below one another, so 4 frames of height 32 allow source rows 0 to 127.
    const int rows = image->frameCount > 1 ? image->frameCount * image->height : image->height;
    const int x0 = std::max(sourceX, 0);
    const int y0 = std::max(sourceY, 0);
    // Clamping cuts the region instead of shifting it: sourceX -10 with width 30 copies columns 0
    // to 19. A region wholly outside gives 0, not a negative size.
    const int w = std::max(0, std::min(sourceX + width, int{image->width}) - x0);
    const int h = std::max(0, std::min(sourceY + height, rows) - y0);
    data->textureWidth = w;
    data->textureHeight = h;
    data->texture.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) CopyTexel(*image, x0 + x, y0 + y, &data->texture[(size_t(y) * w + x) * 4]);
    }
    data->sourceFlags = image->flags;
  }
  record.typeCode = kEntityParticle;
  record.pictureId = pictureId;
  record.kindCode = kDrawKindParticles;
  record.width = data->textureWidth;
  record.height = data->textureHeight;
  record.kindData = std::move(data);
  record.extra = 2;
}

}  // namespace ParticleEntity
