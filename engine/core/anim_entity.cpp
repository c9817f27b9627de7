/*
 * Plays pictures whose frames are stacked vertically by moving the source rectangle down one frame
 * height at a time. The kind data does the work and looks the picture up again by id in each
 * operation; the AnimEntity functions find that data on an entity and do nothing, or return a
 * default, when it is missing. Several values live both in the kind data and in the draw record,
 * so setters must write both.
 */
#include "engine/core/anim_entity.h"

#include <memory>

#include "engine/resource/resource_manager.h"

const EngineImage* AnimKindData::Image() const {
  return picture.pictureId == 0 ? nullptr : GetResourceManager().GetImageById(picture.pictureId);
}

int AnimKindData::GetFrameCount() const {
  const EngineImage* image = Image();
  return image ? image->frameCount : 0;
}

uint32_t AnimKindData::FrameDuration(int n) const {
  const EngineImage* image = Image();
  // Both the table and the flag are required; a missing table and an index out of range give 0
  // alike.
  if (image == nullptr || image->durations == nullptr || !(image->flags & kImageDurations)) return 0;
  if (n < 0 || n >= image->frameCount) return 0;
  return image->durations[n];
}

// Moves the source rectangle to a frame: with a height of 32, frame 3 starts at y = 96. The source
// position given to SetPictureSource is overwritten. The caller must have checked that the frame
// exists.
static void ShowFrame(AnimKindData& data, const EngineImage& image, int frame) {
  data.frame = static_cast<uint16_t>(frame);
  data.picture.sourceX = 0;
  data.picture.sourceY = frame * image.height;
}

int AnimKindData::SetFrame(Entity& entity, int n) {
  const EngineImage* image = Image();
  if (image == nullptr || image->frameCount == 0) return 0;
  // The cast keeps a negative n from giving a negative remainder; with 4 frames, 5 shows frame 1.
  ShowFrame(*this, *image, static_cast<uint16_t>(n) % image->frameCount);
  entity.Refresh();
  return static_cast<int>(FrameDuration(frame));
}

int AnimKindData::NextFrame(Entity& entity) {
  const EngineImage* image = Image();
  if (image == nullptr || image->frameCount == 0) return 0;
  ShowFrame(*this, *image, (frame + 1) % image->frameCount);
  // The frame advances even when the entity is out of view or hidden; only the redraw is saved.
  if (entity.IsInView() && entity.IsVisible()) entity.Refresh();
  return static_cast<int>(FrameDuration(frame));
}

// One nonzero duration is enough. The frame action asks this to tell pictures that never reach
// their last frame by time.
bool AnimKindData::AdvancesByTime() const {
  const EngineImage* image = Image();
  if (image == nullptr) return false;
  for (int i = 0; i < image->frameCount; ++i) {
    if (FrameDuration(i) != 0) return true;
  }
  return false;
}

// Treats t as time since the start of an endlessly repeated run. Returns 0 when nothing changes,
// which the frame action turns into a wait of one frame interval.
int AnimKindData::SelectFrameByTime(Entity& entity, uint32_t t) {
  const EngineImage* image = Image();
  if (t == 0 || image == nullptr || image->frameCount < 2) return 0;
  uint64_t total = 0;
  for (int i = 0; i < image->frameCount; ++i) total += FrameDuration(i);
  if (total == 0) return 0;
  // With durations 100, 50 and 100, t = 370 gives 370 % 250 = 120; the sums 100 and 150 then pick
  // frame 1.
  const uint64_t at = t % total;
  uint64_t sum = 0;
  for (int i = 0; i < image->frameCount; ++i) {
    sum += FrameDuration(i);
    // The strict comparison gives a boundary to the following frame and passes over frames of
    // duration 0.
    if (sum > at) return i == frame ? 0 : SetFrame(entity, i);
  }
  return 0;
}

namespace AnimEntity {

// Null for another entity type as well as for missing or different kind data, so callers need just
// one test.
AnimKindData* Data(const Entity& entity) {
  if (entity.GetType() != kEntityAnim) return nullptr;
  return dynamic_cast<AnimKindData*>(entity.GetKindData());
}

void SetPictureSource(Entity& entity, uint32_t pictureId, int sourceX, int sourceY, int width, int height,
                      uint32_t backColour) {
  EntityDrawRecord* record = entity.GetDrawRecord();
  AnimKindData* data = Data(entity);
  // A missing record or one of another kind is replaced as a whole. The two raw pointers are taken
  // before the move and used after it, so the entity must keep this very object.
  if (record == nullptr || data == nullptr) {
    auto fresh = std::make_unique<EntityDrawRecord>();
    fresh->kindData = std::make_unique<AnimKindData>();
    data = static_cast<AnimKindData*>(fresh->kindData.get());
    record = fresh.get();
    entity.SetDrawRecord(std::move(fresh));
  }
  data->picture = {pictureId, sourceX, sourceY, width, height};
  data->backColour = backColour;
  data->frame = 0;
  data->Image();  // loads the picture now, not in the middle of a frame
  // The record repeats the picture id, size and back colour, but not the source position, which
  // stays in the kind data.
  record->typeCode = kEntityAnim;
  record->pictureId = pictureId;
  record->kindCode = kDrawKindPicture;
  record->width = width;
  record->height = height;
  record->extra = backColour;
}

void SetBackColor(Entity& entity, uint32_t colour) {
  if (AnimKindData* data = Data(entity)) {
    data->backColour = colour;
    // The record's copy has to change along with the kind data's.
    entity.GetDrawRecord()->extra = colour;
  }
}

uint32_t GetBackColor(const Entity& entity) {
  AnimKindData* data = Data(entity);
  return data ? data->backColour : 0xFF00FF;
}

int GetFrame(const Entity& entity) {
  AnimKindData* data = Data(entity);
  return data ? data->frame : 0;
}

int GetFrameCount(const Entity& entity) {
  AnimKindData* data = Data(entity);
  return data ? data->GetFrameCount() : 0;
}

int SetFrame(Entity& entity, int n) {
  AnimKindData* data = Data(entity);
  return data ? data->SetFrame(entity, n) : 0;
}

int NextFrame(Entity& entity) {
  AnimKindData* data = Data(entity);
  return data ? data->NextFrame(entity) : 0;
}

// Differs from FrameDuration for a picture without usable durations: that counts as 100 here, not
// 0.
int GetFrameDuration(const Entity& entity) {
  AnimKindData* data = Data(entity);
  const EngineImage* image = data ? data->Image() : nullptr;
  if (image == nullptr) return 0;
  if (image->durations == nullptr || !(image->flags & kImageDurations)) return 100;
  return static_cast<int>(data->FrameDuration(data->frame));
}

int GetTotalDuration(const Entity& entity) {
  AnimKindData* data = Data(entity);
  const EngineImage* image = data ? data->Image() : nullptr;
  if (image == nullptr || image->frameCount < 2) return 0;
  int total = 0;
  for (int i = 0; i < image->frameCount; ++i) total += static_cast<int>(data->FrameDuration(i));
  return total;
}

int GetDurationBetween(const Entity& entity, int from, int to) {
  AnimKindData* data = Data(entity);
  const EngineImage* image = data ? data->Image() : nullptr;
  if (image == nullptr || image->frameCount < 2) return 0;
  if (to >= image->frameCount) return 0;
  // The distance is scaled by the duration of the frame now shown: at 80, from 1 to 4 gives 240.
  return (to - from) * GetFrameDuration(entity);
}

int SelectFrameByTime(Entity& entity, uint32_t t) {
  AnimKindData* data = Data(entity);
  return data ? data->SelectFrameByTime(entity, t) : 0;
}

void MoveHotSpotTo(Entity& entity, int x, int y) {
  AnimKindData* data = Data(entity);
  const EngineImage* image = data ? data->Image() : nullptr;
  if (image == nullptr) return;
  // A hot spot at (16, 30) sent to (100, 100) puts the entity at (84, 70).
  entity.MoveTo(x - image->hotSpotX, y - image->hotSpotY);
}

}  // namespace AnimEntity
