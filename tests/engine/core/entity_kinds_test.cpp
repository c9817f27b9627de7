/*
 * Checks the frame handling of animated entities and the copying of one sprite's look to another.
 * AnimEntity and CopyEntity are sets of functions that work on a plain Entity and keep their state
 * in kind data attached to it. That data is there after SetPictureSource or a successful CopyFrom;
 * a SetFrame before it does nothing. Pictures live in the shared resource manager under a name,
 * and an entity refers to them by id.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/core/anim_entity.h"
#include "engine/core/copy_entity.h"
#include "engine/core/entity.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"

namespace {

// A true-colour picture of `frames` frames of 8 x 40, registered under `name`.
uint32_t RegisterFrames(const char* name, int frames, const uint32_t* durations, int hotX = 0, int hotY = 0) {
  // The move at the end hands the image and its buffers to the manager; durations are copied, so a
  // caller's local array is enough.
  EngineImagePtr image(new EngineImage);
  image->width = 8;
  image->height = 40;
  image->frameCount = static_cast<uint16_t>(frames);
  image->pixelBytes = 8u * 40u * 4u * frames;
  image->pixels = new uint8_t[image->pixelBytes]();
  if (durations != nullptr) {
    image->flags |= kImageDurations;
    image->durations = new uint32_t[frames];
    std::memcpy(image->durations, durations, sizeof(uint32_t) * frames);
  }
  if (hotX != 0 || hotY != 0) {
    image->flags |= kImageHotSpot;
    image->hotSpotX = static_cast<int16_t>(hotX);
    image->hotSpotY = static_cast<int16_t>(hotY);
  }
  return GetResourceManager().RegisterGenerated(name, RF_LOADED, kTypeImage, kFormatPps, std::move(image));
}

std::unique_ptr<Entity> MakeEntity(int type, uint32_t id) {
  auto e = std::make_unique<Entity>();
  e->Init(type);
  e->SetId(id);
  e->SetInitialState("", 100, 100, 8, 40, 0.0, 1, 0, 1.0);
  return e;
}

TEST(AnimEntity, FrameOperations) {
  const uint32_t durations[3] = {100, 100, 100};
  const uint32_t id = RegisterFrames("帧测试甲", 3, durations);
  ASSERT_NE(id, 0u);
  auto e = MakeEntity(kEntityAnim, 1);
  AnimEntity::SetPictureSource(*e, id, 0, 0, 8, 40, 0xFF00FF);
  AnimKindData* data = AnimEntity::Data(*e);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(AnimEntity::GetFrameCount(*e), 3);
  EXPECT_EQ(AnimEntity::SetFrame(*e, 7), 100);  // 7 mod 3
  EXPECT_EQ(AnimEntity::GetFrame(*e), 1);
  // Frames lie below one another in the picture, so frame 1 starts at 1 * 40.
  EXPECT_EQ(data->picture.sourceY, 40);
  // Frame 2 covers 200 up to 300, so 250 selects it; the result is its duration, or 0 when the
  // frame does not change.
  EXPECT_EQ(AnimEntity::SelectFrameByTime(*e, 250), 100);
  EXPECT_EQ(AnimEntity::GetFrame(*e), 2);
  EXPECT_EQ(AnimEntity::SelectFrameByTime(*e, 250), 0);  // already there
  EXPECT_EQ(AnimEntity::NextFrame(*e), 100);           // wraps to 0
  EXPECT_EQ(AnimEntity::GetFrame(*e), 0);
  EXPECT_EQ(AnimEntity::GetTotalDuration(*e), 300);
  EXPECT_TRUE(data->AdvancesByTime());
  // The end is exclusive: frames 0 and 1 give 100 + 100. An end of 3 is out of range and gives 0.
  EXPECT_EQ(AnimEntity::GetDurationBetween(*e, 0, 2), 200);
  EXPECT_EQ(AnimEntity::GetDurationBetween(*e, 0, 3), 0);
  EXPECT_EQ(AnimEntity::SetFrame(*e, 65536 + 4), 100);  // taken as 16 bits: 4 mod 3
  EXPECT_EQ(AnimEntity::GetFrame(*e), 1);
}

TEST(AnimEntity, WithoutDurationsOrPicture) {
  const uint32_t id = RegisterFrames("帧测试乙", 2, nullptr, 10, 20);
  auto e = MakeEntity(kEntityAnim, 2);
  EXPECT_EQ(AnimEntity::SetFrame(*e, 1), 0);  // no kind data yet
  AnimEntity::SetPictureSource(*e, id, 0, 0, 8, 40, 0xFF00FF);
  EXPECT_EQ(AnimEntity::GetFrameDuration(*e), 100);
  // A 0 here is no failure: the frame does change, but the picture stores no durations, and
  // SetFrame does not report the default of 100 that GetFrameDuration gives.
  EXPECT_EQ(AnimEntity::SetFrame(*e, 1), 0);
  EXPECT_EQ(AnimEntity::GetFrame(*e), 1);
  EXPECT_EQ(AnimEntity::SelectFrameByTime(*e, 50), 0);  // durations add up to 0
  EXPECT_EQ(AnimEntity::GetFrame(*e), 1);
  EXPECT_FALSE(AnimEntity::Data(*e)->AdvancesByTime());
  AnimEntity::MoveHotSpotTo(*e, 200, 150);
  // The hot spot (10, 20) lands on the target: 200 - 10 = 190 and 150 - 20 = 130.
  EXPECT_EQ(e->GetX(), 190);
  EXPECT_EQ(e->GetY(), 130);
  AnimEntity::SetPictureSource(*e, 0, 0, 0, 8, 40, 0xFF00FF);
  EXPECT_EQ(AnimEntity::GetFrameDuration(*e), 0);
  EXPECT_EQ(e->GetDrawRecord()->typeCode, kEntityAnim);
}

TEST(AnimEntity, FollowsAPictureThatIsRegisteredAgain) {
  const uint32_t id = RegisterFrames("帧测试丙", 3, nullptr);
  auto e = MakeEntity(kEntityAnim, 6);
  AnimEntity::SetPictureSource(*e, id, 0, 0, 8, 40, 0xFF00FF);
  EXPECT_EQ(AnimEntity::GetFrameCount(*e), 3);
  // The id stays the same while the picture behind it is replaced, so the entity has to look the
  // picture up by id on use; a kept pointer would dangle.
  ASSERT_EQ(RegisterFrames("帧测试丙", 2, nullptr), id);  // the old picture is freed
  EXPECT_EQ(AnimEntity::GetFrameCount(*e), 2);
  EXPECT_EQ(AnimEntity::SetFrame(*e, 3), 0);
  EXPECT_EQ(AnimEntity::GetFrame(*e), 1);
}

TEST(CopyEntity, CopiesAnotherSpriteButNeverACopy) {
  auto source = MakeEntity(kEntityAnim, 3);
  source->SetSize(30, 20);
  source->SetAngle(45);
  source->SetAlpha(0.5);
  auto copy = MakeEntity(kEntityCopy, 4);
  CopyEntity::CopyFrom(*copy, nullptr, 1);
  EXPECT_EQ(copy->GetDrawRecord(), nullptr);
  CopyEntity::CopyFrom(*copy, source.get(), 1);
  ASSERT_NE(CopyEntity::Data(*copy), nullptr);
  EXPECT_EQ(copy->GetDrawRecord()->typeCode, kEntityCopy);
  EXPECT_EQ(copy->GetWidth(), 30);
  EXPECT_EQ(copy->GetHeight(), 20);
  EXPECT_EQ(copy->GetAngle(), 45);
  EXPECT_EQ(copy->GetAlpha(), 0.5);
  auto second = MakeEntity(kEntityCopy, 5);
  CopyEntity::CopyFrom(*second, copy.get(), 1);
  EXPECT_EQ(second->GetDrawRecord(), nullptr);
}

}  // namespace
