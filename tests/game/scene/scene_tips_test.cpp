/*
 * Covers what the scene shows in answer to the player or the table: tips, image buttons, the
 * developer picture, refreshed name plates and the round header in the chat. Handlers are called
 * directly, and anything that fades has to be carried forward by hand, by advancing the fake clock
 * and then running the world's timed actions. Buttons are checked through the event routes of
 * their control, which hold the command to send and the text that goes with it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/core/entity.h"
#include "engine/render/canvas_entity.h"
#include "engine/core/control_record.h"
#include "engine/ui/button_image.h"
#include "engine/ui/button_messages.h"
#include "scene_fixture.h"

namespace {

using SceneTips = SceneTest;

TEST_F(SceneTips, ATipIsSizedToItsTextAndFadesInUntilHidden) {
  Start(1024, 768);
  MessageData data = MessageData::Own(std::make_unique<ButtonTextBlock>("开始游戏"));  // 8 bytes
  EXPECT_EQ(scene.OnShowTip(data), 1);
  Entity* tip = scene.TipBox();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->IsVisible());
  // 8 bytes at half of size 15 make 60, plus 16 of margin: 76, the same width as the canvas buffer
  // below.
  EXPECT_EQ(tip->GetTransform().width, 8 * 15 / 2 + 16);
  EXPECT_EQ(tip->GetTransform().height, 35);
  EXPECT_EQ(CanvasEntity::Data(*tip)->buffer.width, 76);
  // The tip counts as visible at once but is still fully transparent until timed actions run.
  EXPECT_DOUBLE_EQ(tip->GetAlpha(), 0.0);
  // 20 frames of 30 ms are 600 ms, enough for the fade to reach 0.8 and stop there.
  for (int i = 0; i < 20; ++i) {
    clock->Advance(30);
    scene.World().RunApplies();
  }
  EXPECT_NEAR(tip->GetAlpha(), 0.8, 1e-9);
  EXPECT_EQ(scene.OnHideTip(), 1);
  EXPECT_FALSE(tip->IsVisible());
}

TEST_F(SceneTips, ButtonsStartTheRoundAndATippedButtonShowsItsTipOnHover) {
  Start(1024, 768);
  ImageButton* start = scene.StartButton();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->GetPicture()->GetTransform().centreX, 122 + 700);
  EXPECT_EQ(start->GetPicture()->GetTransform().centreY, 29 + 600);
  EXPECT_EQ(start->GetPicture()->GetLayer(), 100000);
  ASSERT_NE(scene.RestartButton(), nullptr);
  EXPECT_EQ(scene.ResultBox()->GetChildCount(), 2u);  // the outcome picture and the restart button
  // The blanks around the text are deliberate: the route must carry the trimmed text.
  ImageButton* tipped = scene.CreateImageButton("岚栖开始", 210003, "  音乐开关 ", 0);
  const EventRoute* hover = scene.World().GetControl(tipped->GetControlId())->GetRoute(12);
  ASSERT_NE(hover, nullptr);
  EXPECT_EQ(hover->command, 91u);
  // The cast relies on the route of a tipped button holding a ButtonTextBlock, the same type that
  // OnShowTip is given above.
  EXPECT_EQ(static_cast<const ButtonTextBlock*>(hover->data.get())->text, "音乐开关");
  EXPECT_EQ(scene.World().GetControl(tipped->GetControlId())->GetRoute(13)->command, 92u);
  // A text of blanks only is empty once trimmed, so this button gets no tip.
  ImageButton* plain = scene.CreateImageButton("岚栖开始", 210003, " ", 0);
  const EventRoute* none = scene.World().GetControl(plain->GetControlId())->GetRoute(12);
  // Both forms of having no hover command are accepted, a missing route and one with command 0.
  EXPECT_TRUE(none == nullptr || none->command == 0);
}

TEST_F(SceneTips, TheDeveloperPictureFadesInThenOutAndIsDestroyed) {
  Start(1024, 768);
  const size_t before = scene.World().GetEntityCount();
  scene.OnDeveloperCommand();
  ASSERT_EQ(scene.World().GetEntityCount(), before + 1);
  // 130 steps in to 1.3 and 130 out; far fewer and the chain ran them at once.
  int steps = 0;
  // The limit of 400 ends the loop if the picture is never destroyed; the count check after it
  // then fails.
  for (; steps < 400 && scene.World().GetEntityCount() > before; ++steps) {
    clock->Advance(30);
    scene.World().RunApplies();
    scene.PumpMessages();
  }
  EXPECT_EQ(scene.World().GetEntityCount(), before);
  // The full chain takes about 260 steps, so 200 leaves some slack yet still catches a chain that
  // does not wait between its steps.
  EXPECT_GT(steps, 200);
}

TEST_F(SceneTips, TableInfoRefreshesEverySeatAndRedrawsEveryPlate) {
  Start(1024, 768);
  // Start has already called the parts, so the list is emptied to let only the calls of
  // OnTableInfo count.
  parts.calls.clear();
  scene.OnTableInfo();
  EXPECT_TRUE(parts.Called("seats.Refresh 0"));
  EXPECT_TRUE(parts.Called("seats.Refresh 2"));
  // Chair 1's name is 22 bytes: fitted without the fixed size.
  EXPECT_EQ(CanvasEntity::Data(*scene.NamePlate(0))->style.size, 14);
  EXPECT_EQ(CanvasEntity::Data(*scene.NamePlate(1))->style.size, 12);
}

TEST_F(SceneTips, TheRoundHeaderNamesRoundTitleAndBaseAndMarksADoubledLevel) {
  ownChair = 1;
  Start(1024, 768);
  state.RoundNo = 3;
  state.BaseScore = 50;
  std::memset(state.Game.LevelTitle, 'x', sizeof state.Game.LevelTitle);  // no terminating NUL
  // Level mode 1 is what adds the last line of the header, the one about the doubled stake.
  state.Game.LevelMode = 1;
  scene.ShowRoundHeader();
  ASSERT_EQ(parts.chat.size(), 1u);
  // The title fills its field of 32 bytes completely, so reading it has to stop at the field's
  // size and not at a NUL.
  const std::string title(32, 'x');
  EXPECT_EQ(parts.chat[0], "【第3局】<c=255>" + title + " <>\r\n         基础分：<c=255>50<> 分\r\n<c=255>隐藏关卡,输赢×2!\r\n");
  // The own chair's name gets a different colour from another player's.
  EXPECT_TRUE(parts.Called("seats.SetNameColour 1 65535"));
  EXPECT_TRUE(parts.Called("seats.SetNameColour 0 16776960"));
  EXPECT_TRUE(parts.Called("seats.HideReadySign 2"));
}

}  // namespace
