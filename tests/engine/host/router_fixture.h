#pragma once
// A world with the engine's screen and a registered input router; controls
// that record what reaches them, scene routes read back from the queue.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_core.h"
#include "engine/host/input_router.h"
#include "engine/render/engine_screen.h"
#include "platform/path.h"
#include "tests/platform/scratch_dir.h"

// Control routes send 1000 + event to their own control, scene routes 2000 + event to the scene.
constexpr uint32_t kControlBase = 1000;
constexpr uint32_t kSceneBase = 2000;

struct Received {
  uint32_t code;
  InputEventBlock block;  // the state copy it carried (zero for lent data)
  DataBlock* data;
};

class Recorder : public EngineNode {
 public:
  int OnMessage(EngineMessage* msg) override {
    auto* state = msg->data.As<InputEventData>();
    got.push_back({msg->code, state != nullptr ? state->block : InputEventBlock{}, msg->data.Get()});
    return 1;
  }
  std::vector<uint32_t> Codes() const {
    std::vector<uint32_t> out;
    for (const Received& r : got) out.push_back(r.code - kControlBase);
    return out;
  }
  std::vector<Received> got;
};

class RouterTest : public ::testing::Test {
 protected:
  RouterTest() {
    auto s = std::make_unique<EngineScreen>();
    screen = s.get();
    screen->InitDevice(32, 200, 100);
    world = std::make_unique<EngineCore>(std::move(s));
    router = world->RegisterObject(std::make_unique<InputRouter>());
    world->SetRouterId(router->GetControlId());
  }
  ~RouterTest() override { world.reset(); }

  // A visible, 20 x 20 entity at (x, y) on layer n with a control whose
  // routes are the given events.
  Recorder* Object(int x, int y, std::vector<int> events, int n = 2) {
    Entity* e = world->CreateEntity(kEntityPlain, "", x, y, 20, 20, 0.0, 1, 1, 1.0);
    e->AttachToScreen(screen, n);
    e->Refresh();
    Recorder* r = world->RegisterObject(std::make_unique<Recorder>());
    ControlRecord* record = r->GetControl();
    world->BindControl(record, e, 0);
    for (int ev : events) record->SetRoute(ev, kControlBase + ev, record->id, nullptr);
    return r;
  }
  void SceneRoutes(std::vector<int> events) {
    for (int ev : events) router->GetControl()->SetRoute(ev, kSceneBase + ev, 0, nullptr);
  }
  // The scene's queue, as events.
  std::vector<uint32_t> Drain() {
    std::vector<uint32_t> out;
    while (world->GetMessageCount() != 0) out.push_back(world->PopMessage().code - kSceneBase);
    return out;
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) router->OnTick();
  }

 private:
  platform_test::ScratchProgramDir scratch_;

 protected:
  int deaths = 0;  // outlives the world, whose blocks count here as they go
  EngineScreen* screen = nullptr;
  std::unique_ptr<EngineCore> world;
  InputRouter* router = nullptr;
};

using Events = std::vector<uint32_t>;
