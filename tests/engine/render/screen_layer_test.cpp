#include "engine/render/screen_layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/entity.h"

namespace {

using platform::Rect;

// A layer with a 200 x 100 view that does not scroll (scroll = centre).
class LayerTest : public ::testing::Test {
 protected:
  LayerTest() {
    ScreenViewport v;
    v.width = 200;
    v.height = 100;
    v.centreX = v.scrollX = 100;
    v.centreY = v.scrollY = 50;
    v.sceneWidth = 200;
    v.sceneHeight = 100;
    layer.SetView(v);
  }

  // An entity of size w x h centred at (x, y) with z-order z.
  EntityTransform& Make(int x, int y, int w, int h, int z) {
    auto t = std::make_unique<EntityTransform>();
    t->centreX = x;
    t->centreY = y;
    t->width = w;
    t->height = h;
    t->z = z;
    transforms.push_back(std::move(t));
    return *transforms.back();
  }

  uint32_t Add(uint32_t id, EntityTransform& t, double alpha = 1.0, int visible = 1) {
    return layer.AddSprite(id, &t, alpha, visible, &record);
  }

  std::vector<uint32_t> DrawOrder() const {
    std::vector<uint32_t> ids;
    for (const LayerSprite& s : layer.DrawList()) ids.push_back(s.entityId);
    return ids;
  }

  std::vector<Rect> Collect() {
    std::vector<Rect> dirty;
    layer.CollectDirtyRects(dirty);
    return dirty;
  }

  ScreenLayer layer;
  EntityDrawRecord record;
  std::vector<std::unique_ptr<EntityTransform>> transforms;
};

TEST_F(LayerTest, EqualZDrawsByAscendingEntityIdWhateverTheOrderOfAdding) {
  Add(9, Make(10, 10, 4, 4, 5));
  Add(3, Make(20, 10, 4, 4, 5));
  Add(7, Make(30, 10, 4, 4, 1));
  Add(1, Make(40, 10, 4, 4, -2));  // signed z: draws first
  EXPECT_EQ(DrawOrder(), (std::vector<uint32_t>{1, 7, 3, 9}));
}

TEST_F(LayerTest, AlphaZeroIsNeverDrawnButItsRegionsAreQueued) {
  EntityTransform& t = Make(50, 50, 10, 10, 1);
  uint32_t key = Add(1, t, 0.0);
  EXPECT_TRUE(DrawOrder().empty());
  EXPECT_EQ(Collect().size(), 1u);
  t.centreX = 80;
  layer.UpdateSpriteTransform(key, 2, 0, 0.0, &t);
  EXPECT_TRUE(DrawOrder().empty());
  EXPECT_EQ(layer.ChangedRegions().size(), 2u);  // old and new place
}

TEST_F(LayerTest, HidingQueuesItsRegionOnceAndVisibleTwoKeepsTheState) {
  EntityTransform& t = Make(50, 50, 10, 10, 1);
  uint32_t key = Add(1, t);
  Collect();
  layer.UpdateSprite(key, 2, 0, 1.0);  // keep: still shown
  EXPECT_EQ(DrawOrder().size(), 1u);
  Collect();
  layer.UpdateSprite(key, 0, 0, 1.0);
  EXPECT_EQ(layer.ChangedRegions().size(), 1u);
  EXPECT_TRUE(DrawOrder().empty());
  EXPECT_EQ(Collect(), (std::vector<Rect>{{45, 45, 55, 55}}));
  layer.UpdateSprite(key, 2, 0, 1.0);  // keep: still hidden
  EXPECT_TRUE(DrawOrder().empty());
}

TEST_F(LayerTest, DirtyMerge) {
  struct Case {
    const char* name;
    std::vector<EntityTransform> regions;  // centre, size
    std::vector<Rect> want;
  };
  auto region = [](int x, int y, int w, int h) {
    EntityTransform t;
    t.drawX = x;
    t.drawY = y;
    t.width = w;
    t.height = h;
    return t;
  };
  std::vector<Case> cases = {
      {"same left and right edges merge even far apart",
       {region(10, 10, 10, 10), region(10, 90, 10, 10)},
       {{5, 5, 15, 95}}},
      {"same top and bottom edges merge",
       {region(10, 10, 10, 10), region(150, 10, 10, 10)},
       {{5, 5, 155, 15}}},
      {"inside another adds nothing", {region(50, 50, 40, 40), region(50, 50, 10, 10)}, {{30, 30, 70, 70}}},
      {"covering replaces", {region(50, 50, 10, 10), region(50, 50, 40, 40)}, {{30, 30, 70, 70}}},
      {"unrelated are appended",
       {region(10, 10, 10, 10), region(50, 60, 8, 6)},
       {{5, 5, 15, 15}, {46, 57, 54, 63}}},
      {"no second pass",
       {region(10, 10, 10, 10), region(100, 80, 10, 10), region(10, 80, 10, 10)},
       {{5, 5, 15, 85}, {95, 75, 105, 85}}},
  };
  for (Case& c : cases) {
    for (EntityTransform& t : c.regions) layer.QueueRegion(t);
    EXPECT_EQ(Collect(), c.want) << c.name;
    EXPECT_FALSE(layer.HasChanges());
  }
}

TEST_F(LayerTest, HitTestEdgesZFloorAndFocus) {
  EntityTransform& low = Make(50, 50, 20, 20, 10);
  EntityTransform& high = Make(55, 50, 20, 20, 20);
  uint32_t kLow = Add(1, low);
  uint32_t kHigh = Add(2, high);
  layer.SetMouseSensitive(kLow, 1);
  EXPECT_EQ(layer.HitTest(50, 50), 1u);
  EXPECT_EQ(layer.HitTest(40, 50), 0u);  // exactly on the left edge
  EXPECT_EQ(layer.HitTest(50, 40), 0u);  // exactly on the top edge
  EXPECT_EQ(layer.HitTest(41, 41), 1u);
  layer.SetMouseSensitive(kHigh, 1);
  EXPECT_EQ(layer.HitTest(55, 50), 2u);  // higher z wins
  EXPECT_EQ(layer.HitTest(42, 50), 1u);

  // A popup at z 500 takes the focus: nothing at or below 499 is hit.
  EntityTransform& popup = Make(150, 50, 20, 20, 500);
  uint32_t kPopup = Add(3, popup);
  layer.SetMouseSensitive(kPopup, 1);
  layer.SetFocus(kPopup);
  EXPECT_EQ(layer.GetHitFloor(), 499);
  EXPECT_EQ(layer.HitTest(55, 50), 0u);
  EXPECT_EQ(layer.HitTest(150, 50), 3u);
  // A refresh of the focus sprite keeps the floor at its z - 1.
  layer.UpdateSpriteTransform(kPopup, 1, 0, 1.0, &popup);
  EXPECT_EQ(layer.GetHitFloor(), 499);
  EXPECT_EQ(layer.GetFocusEntity(), 3u);
}

TEST_F(LayerTest, FocusStack) {
  uint32_t a = Add(1, Make(10, 10, 4, 4, 100));
  uint32_t b = Add(2, Make(20, 10, 4, 4, 200));
  uint32_t c = Add(3, Make(30, 10, 4, 4, 300));
  layer.SetFocus(a);
  layer.SetFocus(b);
  layer.SetFocus(c);
  layer.RemoveFocus(b);  // from the middle: the focus stays
  EXPECT_EQ(layer.GetFocusEntity(), 3u);
  layer.RemoveFocus(c);  // the top: the previous entry comes back
  EXPECT_EQ(layer.GetFocusEntity(), 1u);
  EXPECT_EQ(layer.GetHitFloor(), 99);
  layer.SetFocus(0);
  EXPECT_EQ(layer.GetFocusEntity(), 0u);
  EXPECT_EQ(layer.GetHitFloor(), 0);
  layer.SetFocus(999);  // unknown key
  EXPECT_EQ(layer.GetFocusKey(), 0u);
}

TEST_F(LayerTest, RotatedSpriteStaysInViewWhileTheCirclesOverlap) {
  // View radius: int(sqrt(100^2 + 50^2) + 0.5) = 112; sprite radius of 20 x 20: 14.
  EntityTransform& t = Make(100 + 125, 50, 20, 20, 1);
  t.angle = 30;
  Add(1, t);
  EXPECT_EQ(DrawOrder().size(), 1u);  // 125 < 112 + 14
  EXPECT_EQ(t.drawFlags & kDrawFlagInView, kDrawFlagInView);
  EntityTransform& far = Make(100 + 126, 50, 20, 20, 1);
  far.angle = 30;
  Add(2, far);
  EXPECT_EQ(DrawOrder().size(), 1u);
  EXPECT_EQ(far.drawFlags & kDrawFlagInView, 0u);
  // Parked far away: the squares need 64 bits.
  EntityTransform& parked = Make(-100000, -100000, 20, 20, 1);
  parked.angle = 45;
  Add(3, parked);
  EXPECT_EQ(DrawOrder().size(), 1u);
}

TEST_F(LayerTest, ClipRectangleIsInScreenCoordinatesAfterScrolling) {
  ScreenViewport v;
  v.width = 200;
  v.height = 100;
  v.centreX = 100;
  v.centreY = 50;
  v.scrollX = 150;  // the view has moved 50 to the right
  v.scrollY = 50;
  layer.SetView(v);
  EntityTransform& t = Make(160, 50, 10, 10, 1);  // drawn at screen x 110
  t.drawFlags = kDrawClipRect;
  t.clip = {100, 0, 120, 100};
  Add(1, t);
  EXPECT_EQ(DrawOrder().size(), 1u);
  EXPECT_EQ(Collect(), (std::vector<Rect>{{105, 45, 115, 55}}));
  EntityTransform& outside = Make(160, 50, 10, 10, 1);
  outside.drawFlags = kDrawClipRect;
  outside.clip = {150, 0, 170, 100};  // the layer position, not the screen one
  Add(2, outside);
  EXPECT_EQ(DrawOrder().size(), 1u);
}

TEST_F(LayerTest, ScrollReCullsAndQueuesEverySpriteInView) {
  EntityTransform& t = Make(100, 50, 10, 10, 1);
  Add(1, t);
  Collect();
  ScreenViewport v;
  v.width = 200;
  v.height = 100;
  v.centreX = 100;
  v.centreY = 50;
  v.scrollX = 300;  // the sprite leaves the view
  v.scrollY = 50;
  layer.SetScroll(v);
  EXPECT_TRUE(DrawOrder().empty());
  EXPECT_EQ(t.drawX, -100);
  v.scrollX = 120;
  layer.SetScroll(v);
  EXPECT_EQ(DrawOrder().size(), 1u);
  // The place it left (95 .. 105) and the one it comes back to (75 .. 85), merged on their rows.
  EXPECT_EQ(Collect(), (std::vector<Rect>{{75, 45, 105, 55}}));
  EXPECT_EQ(layer.ToLayer(80, 50).x, 100);
  EXPECT_EQ(layer.ToScreen(100, 50).x, 80);
}

}  // namespace
