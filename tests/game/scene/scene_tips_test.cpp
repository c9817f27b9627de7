#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/entity.h"
#include "engine/render/canvas_entity.h"
#include "engine/ui/button_messages.h"
#include "scene_fixture.h"

namespace {

using SceneTips = SceneTest;

TEST_F(SceneTips, ATipIsSizedToItsTextAndFadesInUntilCommand92HidesIt) {
  Start(1024, 768);
  MessageData data = MessageData::Own(std::make_unique<ButtonTextBlock>("开始游戏"));  // 8 bytes
  EXPECT_EQ(scene.OnCommand91(data), 1);
  Entity* tip = scene.TipBox();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->IsVisible());
  EXPECT_EQ(tip->GetTransform().width, 8 * 15 / 2 + 16);
  EXPECT_EQ(tip->GetTransform().height, 35);
  EXPECT_EQ(CanvasEntity::Data(*tip)->buffer.width, 76);
  EXPECT_DOUBLE_EQ(tip->GetAlpha(), 0.0);
  for (int i = 0; i < 20; ++i) {
    clock->Advance(30);
    scene.World().RunApplies();
  }
  EXPECT_NEAR(tip->GetAlpha(), 0.8, 1e-9);
  EXPECT_EQ(scene.OnCommand92(), 1);
  EXPECT_FALSE(tip->IsVisible());
}

TEST_F(SceneTips, TableInfoRefreshesEverySeatAndRedrawsEveryPlate) {
  Start(1024, 768);
  parts.calls.clear();
  scene.OnTableInfo();
  EXPECT_TRUE(parts.Called("seats.Refresh 0"));
  EXPECT_TRUE(parts.Called("seats.Refresh 2"));
  // Chair 1's name is 22 bytes: fitted without the fixed size.
  EXPECT_EQ(CanvasEntity::Data(*scene.NamePlate(0))->style.size, 14);
  EXPECT_EQ(CanvasEntity::Data(*scene.NamePlate(1))->style.size, 12);
}

}  // namespace
