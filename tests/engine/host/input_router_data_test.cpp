// What routed events carry: the route's own block, lent, or a fresh copy of
// the input state, and the cursor.

#include <gtest/gtest.h>

#include <memory>

#include "engine/resource/resource_manager.h"
#include "router_fixture.h"
#include "tests/platform/picture_fixtures.h"

namespace {

struct Counted : DataBlock {
  explicit Counted(int* counter) : deaths(counter) {}
  ~Counted() override { ++*deaths; }
  int* deaths;
};

TEST_F(RouterTest, RouteDataIsLentTheSameEveryTimeAndNeverFreed) {
  Recorder* a = Object(50, 50, {});
  ControlRecord* record = a->GetControl();
  record->SetRoute(kEvMove, kControlBase + kEvMove, record->id, std::make_unique<Counted>(&deaths));
  const DataBlock* block = record->GetRoute(kEvMove)->data.get();
  router->OnMouseMove(50, 50);
  router->OnMouseMove(51, 50);
  router->OnMouseMove(52, 50);
  ASSERT_EQ(a->got.size(), 3u);
  for (const Received& r : a->got) EXPECT_EQ(r.data, block);
  EXPECT_EQ(deaths, 0);
}

TEST_F(RouterTest, QueuedEventsLendingRouteDataGoWithTheirControl) {
  Recorder* a = Object(50, 50, {});
  ControlRecord* record = a->GetControl();
  record->SetRoute(kEvEnter, 3333, 0, std::make_unique<Counted>(&deaths));  // for the scene's queue
  router->OnMouseMove(50, 50);
  ASSERT_EQ(world->GetMessageCount(), 1u);
  world->DeleteControl(a->GetControlId());
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(world->GetMessageCount(), 0u);  // never handed out after its block was freed
}

TEST_F(RouterTest, StateCopiesAreFreshForEachEvent) {
  SceneRoutes({kEvMove});
  router->OnMouseMove(10, 20);
  router->OnMouseMove(11, 20);
  EngineMessage first = world->PopMessage();
  EngineMessage second = world->PopMessage();
  auto* a = first.data.As<InputEventData>();
  auto* b = second.data.As<InputEventData>();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->block.x, 10);
  EXPECT_EQ(b->block.x, 11);
  EXPECT_FALSE(first.data.IsLent());
  first.data.Settle();  // a fresh copy goes even when the handler keeps nothing
}

class RecordingSink : public CursorSink {
 public:
  void ShowSystemCursor(std::string_view name) override { shown.emplace_back(name); }
  void ShowCursorPicture(const ResourceManager::CursorHandle& cursor) override {
    shown.push_back(cursor ? "picture" : "null");
  }
  std::vector<std::string> shown;
};

TEST_F(RouterTest, CursorIsMadeCurrentAndShownAgainOnRequest) {
  RecordingSink sink;
  router->SetCursorSink(&sink);
  router->ApplyCursor();
  router->SetCursorByName("IDC_HAND");
  router->SetCursorById(424242);  // not in the cursor table: unchanged
  router->ApplyCursor();
  EXPECT_EQ(sink.shown, (std::vector<std::string>{kArrowCursor, "IDC_HAND", "IDC_HAND"}));
  // Other objects of the world reach the router's cursor too.
  Recorder* a = Object(50, 50, {});
  a->SetCursorByName("IDC_WAIT");
  EXPECT_EQ(sink.shown.back(), "IDC_WAIT");
}

// A cursor the scene loaded under a name is what that name shows (the game
// loads its arrow so and makes it current by the name); a name that no
// loaded cursor has stays a system cursor.
TEST_F(RouterTest, ANameShowsTheCursorLoadedUnderIt) {
  platform_test::ScratchDir scratch;
  const std::vector<uint8_t> pixels(4 * 4 * 4, 255);
  scratch.Write("arrow.cur", picture_fixtures::MakeCur(4, 4, pixels, 1, 1));
  const ResourceManager::CursorHandle arrow =
      GetResourceManager().LoadCursor(scratch.path() + "arrow.cur", "router test arrow", false);
  ASSERT_NE(arrow, nullptr);
  RecordingSink sink;
  router->SetCursorSink(&sink);
  router->SetCursorByName("router test arrow");
  router->ApplyCursor();
  router->SetCursorByName("IDC_HAND");
  EXPECT_EQ(sink.shown, (std::vector<std::string>{"picture", "picture", "IDC_HAND"}));
}

}  // namespace
