/*
 * Drives the step functions of timed actions, mostly by calling them directly with a chosen time,
 * so one call is exactly one step. A step returns 0 while the action goes on and 1 when it is
 * done, and it keeps its progress in the action record and the entity. A few tests add the action
 * to the world instead, to see the completion message and its time. Small fake pictures and a fake
 * canvas stand in for real drawing data and let the tests read back what a step did.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "apply_fixture.h"

namespace {

class StepTest : public ApplyTest {};

TEST_F(StepTest, MoveStepCases) {
  // The wanted values hold after a single call. In a 10 ms step a speed of 300 moves 300 * 10 /
  // 1000 = 3 pixels. The speed changes only after the move: acceleration is added first, then
  // growth in thousandths, (300 + 100) * 1.5 = 600, and last the cap limits the size but not the
  // sign.
  struct Case {
    const char* name;
    int x, y, tx, ty, speed, cap, accel, growth;
    int wantX, wantY, wantSpeed, result;
  } cases[] = {
      {"row", 0, 0, 10, 0, 300, 0, 0, 0, 3, 0, 300, 0},
      {"row, within one step", 0, 0, 2, 0, 300, 0, 0, 0, 2, 0, 300, 0},
      {"column", 0, 0, 0, -10, 300, 0, 0, 0, 0, -3, 300, 0},
      {"column, within one step", 0, 0, 0, 2, 300, 0, 0, 0, 0, 2, 300, 0},
      {"diagonal", 0, 0, 3, 4, 299, 0, 0, 0, 1, 2, 299, 0},  // s = 2: 1.2, 1.6
      {"diagonal, halves away from zero", 0, 0, -5, 9, 500, 0, 0, 0, -3, 5, 500, 0},  // -2.5, 4.5
      {"diagonal, within one step", 0, 0, 3, 4, 600, 0, 0, 0, 3, 4, 600, 0},
      {"arrived", 7, 7, 7, 7, 300, 0, 0, 0, 7, 7, 300, 1},
      {"acceleration", 0, 0, 100, 0, 300, 0, 50, 0, 3, 0, 350, 0},
      {"growth", 0, 0, 100, 0, 300, 0, 0, 500, 3, 0, 450, 0},
      {"growth after acceleration", 0, 0, 100, 0, 300, 0, 100, 500, 3, 0, 600, 0},
      {"cap", 0, 0, 100, 0, 300, 400, 200, 0, 3, 0, 400, 0},
      {"cap keeps the sign", 0, 0, 100, 0, -300, 400, -200, 0, -3, 0, -400, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity* e = Make(c.x, c.y);
    ActionRecord a = Action(10);
    a.targetX = c.tx;
    a.targetY = c.ty;
    // Words 2 to 5 are speed, cap, acceleration and growth; a cap of 0 means no limit. Word 2 is
    // also written back, so it carries the speed into the next step.
    a.Word(2) = c.speed;
    a.Word(3) = c.cap;
    a.Word(4) = c.accel;
    a.Word(5) = c.growth;
    EXPECT_EQ(ApplyMoveStep(e, a, *world, 0), c.result);
    EXPECT_EQ(e->GetX(), c.wantX);
    EXPECT_EQ(e->GetY(), c.wantY);
    EXPECT_EQ(a.Word(2), c.wantSpeed);
  }
}

TEST_F(StepTest, MoveArrivesAndFinishesAtTheNextDueStep) {
  Entity* e = Make(0, 0);
  ActionRecord a = Action(10, 210001);
  a.targetX = 5;
  a.targetY = 0;
  a.Word(2) = 300;
  Add(std::move(a), ApplyMoveStep, e->GetId());
  // The entity goes 0, 3, 5. Reaching the target does not finish the move; the third step finds it
  // already there and finishes at 1030.
  Ticks(3, 10);
  EXPECT_EQ(e->GetX(), 5);
  EXPECT_EQ(seen, (Seen{{210001, 1030}}));
  EXPECT_EQ(screen->Find(1, e->GetSpriteKey())->pushed.centreX, 5);
}

TEST_F(StepTest, FadeStepCases) {
  // Step and target are percentages while alpha runs from 0 to 1. From 0.55 a step of -10 would
  // give 0.45, past the target, so it stops at 0.5 and still returns 0; a value already at or past
  // the target is set to it and returns 1.
  struct Case {
    const char* name;
    double alpha;
    int step, target;
    double want;
    int result;
  } cases[] = {
      {"step 0 finishes at once on the target", 1.0, 0, 30, 0.3, 1},
      {"down", 1.0, -10, 50, 0.9, 0},
      {"down, clamped to the target", 0.55, -10, 50, 0.5, 0},
      {"down, at the target", 0.5, -10, 50, 0.5, 1},
      {"down, below the target", 0.2, -10, 50, 0.5, 1},
      {"up", 0.0, 20, 100, 0.2, 0},
      {"up, at the target", 1.0, 20, 100, 1.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity* e = Make(0, 0);
    e->SetAlpha(c.alpha);
    ActionRecord a = Action(10);
    a.Word(2) = c.step;
    a.Word(3) = c.target;
    EXPECT_EQ(ApplyFadeStep(e, a, *world, 0), c.result);
    EXPECT_DOUBLE_EQ(e->GetAlpha(), c.want);
    // The sprite on the screen must follow the entity, or the fade would not be seen.
    EXPECT_DOUBLE_EQ(screen->Find(1, e->GetSpriteKey())->alpha, c.want);
  }
}

TEST_F(StepTest, ResizeWaitVisibleAndSound) {
  Entity* e = Make(0, 0, 1, 10, 10);
  ActionRecord r = Action(10);
  // Words 2 and 3 are the target size, 4 and 5 the change per step. Width goes 10, 14, 15 and
  // height 10, 6, 4, each clamped where a full step would overshoot; the third call finds both
  // reached and finishes.
  r.Word(2) = 15;
  r.Word(3) = 4;
  r.Word(4) = 4;
  r.Word(5) = -4;
  EXPECT_EQ(ApplyResizeStep(e, r, *world, 0), 0);
  EXPECT_EQ(e->GetWidth(), 14);
  EXPECT_EQ(e->GetHeight(), 6);
  EXPECT_EQ(ApplyResizeStep(e, r, *world, 0), 0);
  EXPECT_EQ(e->GetWidth(), 15);  // not beyond the target
  EXPECT_EQ(e->GetHeight(), 4);
  EXPECT_EQ(ApplyResizeStep(e, r, *world, 0), 1);

  ActionRecord w = Action(10);
  w.value = 25;
  // The first call makes its own time, 100, the start, so 124 is 24 ms in and 125 completes the
  // 25.
  EXPECT_EQ(ApplyWait(nullptr, w, *world, 100), 0);
  EXPECT_EQ(ApplyWait(nullptr, w, *world, 124), 0);
  EXPECT_EQ(ApplyWait(nullptr, w, *world, 125), 1);

  ActionRecord v = Action(10);
  v.Word(2) = 0;
  EXPECT_EQ(ApplySetVisible(e, v, *world, 0), 1);
  EXPECT_FALSE(e->IsVisible());
  EXPECT_EQ(screen->Find(1, e->GetSpriteKey())->visible, 0);

  // Writes the name into a string owned by the test, since the player itself is handed over to the
  // world.
  struct Player : EffectPlayer {
    std::string* played;
    explicit Player(std::string* p) : played(p) {}
    void PlayEffectFile(const char* name) override { *played = name; }
  };
  std::string played;
  ActionRecord s = Action(10);
  EXPECT_EQ(ApplyPlaySound(nullptr, s, *world, 0), 1);  // no player: nothing
  world->SetSoundPlayer(std::make_unique<Player>(&played));
  // 40 characters is the longest name accepted; 41 are refused.
  std::string longest(40, 'a');
  EXPECT_FALSE(SetSoundName(s, (longest + "b").c_str()));
  ASSERT_TRUE(SetSoundName(s, longest.c_str()));
  EXPECT_EQ(ApplyPlaySound(nullptr, s, *world, 0), 1);
  EXPECT_EQ(played, longest);
}

// A picture of three frames of 100 ms for the frame action.
class ThreeFrames : public EntityKindData, public EntityFrames {
 public:
  EntityFrames* Frames() override { return this; }
  int GetFrame() const override { return frame; }
  int GetFrameCount() const override { return 3; }
  int SetFrame(Entity&, int n) override {
    // Wraps like the loop does, so a jump to 7 lands on frame 1.
    frame = n % 3;
    return 100;
  }
  int NextFrame(Entity&) override {
    frame = (frame + 1) % 3;
    return durationOfNext;
  }
  int SelectFrameByTime(Entity&, uint32_t t) override {
    // At 210 ms this gives 210 % 300 / 100 = 2. Returning 0 means that the frame did not change,
    // which the step function treats differently from a new frame's duration.
    int f = static_cast<int>(t % 300 / 100);
    if (f == frame) return 0;
    frame = f;
    return 100;
  }
  int frame = 0;
  int durationOfNext = 100;
};

class FrameStepTest : public ApplyTest {
 protected:
  Entity* Picture() {
    Entity* e = world->CreateEntity(kEntityAnim, "p", 0, 0, 8, 8, 0.0, 1, 1, 1.0);
    auto record = std::make_unique<EntityDrawRecord>();
    auto kind = std::make_unique<ThreeFrames>();
    // Keep the raw pointer before the move empties the unique_ptr; it refers to the latest picture
    // made.
    frames = kind.get();
    record->kindData = std::move(kind);
    e->SetDrawRecord(std::move(record));
    e->AttachToScreen(screen, 1);
    return e;
  }
  // Mode 0 loops, 1 shows a number of frames, 2 runs for a time and 3 jumps to a frame. The count
  // is in loops, frames, milliseconds or a frame number accordingly; in mode 0 a positive value
  // also limits the time.
  ActionRecord Frames(int mode, int count, int32_t value = 0) {
    ActionRecord a = Action(100);
    a.Word(2) = mode;
    a.Word(3) = count;
    a.value = value;
    return a;
  }
  ThreeFrames* frames = nullptr;
};

TEST_F(FrameStepTest, CountedFramesTakeTheirDurationsAsSteps) {
  Entity* e = Picture();
  ActionRecord a = Frames(1, 2);
  EXPECT_EQ(ApplyFrameStep(e, a, *world, 1000), 0);
  EXPECT_EQ(frames->frame, 1);
  // A duration of 0 must not become the step length, so the world's frame interval replaces it.
  frames->durationOfNext = 0;  // no duration table: one frame interval
  EXPECT_EQ(ApplyFrameStep(e, a, *world, 1100), 1);
  EXPECT_EQ(frames->frame, 2);
  EXPECT_EQ(a.step, world->GetFrameInterval());
  ActionRecord none = Frames(1, 0);
  EXPECT_EQ(ApplyFrameStep(e, none, *world, 1200), 1);
}

TEST_F(FrameStepTest, JumpAndTimeModes) {
  Entity* e = Picture();
  ActionRecord jump = Frames(3, 7);
  EXPECT_EQ(ApplyFrameStep(e, jump, *world, 1000), 1);
  EXPECT_EQ(frames->frame, 1);

  ActionRecord timed = Frames(2, 250);
  EXPECT_EQ(ApplyFrameStep(e, timed, *world, 1000), 0);  // first step: now is the start
  // 210 ms after the start falls in frame 2, whose 100 ms become the next step length.
  EXPECT_EQ(ApplyFrameStep(e, timed, *world, 1210), 0);
  EXPECT_EQ(frames->frame, 2);
  EXPECT_EQ(timed.step, 100u);
  EXPECT_EQ(ApplyFrameStep(e, timed, *world, 1230), 0);  // no change: the frame interval
  EXPECT_EQ(timed.step, world->GetFrameInterval());
  // The run ends only once the 250 ms are exceeded, and the value field holds the elapsed time,
  // 251.
  EXPECT_EQ(ApplyFrameStep(e, timed, *world, 1251), 1);
  EXPECT_EQ(timed.value, 251);

  Entity* plain = Make(0, 0);
  // An endless loop on an entity without frames would never end, so it finishes at once.
  ActionRecord loop = Frames(0, -1);
  EXPECT_EQ(ApplyFrameStep(plain, loop, *world, 1000), 1);  // no picture
}

TEST_F(FrameStepTest, LoopCountsEachArrivalAtTheLastFrameOnce) {
  struct Case {
    int loops;
    int stepsToFinish;  // -1: still running after the walk
  } cases[] = {
      // Frame 2 is selected at 200 ms (step 4) and 500 ms (step 10); the
      // next step finds it current and counts.
      {0, 5}, {1, 5}, {2, 11}, {-1, -1}};
  // Twenty steps reach 950 ms, past three arrivals at the last frame, so the endless case really
  // has loops to ignore. A count of 0 behaves like 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loops);
    Entity* e = Picture();
    ActionRecord a = Frames(0, c.loops);
    int finishedAt = -1;
    // Steps every 50 ms: the last frame is shown for two steps each loop.
    for (int i = 0; i < 20 && finishedAt < 0; ++i) {
      if (ApplyFrameStep(e, a, *world, 1000 + 50 * i) != 0) finishedAt = i;
    }
    EXPECT_EQ(finishedAt, c.stepsToFinish);
  }
}

// A picture of a single frame: its only frame is always the last one.
class OneFrame : public EntityKindData, public EntityFrames {
 public:
  EntityFrames* Frames() override { return this; }
  int GetFrame() const override { return 0; }
  int GetFrameCount() const override { return 1; }
  int SetFrame(Entity&, int) override { return 100; }
  int NextFrame(Entity&) override { return 100; }
  int SelectFrameByTime(Entity&, uint32_t) override { return 0; }
};

TEST_F(FrameStepTest, OneFramePictureCountsALoopEveryStep) {
  Entity* e = world->CreateEntity(kEntityAnim, "p", 0, 0, 8, 8, 0.0, 1, 1, 1.0);
  auto record = std::make_unique<EntityDrawRecord>();
  record->kindData = std::make_unique<OneFrame>();
  e->SetDrawRecord(std::move(record));
  e->AttachToScreen(screen, 1);
  for (int loops : {0, 1, 3}) {
    SCOPED_TRACE(loops);
    ActionRecord a = Frames(0, loops);
    int finishedAt = -1;
    for (int i = 0; i < 20 && finishedAt < 0; ++i) {
      if (ApplyFrameStep(e, a, *world, 1000 + 50 * i) != 0) finishedAt = i;
    }
    // With one frame each step counts as a loop: 3 loops end at step index 2, while 0 and 1 end at
    // index 0.
    EXPECT_EQ(finishedAt, loops <= 1 ? 0 : loops - 1);
  }
}

// Three frames and no durations: time never moves it off its first frame.
class StillFrames : public OneFrame {
 public:
  int GetFrameCount() const override { return 3; }
  // Frame 0 of 3 is not the last one and never changes, so the loop count could not advance by
  // arrivals. This answer makes each step count instead.
  bool AdvancesByTime() const override { return false; }
};

TEST_F(FrameStepTest, PictureThatTimeNeverMovesCountsALoopEveryStep) {
  Entity* e = world->CreateEntity(kEntityAnim, "p", 0, 0, 8, 8, 0.0, 1, 1, 1.0);
  auto record = std::make_unique<EntityDrawRecord>();
  record->kindData = std::make_unique<StillFrames>();
  e->SetDrawRecord(std::move(record));
  e->AttachToScreen(screen, 1);
  ActionRecord a = Frames(0, 3);
  int finishedAt = -1;
  for (int i = 0; i < 20 && finishedAt < 0; ++i) {
    if (ApplyFrameStep(e, a, *world, 1000 + 50 * i) != 0) finishedAt = i;
  }
  EXPECT_EQ(finishedAt, 2);
}

TEST_F(FrameStepTest, LoopTimeLimitShowsTheLastFrame) {
  Entity* e = Picture();
  ActionRecord a = Frames(0, -1, 150);
  EXPECT_EQ(ApplyFrameStep(e, a, *world, 1000), 0);
  EXPECT_EQ(ApplyFrameStep(e, a, *world, 1150), 0);
  // The limit must be exceeded: 150 ms goes on, 151 ends.
  EXPECT_EQ(ApplyFrameStep(e, a, *world, 1151), 1);
  // Time alone would select frame 1 at 151 ms; ending on the limit shows the last frame instead.
  EXPECT_EQ(frames->frame, 2);
  ActionRecord negative = Frames(0, -1, -100);  // not positive: no limit
  EXPECT_EQ(ApplyFrameStep(e, negative, *world, 1000), 0);
  EXPECT_EQ(ApplyFrameStep(e, negative, *world, 1010), 0);
}

class TestCanvas : public EntityKindData, public EntityCanvas {
 public:
  // A 4 by 4 picture of four bytes per pixel. The buffer points into the vector, so the vector
  // must not be resized afterwards.
  TestCanvas() : bytes(4 * 4 * 4, 0x11) { buffer = {bytes.data(), 4, 4}; }
  EntityCanvas* Canvas() override { return this; }
  void Clear() override {
    ++clears;
    std::fill(bytes.begin(), bytes.end(), 0);
  }
  PixelBuffer& Pixels() override { return buffer; }
  std::vector<uint8_t> bytes;
  PixelBuffer buffer;
  int clears = 0;
};

TEST_F(StepTest, ScreenShakeRefillsAndMovesTheCanvasThenDestroysIt) {
  Entity* e = world->CreateEntity(kEntityCanvas, "c", 50, 40, 4, 4, 0.0, 1, 1, 1.0);
  auto record = std::make_unique<EntityDrawRecord>();
  auto canvas = std::make_unique<TestCanvas>();
  TestCanvas* c = canvas.get();
  record->kindData = std::move(canvas);
  e->SetDrawRecord(std::move(record));
  e->AttachToScreen(screen, 4);
  uint32_t id = e->GetId();

  ActionRecord a = Action(10, 210001);
  // Words 2 and 3 are the resting position, 4 and 5 the reach on each axis, and 6 the number of
  // shakes. X therefore stays within 50 - 3 = 47 up to but not including 53.
  a.Word(2) = 50;
  a.Word(3) = 40;
  a.Word(4) = 3;
  a.Word(5) = 2;
  a.Word(6) = 2;
  Add(std::move(a), ApplyScreenShake, id);
  for (int i = 0; i < 2; ++i) {
    Tick(10);
    ASSERT_NE(world->GetEntity(id), nullptr);
    EXPECT_GE(e->GetX(), 47);
    EXPECT_LT(e->GetX(), 53);
    EXPECT_GE(e->GetY(), 38);
    EXPECT_LT(e->GetY(), 42);
  }
  // Read the canvas now: the next pass destroys the entity, and the raw pointer must not be used
  // after that.
  EXPECT_EQ(c->clears, 2);
  EXPECT_EQ(screen->captures, 2);
  // Neither the constructor's 0x11 nor the 0 of Clear, so the capture has refilled the pixels
  // after clearing.
  EXPECT_EQ(c->bytes[0], 0xAB);
  // No shakes are left, so this pass destroys the entity, although no destroy flag was given, and
  // posts the message.
  Tick(10);
  EXPECT_EQ(world->GetEntity(id), nullptr);
  EXPECT_EQ(seen, (Seen{{210001, 1030}}));
  EXPECT_FALSE(world->HasPendingWork());
}

}  // namespace
