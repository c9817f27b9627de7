// A whole stand-alone round on a real game host, with no server: the start
// button, the intro, a shot that misses at full reach, a catch scored by the
// table rules, the time running out, the settlement in the result box and a
// restart. The frames at four moments are pinned by their CRC-32.

#include <gtest/gtest.h>

#include "engine/ui/button_image.h"
#include "engine/ui/number_display.h"
#include "game/scene/scene_events.h"
#include "game/scene/swing_hook_geometry.h"
#include "tests/game/scene/round_fixture.h"

namespace {

constexpr uint32_t kKeyDown = 0x28;
constexpr int kCatchPhase = 30;
constexpr int kCatchReach = 250;

class StandaloneRound : public RoundTest {
 protected:
  StandaloneRound() {
    RoundParameters params;
    params.baseScoreArgument = 10;
    game.PlayStandalone(rules, 77, params);
    Enter();
  }

  // The field the rules dealt is replaced, in both records, by four small
  // nuggets: one on the ray of the catch's phase, three well off both shots.
  void LayKnownField() {
    const int seatX = state.Seats[0].SeatX;
    const HookPoint at = PointOnRope(seatX, 205, SwingAngle(kCatchPhase), kCatchReach);
    const HookPoint others[3] = {{seatX < 390 ? 740 : 40, 690}, {seatX < 390 ? 700 : 80, 500}, {seatX < 390 ? 740 : 40, 420}};
    for (GameStateRecord* g : {&rules.Game(), &state.Game}) {
      for (FieldObject& o : g->Objects) o = FieldObject{-1, 0, 0, 0, 0, 0, 0, 0, 1};
      g->Objects[0] = FieldObject{0, at.x, at.y, MineralCatalogue[0].Radius, 0, 0, 0, 0, 1};
      for (int i = 0; i < 3; ++i) {
        g->Objects[i + 1] = FieldObject{0, others[i].x, others[i].y, MineralCatalogue[0].Radius, 0, 0, 0, 0, 1};
      }
      g->ObjectCount = 4;
      g->SpawnPeriodS = 1000;  // no regular spawn in this round
    }
    game.Field().PlaceAtRoundStart();
  }

  void FireAtPhase(int phase) {
    ASSERT_TRUE(RunUntil([&] { return OwnHook().IsSwinging() && OwnHook().Phase() == phase; }, 5000, 1));
    PressKey(kKeyDown);
  }

  bool ClockVisible() const {
    const Entity* anchor = scene.RoundClock()->GetAnchor();
    return anchor != nullptr && anchor->IsVisible();
  }
};

TEST_F(StandaloneRound, PlaysFromTheStartButtonToTheRestart) {
  RunFor(200);
  ASSERT_TRUE(scene.StartButton()->IsVisible());
  EXPECT_FALSE(scene.IsRoundRunning());
  const uint32_t waiting = Frame("standalone_1_waiting");

  // The start button's click (its route posts the ready event).
  PressReady(*scene.StartButton());
  ASSERT_TRUE(scene.IsRoundRunning()) << "the start button readies the own seat and the rules start the round";
  EXPECT_FALSE(scene.StartButton()->IsVisible());
  EXPECT_NE(client.ChatText().find("【第1局】"), std::string::npos);
  LayKnownField();

  RunFor(2000);
  EXPECT_FALSE(ClockVisible()) << "the countdown still runs";
  const uint32_t intro = Frame("standalone_2_intro");
  ASSERT_TRUE(RunUntil([&] { return ClockVisible(); }, 3000));
  EXPECT_EQ(scene.RoundClock()->GetValue(), state.Game.RoundLengthMs / 1000);

  // Straight down past every object: the hook turns back at its full reach.
  FireAtPhase(22);
  ASSERT_TRUE(OwnHook().IsMoving()) << "the rules' echo of the shot moves the hook";
  EXPECT_EQ(state.Seats[0].Tries, 1);
  ASSERT_TRUE(RunUntil([&] { return OwnHook().RopeLength() >= 690; }, 3000, 1));
  const uint32_t reach = Frame("standalone_3_full_reach");
  ASSERT_TRUE(RunUntil([&] { return OwnHook().IsSwinging(); }, 3000));
  EXPECT_EQ(state.Seats[0].Score, 0);

  // On the catch's ray: the nugget is hit, pulled in and scored.
  FireAtPhase(kCatchPhase);
  ASSERT_TRUE(RunUntil([&] { return state.Seats[0].HookState == 3; }, 2000, 1));
  EXPECT_EQ(state.Game.Objects[0].Kind, -1);
  EXPECT_EQ(OwnHook().CaughtKind(), 0);
  ASSERT_TRUE(RunUntil([&] { return state.Seats[0].Score == 100; }, 4000));
  EXPECT_EQ(state.Seats[0].Hits, 1);
  EXPECT_EQ(OwnSeat().ShownScore(), 100);
  RunFor(1000);
  EXPECT_EQ(OwnSeat().ScoreCounter()->GetValue(), 100) << "the counter has counted up";

  // The clock runs out; the rules settle and the result box follows.
  ASSERT_TRUE(RunUntil([&] { return !scene.IsRoundRunning(); }, 400000, 50));
  EXPECT_NE(client.ChatText().find("游戏结束!"), std::string::npos);
  EXPECT_NE(client.ChatText().find("【第1局】胜利：<c=255>矿工甲"), std::string::npos);
  EXPECT_NE(client.ChatText().find("得分:100"), std::string::npos);
  EXPECT_EQ(client.results, 1);
  const RoundResultRecord& result = game.Round().LastResult();
  EXPECT_EQ(result.SeatScore[0], 100);
  EXPECT_GT(result.Money[0], 0);
  ASSERT_TRUE(RunUntil([&] { return scene.ResultBox()->IsVisible(); }, 2500));
  RunFor(1500);
  EXPECT_DOUBLE_EQ(scene.ResultBox()->GetAlpha(), 1.0);
  EXPECT_TRUE(scene.Crown()->IsVisible());
  const uint32_t box = Frame("standalone_4_result_box");

  // The restart button starts a second round at once.
  PressReady(*scene.RestartButton());
  ASSERT_TRUE(scene.IsRoundRunning());
  EXPECT_FALSE(scene.ResultBox()->IsVisible());
  EXPECT_NE(client.ChatText().find("【第2局】"), std::string::npos);
  EXPECT_EQ(state.Seats[0].Score, 0);

  // The frames as they were looked at (their PNGs are in the test output).
  EXPECT_EQ(waiting, 2047259213u);
  EXPECT_EQ(intro, 1194251146u);
  EXPECT_EQ(reach, 2041478249u);
  EXPECT_EQ(box, 3794799584u);
}

TEST_F(StandaloneRound, AScreenshotSavesTheGamesOwnFrame) {
  RunFor(200);
  clock->SetLocalTime(platform::LocalTime{2026, 12, 19, 7, 5, 9});
  scene.World().PostMessage(kEvScreenshot, MessageData{});
  RunFor(10);
  ASSERT_EQ(client.jpegs.size(), 1u);
  EXPECT_NE(client.jpegs[0].find("temp\\hook_77_20261319_70509.jpg"), std::string::npos) << client.jpegs[0];
  ASSERT_EQ(client.notices.size(), 1u);
  EXPECT_NE(client.notices[0].find("游戏截图已保存到"), std::string::npos);
}

TEST_F(StandaloneRound, EndsAsSoonAsTheTargetIsReached) {
  RunFor(200);
  PressReady(*scene.StartButton());
  ASSERT_TRUE(scene.IsRoundRunning());
  LayKnownField();
  rules.Game().TargetScore = 100;
  ASSERT_TRUE(RunUntil([&] { return ClockVisible(); }, 6000));
  FireAtPhase(kCatchPhase);
  ASSERT_TRUE(RunUntil([&] { return !scene.IsRoundRunning(); }, 5000));
  EXPECT_EQ(state.Seats[0].Score, 100);
  EXPECT_GT(scene.RoundClock()->GetValue(), 100) << "long before the time is up";
  EXPECT_EQ(client.results, 1);
  EXPECT_GT(game.Round().LastResult().Money[0], 0);
}

}  // namespace
