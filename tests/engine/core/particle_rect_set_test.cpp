/*
 * Tests particle and rectangle-set entities without a world, by building bare entities and reading
 * back their own data and draw record. The particle part covers the random spawn, the countdown of
 * a particle's life, and the step that cuts a region out of a palette picture and turns it into a
 * texture. The rectangle-set part counts release callbacks while lists are replaced and destroyed.
 * Both kinds fill a draw record of kind kDrawKindParticles.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/particle_entity.h"
#include "engine/core/rect_set_entity.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"

namespace {

// Init comes first, since the type decides which of the two entity kinds may work on the result.
// The caller owns the entity.
std::unique_ptr<Entity> MakeEntity(int type) {
  auto e = std::make_unique<Entity>();
  e->Init(type);
  e->SetInitialState("", 50, 50, 4, 4, 0.0, 1, 1, 1.0);
  return e;
}

TEST(ParticleEntity, SpawnDrawsVelocityThenTheThirdValue) {
  // The same seed is used twice: first to draw the expected numbers by hand, then to let
  // ParticleSpawn draw its own. The match depends on the order dx, dy, third value; a changed
  // order or an extra draw in between fails. dx and dy range from -5 to 4, the third from 0 to 19.
  std::srand(77);
  const int dx = std::rand() % 10 - 5;
  const int dy = std::rand() % 10 - 5;
  const int third = std::rand() % 20;
  std::srand(77);
  Particle p = ParticleSpawn();
  EXPECT_EQ(p.dx, dx);
  EXPECT_EQ(p.dy, dy);
  EXPECT_EQ(p.spread, third);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.life, 100);
  EXPECT_EQ(p.alpha, 1.0);
}

TEST(ParticleEntity, UpdateLivesOneHundredSteps) {
  Particle p;
  p.dx = 2;
  p.dy = -1;
  // Counts only the calls that return nonzero, which makes 99; the call that returns 0 ends the
  // loop uncounted, hence steps + 1. That last call still moves the particle, so x is 100 * 2 =
  // 200 and y is 100 * -1.
  int steps = 0;
  while (ParticleUpdate(p) != 0) ++steps;
  EXPECT_EQ(steps + 1, 100);  // dies after the step in which its life was 1
  EXPECT_EQ(p.x, 200);
  EXPECT_EQ(p.y, -100);
  EXPECT_DOUBLE_EQ(p.alpha, 0.01);  // the life before that last step
}

// A palette picture 4 x 2 with a key index and a true-colour one.
uint32_t RegisterIndexed() {
  // Static because the image keeps only a pointer to it and is used after this function has
  // returned.
  static uint8_t palette[256 * 3] = {};
  palette[3] = 10, palette[4] = 20, palette[5] = 30;  // index 1 = R 10, G 20, B 30
  EngineImagePtr image(new EngineImage);
  image->width = 4;
  image->height = 2;
  image->flags = kImageGlobalPalette;
  image->palette = palette;
  image->colourKey = 0;
  image->pixelBytes = 8;
  // One index per pixel, row by row: 1 0 1 1, then 1 1 0 1. Index 0 is the colour key, so there is
  // one transparent pixel in each row.
  image->pixels = new uint8_t[8]{1, 0, 1, 1, 1, 1, 0, 1};
  return GetResourceManager().RegisterGenerated("粒子调色板图", RF_LOADED, kTypeImage, kFormatPps, std::move(image));
}

TEST(ParticleEntity, CreateClampsTheRegionAndConvertsThePalette) {
  const uint32_t id = RegisterIndexed();
  ASSERT_NE(id, 0u);
  auto owner = MakeEntity(kEntityParticle);
  Entity& e = *owner;
  // The region asked for sticks out of the 4 x 2 picture at the top, right and bottom. What is
  // left is 3 wide and 2 high, the size expected of both texture and draw record.
  ParticleEntity::Create(e, id, 1, -1, 10, 10);  // clamped to x 1..3, y 0..1
  ParticleData* data = ParticleEntity::Data(e);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->textureWidth, 3);
  EXPECT_EQ(data->textureHeight, 2);
  EXPECT_EQ(data->maxParticles, 10000);
  EXPECT_TRUE(data->particles.empty());
  const EntityDrawRecord* record = e.GetDrawRecord();
  EXPECT_EQ(record->typeCode, kEntityParticle);
  EXPECT_EQ(record->pictureId, id);
  EXPECT_EQ(record->kindCode, kDrawKindParticles);
  EXPECT_EQ(record->width, 3);
  EXPECT_EQ(record->height, 2);
  EXPECT_EQ(record->extra, 2u);
  // Row 0 from x 1: index 0 (keyed), 1, 1; row 1: 1, 0 (keyed), 1.
  const std::vector<uint8_t> solid = {30, 20, 10, 255};
  // A keyed pixel is zero in all four bytes, alpha included. Index 1 is stored as B, G, R with
  // alpha 255, so the palette's 10, 20, 30 come out as 30, 20, 10.
  const std::vector<uint8_t> clear = {0, 0, 0, 0};
  // Rows are 3 texels long, the clamped width and not the picture's 4. Texel (1, 1) therefore
  // starts at byte (1 * 3 + 1) * 4 = 16.
  auto texel = [&](int x, int y) {
    const uint8_t* p = &data->texture[(size_t(y) * 3 + x) * 4];
    return std::vector<uint8_t>(p, p + 4);
  };
  EXPECT_EQ(texel(0, 0), clear);
  EXPECT_EQ(texel(1, 0), solid);
  EXPECT_EQ(texel(0, 1), solid);
  EXPECT_EQ(texel(1, 1), clear);
}

TEST(ParticleEntity, CreateAgainDropsTheOldParticles) {
  const uint32_t id = RegisterIndexed();
  auto owner = MakeEntity(kEntityParticle);
  Entity& e = *owner;
  ParticleEntity::Create(e, id, 0, 0, 4, 2);
  const EntityDrawRecord* record = e.GetDrawRecord();
  ParticleEntity::Data(e)->particles.push_back(ParticleSpawn());
  ParticleEntity::Create(e, 0, 0, 0, 4, 2);  // no picture: an empty texture
  // The record must keep its address when the entity is created again; only its contents change,
  // here to width 0.
  EXPECT_EQ(e.GetDrawRecord(), record);
  EXPECT_TRUE(ParticleEntity::Data(e)->particles.empty());
  EXPECT_EQ(ParticleEntity::Data(e)->textureWidth, 0);
  EXPECT_EQ(record->width, 0);
}

// Counters at file scope, because the callback receives nothing but its argument, which points at
// the index to count.
int g_released[3];
void Release(void* argument) { ++g_released[*static_cast<int*>(argument)]; }

TEST(RectSetEntity, ReleasesEachRecordOnceWhenItsListGoes) {
  // Zeroed here because the counters would otherwise carry over when the test is repeated in one
  // process.
  std::memset(g_released, 0, sizeof g_released);
  // Declared before the entity and so destroyed after it; the callbacks read these numbers when a
  // list goes.
  int args[3] = {0, 1, 2};
  // The third record has no callback. It counts as a record like the others, and releasing the
  // list has to skip it.
  std::vector<RectRecord> input = {{Release, &args[0], {7, 8}}, {Release, &args[1], {}}, {nullptr, nullptr, {}}};
  auto owner = MakeEntity(kEntityRectSet);
  Entity& e = *owner;
  RectSetEntity::SetRects(e, input);
  // Clearing the input must not release anything either: counts 0 and 1 are expected to be exactly
  // 1 after the entity's own list goes.
  input.clear();  // the entity holds its own copy
  ASSERT_NE(RectSetEntity::Data(e), nullptr);
  EXPECT_EQ(RectSetEntity::Data(e)->records.size(), 3u);
  EXPECT_EQ(RectSetEntity::Data(e)->records[0].words[1], 8);
  const EntityDrawRecord* record = e.GetDrawRecord();
  EXPECT_EQ(record->typeCode, kEntityRectSet);
  EXPECT_EQ(record->kindCode, kDrawKindParticles);
  EXPECT_EQ(record->extra, 2u);

  const RectRecord next[] = {{Release, &args[2], {}}};
  RectSetEntity::SetRects(e, next);  // the old list goes
  EXPECT_EQ(g_released[0], 1);
  EXPECT_EQ(g_released[1], 1);
  EXPECT_EQ(g_released[2], 0);
  // Destroy releases the current list at once, before the entity object itself is deleted at the
  // end of the test.
  e.Destroy();
  EXPECT_EQ(g_released[2], 1);
}

}  // namespace
