/*
 * Checks the calls an engine node offers for queueing timed actions, creating entities and loading
 * pictures. One probe registered in the fixture's world makes the calls; a queue call answers a
 * non-zero id when it is accepted and 0 when it is refused. Nothing queued moves until Tick or
 * Ticks advances the time, and the messages that finished actions send end up in `seen` as pairs
 * of code and time. The tests therefore queue, tick, then look at the entity, at `seen` or at the
 * world's count of pending actions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/program_path.h"
#include "engine/core/anim_entity.h"
#include "engine/render/canvas_entity.h"
#include "engine/resource/pps_codec.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"
#include "platform/path.h"
#include "tests/engine/core/apply_fixture.h"

namespace {

// A true-colour picture of `frames` frames of width x height, 100 ms each.
uint32_t RegisterFrames(const char* name, int width, int height, int frames) {
  // Four bytes a pixel with the frames one below the other, so 8 x 8 with 4 frames takes 8 * 8 * 4
  // * 4 = 1024 bytes. The manager takes over the image, and the caller keeps only the id.
  EngineImagePtr image(new EngineImage);
  image->width = static_cast<uint16_t>(width);
  image->height = static_cast<uint16_t>(height);
  image->frameCount = static_cast<uint16_t>(frames);
  image->pixelBytes = uint32_t(width * height * 4 * frames);
  // The trailing () zero-fills the block; without it the pixels would be indeterminate.
  image->pixels = new uint8_t[image->pixelBytes]();
  image->flags = kImageDurations;
  image->durations = new uint32_t[frames];
  for (int i = 0; i < frames; ++i) image->durations[i] = 100;
  return GetResourceManager().RegisterGenerated(name, RF_LOADED, kTypeImage, kFormatPps, std::move(image));
}

// Notes each requested sound instead of playing it. The world owns the player while the list stays
// with the test, so the player only borrows the pointer.
class RecordingPlayer : public EffectPlayer {
 public:
  explicit RecordingPlayer(std::vector<std::string>* played) : played_(played) {}
  void PlayEffectFile(const char* name) override { played_->push_back(name); }

 private:
  std::vector<std::string>* played_;
};

class FacadeTest : public ApplyTest {
 protected:
  FacadeTest() : node(Register(&NewLog())) {}
  bool Saw(uint32_t code) const {
    return std::any_of(seen.begin(), seen.end(), [code](const auto& s) { return s.first == code; });
  }
  // Time of the first message with this code. A missing code also gives 0, so ask Saw first when
  // the difference matters.
  uint32_t TimeOf(uint32_t code) const {
    for (const auto& s : seen) {
      if (s.first == code) return s.second;
    }
    return 0;
  }
  Probe* node;
};

// The x speed of 3 is applied once per interval of 10, giving 3 and then 6 on the way to 30. A
// null entity is refused with 0.
TEST_F(FacadeTest, MoveStoresSpeedInHundredthsAndStepsThatFar) {
  Entity* e = Make(0, 0);
  ASSERT_NE(node->QueueMove(e, 0, 30, 0, 3, 10, 0, {}, 0), 0u);
  Tick(10);
  EXPECT_EQ(e->GetX(), 3);
  Tick(10);
  EXPECT_EQ(e->GetX(), 6);
  EXPECT_EQ(node->QueueMove(nullptr, 0, 30, 0, 3, 10, 0, {}, 0), 0u);
}

// A step that rounds down to 0 could never reach the target by adding. The action goes straight to
// 0.3 on its first tick and still sends its end message 77.
TEST_F(FacadeTest, FadeWithATinyStepFinishesAtTheTargetAtOnce) {
  Entity* e = Make(0, 0);
  ASSERT_NE(node->QueueFade(e, 0.005, 0.3, 0, 10, 77, {}, 0, 0), 0u);  // 0.5 hundredths: 0
  Tick(10);
  EXPECT_DOUBLE_EQ(e->GetAlpha(), 0.3);
  EXPECT_TRUE(Saw(77));
}

// With chain 0 the accelerated move replaces what was already queued for the entity. The first
// move, one pixel in, never sends 55, and the message block it owned is freed exactly once.
TEST_F(FacadeTest, AcceleratedMoveWithoutChainDropsTheEarlierMove) {
  Entity* e = Make(0, 0);
  int deaths = 0;
  ASSERT_NE(node->QueueMove(e, 0, 100, 0, 1, 10, 55, MessageData::Own(std::make_unique<Tracked>(&deaths)), 0),
            0u);
  Tick(10);
  ASSERT_EQ(e->GetX(), 1);
  // The target x is 1, where the entity already stands, so this move is purely vertical and the y
  // of 40 checked below comes from it alone.
  ASSERT_NE(node->QueueMoveAccelerated(e, 0, 1, 40, 2, 0, 0, 0.0, 10, 66, {}, 0, 0), 0u);
  Ticks(25, 10);
  EXPECT_EQ(deaths, 1);  // dropped with its block
  EXPECT_FALSE(Saw(55));
  EXPECT_TRUE(Saw(66));
  EXPECT_EQ(e->GetY(), 40);
}

// The last argument, 0 in the test before, is 1 here and removes the entity at the end of the
// move. The id is taken beforehand because `e` dangles once that has happened.
TEST_F(FacadeTest, AcceleratedMoveWithDestroyFlagDestroysOnArrival) {
  Entity* e = Make(0, 0);
  const uint32_t id = e->GetId();
  const uint32_t chain = node->NewEventId();
  ASSERT_NE(node->QueueMoveAccelerated(e, chain, 4, 0, 2, 0, 0, 0.0, 10, 0, {}, 0, 1), 0u);
  Ticks(4, 10);
  EXPECT_EQ(world->GetEntity(id), nullptr);
}

// The two waits of the first group run side by side: 30 ends before 50 although it was queued
// later. The wait of 20 starts only when both are over, so it ends at about 50 + 20 = 70, well
// inside the 80 * 5 = 400 that are ticked.
TEST_F(FacadeTest, EventPatternRunsTheSecondGroupAfterTheFirst) {
  const uint32_t first = node->BeginEvent();
  node->QueueWait(50, 1, {}, 0, 0);
  node->QueueWait(30, 2, {}, 0, 0);
  EXPECT_EQ(node->BeginSequentialEvent(), 999999u);
  node->QueueWait(20, 3, {}, 0, 0);
  EXPECT_EQ(node->EndEvent(), 999999u);
  node->StartEvent(first);
  Ticks(80, 5);
  ASSERT_TRUE(Saw(1) && Saw(2) && Saw(3));
  EXPECT_LT(TimeOf(2), TimeOf(1));
  EXPECT_GE(TimeOf(3), TimeOf(1) + 20);  // the sequential group waits for the slowest of the first
}

// A count of 2 means one message plus two repeats. Six ticks at an interval of 10 would leave room
// for more than three, so the exact count also shows that the sending stops.
TEST_F(FacadeTest, RepeatMessageIsSentCountPlusOneTimes) {
  ASSERT_NE(node->QueueRepeatMessage(10, 44, {}, 0, 2, 0), 0u);
  Ticks(6, 10);
  EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const auto& s) { return s.first == 44; }), 3);
}

// Id 0 names no action and must not act as a wildcard. Both cancel calls answer with the unchanged
// pending count, and the wait still sends its 88.
TEST_F(FacadeTest, CancelOfIdZeroTouchesNothing) {
  ASSERT_NE(node->QueueWait(20, 88, {}, 0, 0), 0u);
  const size_t pending = world->GetPendingApplyCount();
  EXPECT_EQ(node->CancelApply(0, 7, 1), pending);
  EXPECT_EQ(node->CancelEventApplies(0, 7, 1), pending);
  Ticks(10, 10);
  EXPECT_TRUE(Saw(88));
}

// Three equal waits differ only in what is done to their ids. The untouched third one proves that
// the time ticked was long enough for the other two to have fired.
TEST_F(FacadeTest, CancelAndHoldByIdStopTheirApply) {
  const uint32_t cancelled = node->QueueWait(20, 81, {}, 0, 0);
  const uint32_t held = node->QueueWait(20, 82, {}, 0, 0);
  node->QueueWait(20, 83, {}, 0, 0);
  node->CancelApply(cancelled, 7, 1);
  EXPECT_EQ(node->HoldApply(held, 0), 999999u);
  Ticks(10, 10);
  EXPECT_FALSE(Saw(81));
  EXPECT_FALSE(Saw(82));
  EXPECT_TRUE(Saw(83));
}

TEST_F(FacadeTest, FramesStartAtTheStartFrameAndRefuseUnknownModes) {
  const uint32_t id = RegisterFrames("门面帧", 8, 8, 4);
  Entity* e = node->CreateImageEntity(1, 10, 10, id, 0, 0, 8, 8);
  ASSERT_NE(e, nullptr);
  // Mode 4 is refused with 0, and the entity is free for the accepted call that follows.
  EXPECT_EQ(node->QueueFrames(e, 4, 1, 0, 0, 0, {}, 0), 0u);
  ASSERT_NE(node->QueueFrames(e, 1, 2, 2, 0, 90, {}, 0), 0u);  // two frames on from frame 2
  // The start frame is set by the queue call itself, before any tick. Two frames on, 2 + 2 = 4
  // wraps to 0 in a picture of four frames.
  EXPECT_EQ(AnimEntity::GetFrame(*e), 2);
  Ticks(3, 100);
  EXPECT_EQ(AnimEntity::GetFrame(*e), 0);
  EXPECT_TRUE(Saw(90));
}

// The entity is 10 x 10 but takes the start size 20 x 20 at once. Steps of 5 and 3 give 25 x 23
// and then 30 x 26, and the surplus ticks show that it stops there.
TEST_F(FacadeTest, ResizeStartsAtTheStartSize) {
  Entity* e = Make(0, 0, 1, 10, 10);
  ASSERT_NE(node->QueueResize(e, 20, 20, 30, 26, 5, 3, 0, 10, 0, {}, 0), 0u);
  EXPECT_EQ(e->GetWidth(), 20);
  Tick(10);
  EXPECT_EQ(e->GetWidth(), 25);
  EXPECT_EQ(e->GetHeight(), 23);
  Ticks(3, 10);
  EXPECT_EQ(e->GetWidth(), 30);
  EXPECT_EQ(e->GetHeight(), 26);
}

TEST_F(FacadeTest, DestroyAndSetVisibleAct) {
  Entity* shown = Make(0, 0);
  shown->Hide();
  Entity* doomed = Make(20, 0);
  const uint32_t doomedId = doomed->GetId();
  ASSERT_NE(node->QueueSetVisible(shown, 1, 0, 10, 0, {}, 0), 0u);
  ASSERT_NE(node->QueueDestroy(doomed, 0, 0, 70, {}), 0u);
  Ticks(2, 40);
  EXPECT_TRUE(shown->IsVisible());
  EXPECT_EQ(world->GetEntity(doomedId), nullptr);
  EXPECT_TRUE(Saw(70));
}

// Forty bytes is the longest name accepted; 41 is refused and leaves nothing pending. The 40-byte
// name is a temporary that ends with its call, while the sound plays only during Ticks, so the
// action needs its own copy.
TEST_F(FacadeTest, PlaySoundGoesToTheWorldsPlayerAndRefusesLongNames) {
  std::vector<std::string> played;
  world->SetSoundPlayer(std::make_unique<RecordingPlayer>(&played));
  EXPECT_EQ(node->QueuePlaySound(std::string(41, 'a').c_str(), 0, 0, {}, 0), 0u);
  EXPECT_EQ(world->GetPendingApplyCount(), 0u);
  ASSERT_NE(node->QueuePlaySound(std::string(40, 'b').c_str(), 0, 0, {}, 0), 0u);
  ASSERT_NE(node->QueuePlaySound("金币.wav", 0, 0, {}, 0), 0u);
  Ticks(2, 40);
  EXPECT_EQ(played, (std::vector<std::string>{std::string(40, 'b'), "金币.wav"}));
}

TEST_F(FacadeTest, CreatorsSetUpEachKindHiddenOnItsLayer) {
  const uint32_t id = RegisterFrames("门面图", 64, 32, 3);
  // Width and height 0 take the size of a whole frame, 64 x 32. The layer argument counts from 1:
  // GetLayer gives 2 - 1 = 1, while GetLayerIndex gives the 2 back.
  Entity* image = node->CreateImageEntity(2, 10, 20, id, 0, 0, 0, 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetType(), kEntityAnim);
  EXPECT_EQ(image->GetWidth(), 64);
  EXPECT_EQ(image->GetHeight(), 32);
  EXPECT_EQ(image->GetLayer(), 1);
  EXPECT_EQ(image->GetLayerIndex(), 2);
  EXPECT_EQ(AnimEntity::GetFrame(*image), 0);
  EXPECT_EQ(AnimEntity::GetBackColor(*image), 0xFF00FFu);
  EXPECT_FALSE(image->IsVisible());
  Entity* named = node->CreateNamedImageEntity(2, 0, 0, id, 0, 32, 16, 16, "名", 0x123456);
  EXPECT_EQ(AnimEntity::GetBackColor(*named), 0x123456u);
  EXPECT_EQ(named->GetWidth(), 16);

  Entity* line = node->CreateLineEntity(3);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetType(), kEntityLine);
  // A new line has no extent and is parked far to the left, yet IsOnScreen is true, so that call
  // must not be read as a test of the position.
  EXPECT_EQ(line->GetX(), -100000);
  EXPECT_EQ(line->GetWidth(), 0);
  EXPECT_TRUE(line->IsOnScreen());

  Entity* empty = node->CreateEmptyEntity(1, "空");
  EXPECT_EQ(empty->GetType(), kEntityPlain);
  EXPECT_EQ(empty->GetLayer(), 0);
  EXPECT_TRUE(empty->IsOnScreen());

  Entity* canvas = node->CreateCanvasEntity(4, 5, 6, 20, 10, 0x00FF00);
  EXPECT_EQ(canvas->GetType(), kEntityCanvas);
  EXPECT_EQ(canvas->GetWidth(), 20);
  EXPECT_TRUE(canvas->IsOnScreen());
  EXPECT_FALSE(canvas->IsVisible());
  ASSERT_NE(CanvasEntity::Data(*canvas), nullptr);
  EXPECT_EQ(CanvasEntity::Data(*canvas)->textRenderer, node->GetTextRenderer());
}

// Frame numbers wrap both ways in a picture of three frames: 4 becomes 1 at y 40, and -1 becomes 2
// at y 80. `pixels` stays at the start of the whole picture, with sourceY picking the frame.
// Reusing `out` shows that a missing picture clears the earlier result.
TEST_F(FacadeTest, FrameRectsWrapTheFrameAndAreEmptyForMissingPictures) {
  const uint32_t id = RegisterFrames("门面帧格.imge", 8, 40, 3);
  EngineNode::FrameRect out;
  node->GetFrameRectById(&out, id, 4);
  EXPECT_EQ(out.picture.pictureId, id);
  EXPECT_EQ(out.picture.sourceY, 40);
  EXPECT_EQ(out.picture.width, 8);
  EXPECT_EQ(out.picture.height, 40);
  EXPECT_EQ(out.pixels, GetResourceManager().GetImageById(id)->pixels);
  node->GetFrameRect(&out, "门面帧格", -1);
  EXPECT_EQ(out.picture.sourceY, 80);
  node->GetFrameRect(&out, "没有这张图", 0);
  EXPECT_EQ(out.picture.pictureId, 0u);
  EXPECT_EQ(out.pixels, nullptr);
}

// A 2 x 1 true-colour picture without alpha, red then blue, written through the facade.
std::string WriteRedBlue(const EngineNode& node, const char* file) {
  // The bytes of a pixel run blue, green, red, alpha, so 0, 0, 255, 255 is opaque red. An empty
  // path returned to the caller means that saving failed.
  uint8_t pixels[8] = {0, 0, 255, 255, 255, 0, 0, 255};
  EngineImage image;
  image.width = 2;
  image.height = 1;
  image.pixels = pixels;
  image.pixelBytes = 8;
  const std::string path = platform::ProgramDir() + file;
  return node.SaveImagePps(image, path, kPpsRaw) ? path : std::string();
}

// The key 0x0000FF holds red in its low byte, the reverse of the order in the pixels. Loading
// turns the match into alpha, here bytes 3 and 7 of the two pixels, and files the picture under
// its name plus ".imge".
TEST_F(FacadeTest, KeyedPictureLoadsWithItsKeyTransparent) {
  const std::string path = WriteRedBlue(*node, "keyed.pps");
  ASSERT_FALSE(path.empty());
  const uint32_t id = node->LoadKeyedImage(path, true, "门面键图", 0x0000FF, false);
  ASSERT_NE(id, 0u);
  const EngineImage* image = node->GetImage(id);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->flags & kImageAlpha);
  EXPECT_EQ(image->colourKey, 0x0000FFu);
  EXPECT_EQ(image->pixels[3], 0);    // red is the key
  EXPECT_EQ(image->pixels[7], 255);  // blue stays
  EXPECT_EQ(node->FindResource("门面键图.imge")->id, id);
}

TEST_F(FacadeTest, EnsureImageRegistersOnce) {
  const std::string first = WriteRedBlue(*node, "first.pps");
  const std::string second = WriteRedBlue(*node, "second.pps");
  ASSERT_FALSE(first.empty());
  const uint32_t id = node->EnsureImage("门面一次", first.c_str(), false);
  ASSERT_NE(id, 0u);
  // The name decides, not the path: a second file under a known name gives the old id, and the
  // record keeps the first path.
  EXPECT_EQ(node->EnsureImage("门面一次", second.c_str(), false), id);
  EXPECT_EQ(GetResourceManager().GetById(id)->path, first);
  // Without a path the name is the path and its title the picture's name.
  const uint32_t titled = node->EnsureImage(second.c_str(), nullptr, false);
  EXPECT_EQ(titled, GetResourceManager().FindImageRecord("second"));
  EXPECT_NE(titled, 0u);
}

// The entity is alive in the fixture's world, so the refusals come from the node having no world
// of its own. The calls answer 0 or null instead of failing, and nothing reaches the fixture's
// world.
TEST_F(FacadeTest, NodeOutsideAWorldDoesNothing) {
  ObjectLog& log = NewLog();
  Probe loose(&log);
  Entity* e = Make(0, 0);
  EXPECT_EQ(loose.QueueMove(e, 0, 1, 1, 1, 10, 0, {}, 0), 0u);
  EXPECT_EQ(loose.QueueWait(10, 1, {}, 0, 0), 0u);
  EXPECT_EQ(loose.BeginEvent(), 0u);
  EXPECT_EQ(loose.CreateEmptyEntity(1, ""), nullptr);
  EXPECT_EQ(loose.GetScreen(), nullptr);
  EXPECT_EQ(loose.GetHoverState(), nullptr);
  EXPECT_EQ(loose.SendMessage(5, {}, 0, 0), 0);
  EXPECT_EQ(world->GetPendingApplyCount(), 0u);
}

}  // namespace
