#pragma once
// The picture entity: a region of a picture resource whose frames lie one
// under another. Entities are kept as base records, so the picture's
// operations are functions applied to an entity of type kEntityAnim.

#include <cstdint>

#include "engine/core/entity.h"
#include "engine/core/picture_ref.h"
#include "engine/resource/engine_image.h"

class AnimKindData : public EntityKindData, public EntityFrames {
 public:
  EntityFrames* Frames() override { return this; }

  int GetFrame() const override { return frame; }
  int GetFrameCount() const override;
  int SetFrame(Entity& entity, int n) override;
  int NextFrame(Entity& entity) override;
  int SelectFrameByTime(Entity& entity, uint32_t t) override;
  bool AdvancesByTime() const override;

  // The duration of frame n (0 without a duration table).
  uint32_t FrameDuration(int n) const;
  // The picture, looked up by id each time: a picture that is replaced or
  // unloaded must never leave a stale pointer behind. Null for id 0.
  const EngineImage* Image() const;

  PictureRef picture;
  uint32_t backColour = 0xFF00FF;
  uint16_t frame = 0;
};

namespace AnimEntity {

// Builds the draw record and kind data on first use and fills both; frame 0.
void SetPictureSource(Entity& entity, uint32_t pictureId, int sourceX, int sourceY, int width,
                      int height, uint32_t backColour);
inline void SetPicture(Entity& entity, uint32_t pictureId, int sourceX, int sourceY, int width,
                       int height, uint32_t backColour) {
  SetPictureSource(entity, pictureId, sourceX, sourceY, width, height, backColour);
}
void SetBackColor(Entity& entity, uint32_t colour);
uint32_t GetBackColor(const Entity& entity);

int GetFrame(const Entity& entity);
int GetFrameCount(const Entity& entity);
int SetFrame(Entity& entity, int n);
int NextFrame(Entity& entity);
int GetFrameDuration(const Entity& entity);
int GetTotalDuration(const Entity& entity);
int GetDurationBetween(const Entity& entity, int from, int to);
int SelectFrameByTime(Entity& entity, uint32_t t);
void MoveHotSpotTo(Entity& entity, int x, int y);

// The picture kind data of an entity, or null.
AnimKindData* Data(const Entity& entity);

}  // namespace AnimEntity
