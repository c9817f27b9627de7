#pragma once
// Shared pieces of the world tests: a block that counts its deletions, an
// object that records what reaches it, and a world with a fake screen.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "engine/core/engine_core.h"
#include "fake_screen.h"
#include "platform/clock.h"
#include "tests/platform/scratch_dir.h"

struct Tracked : DataBlock {
  explicit Tracked(int* counter) : deaths(counter) {}
  ~Tracked() override { ++*deaths; }
  int* deaths;
};

struct ObjectLog {
  int releases = 0;
  int deletions = 0;
  std::vector<uint32_t> codes;
  std::vector<DataBlock*> data;
};

class Probe : public EngineNode {
 public:
  explicit Probe(ObjectLog* log, int result = 1) : log_(log), result_(result) {}
  ~Probe() override { ++log_->deletions; }
  void ReleaseData() override { ++log_->releases; }
  int OnMessage(EngineMessage* msg) override {
    log_->codes.push_back(msg->code);
    log_->data.push_back(msg->data.Get());
    if (keep) kept = msg->data.Take();
    return result_;
  }
  bool keep = false;
  std::unique_ptr<DataBlock> kept;

 private:
  ObjectLog* log_;
  int result_;
};

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() {
    auto s = std::make_unique<FakeScreen>();
    screen = s.get();
    world = std::make_unique<EngineCore>(std::move(s));
  }
  // A picture-less plain entity on a layer, visible.
  Entity* Make(int x, int y, int layer = 1, int w = 10, int h = 10) {
    Entity* e = world->CreateEntity(kEntityPlain, "e", x, y, w, h, 0.0, 1, 1, 1.0);
    e->AttachToScreen(screen, layer);
    return e;
  }
  // Outlives the world, whose objects write to it as they die.
  ObjectLog& NewLog() { return logs.emplace_back(); }
  Probe* Register(ObjectLog* log, int result = 1) {
    return world->RegisterObject(std::make_unique<Probe>(log, result));
  }

  platform_test::ScratchProgramDir programDir;
  platform::ScopedFakeClock clock{1000};
  std::deque<ObjectLog> logs;
  FakeScreen* screen = nullptr;
  std::unique_ptr<EngineCore> world;
};
