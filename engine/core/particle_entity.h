#pragma once
// The particle entity: a small 32-bit texture taken from a picture and a list
// of particles, each drawn as that texture at its offset from the entity's
// centre with its own alpha.

#include <cstdint>
#include <vector>

#include "engine/core/entity.h"
#include "engine/resource/engine_image.h"

struct Particle {
  int x = 0;  // offset from the entity's centre
  int y = 0;
  int dx = 0;
  int dy = 0;
  int spread = 0;  // a third random value, for a spawner's own use
  int life = 100;
  double alpha = 1.0;
};

// A particle at the centre with a random velocity of -5 to 4 per axis.
Particle ParticleSpawn();
// One step; nonzero while the particle lives (it dies after the step in
// which its life was 1).
int ParticleUpdate(Particle& particle);

class ParticleData : public EntityKindData {
 public:
  // The texture as a 32-bit picture with alpha, for the blitter.
  EngineImage TextureImage();

  int textureWidth = 0;
  int textureHeight = 0;
  std::vector<uint8_t> texture;  // B, G, R, A
  std::vector<Particle> particles;
  Particle (*spawn)() = ParticleSpawn;
  int (*update)(Particle&) = ParticleUpdate;
  int maxParticles = 10000;
  uint32_t createdAt = 0;
  uint32_t sourceFlags = 0;  // the flags of the picture the texture came from
};

namespace ParticleEntity {

// Drops the particles and texture the entity had and copies the picture's
// region (clamped to the picture) into a new texture; a missing picture
// gives an empty one.
void Create(Entity& entity, uint32_t pictureId, int sourceX, int sourceY, int width, int height);
ParticleData* Data(const Entity& entity);

}  // namespace ParticleEntity
