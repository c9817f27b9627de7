/*
 * Exercises the requests a player's seat sends during play, in the two ways PlaySender can handle
 * them. With stand-alone rules set, a HookGameRules object on a fake clock judges each request,
 * and what a server would relay lands in the echo target's played list. With a connection set
 * instead, the request leaves as a message code and payload, and the connection's result comes
 * back. The stand-alone tests seat the player, start the round and then move the clock, because
 * the rules judge by elapsed time.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "game/game_message_codes.h"
#include "game/play_requests.h"
#include "game/rules/hook_game_rules.h"
#include "game/scene/game_message_sender.h"
#include "game/scene/play_sender.h"
#include "platform/clock.h"
#include "scene_fixture.h"

namespace {

class Connection : public GameMessageSender {
 public:
  // Keeps the code and the byte count only, and returns the preset answer, so a test can see that
  // the sender passes the connection's result on.
  int SendGameMessage(int32_t code, std::span<const uint8_t> payload) override {
    codes.push_back(code);
    sizes.push_back(payload.size());
    return answer;
  }
  int answer = 0;
  std::vector<int32_t> codes;
  std::vector<size_t> sizes;
};

// The stand-alone table: the own player at chair 0, its round started at
// tick 0 of the fake clock.
class StandalonePlay : public ::testing::Test {
 protected:
  StandalonePlay() {
    sender.SetStandaloneRules(&rules);
    sender.SetEchoTarget(&echoes);
  }
  void StartRound() {
    ASSERT_TRUE(sender.SeatOwnPlayer(0, 77));
    RoundParameters params;
    params.baseScoreArgument = 10;
    ASSERT_EQ(sender.StartOwnRound(params), 1);
  }
  // Takes the time since the fixture began, not a step: At(4000) after At(3999) advances 1 ms.
  // Times must not go backwards, since the unsigned difference would wrap.
  void At(uint32_t ms) {
    clock->Advance(ms - now);
    now = ms;
  }
  int SlotOfKind(int32_t kind) {
    for (int s = 0; s < kGameSlotCount; ++s) {
      if (rules.Game().Objects[s].Kind == kind) return s;
    }
    return -1;
  }

  // Declared before the rules and the sender, so the fake clock is already in force when they are
  // constructed.
  platform::ScopedFakeClock clock{1000};
  uint32_t now = 0;
  HookGameRules rules;
  RecordingParts echoes;
  PlaySender sender;
};

TEST_F(StandalonePlay, AcceptedRequestsComeBackAsRelayedAndRefusalsAnswerAsTheServerWould) {
  StartRound();
  At(3999);
  EXPECT_EQ(sender.SendFire(FireRequest(0, 10)), kPlayAnswerOk);  // the intro still runs
  At(4000);
  // The hook still swings: a score claim and a dynamite are refused.
  EXPECT_EQ(sender.SendScore(ScoreRequest(0, 10, 5)), kPlayAnswerRefused);
  EXPECT_EQ(sender.SendDynamite(DynamiteRequest(0, 300, 300)), kPlayAnswerRefused);
  EXPECT_EQ(sender.SendFire(FireRequest(0, 10)), kPlayAnswerOk);
  // A grab whose rope is too long for the time is refused, yet answers 10.
  const int slot = SlotOfKind(rules.Game().Objects[0].Kind);
  // The slot search starts at slot 0 with slot 0's own kind, so the grab names slot 0.
  EXPECT_EQ(sender.SendGrab(GrabRequest(0, slot, 600.0)), kPlayAnswerOk);
  // Every refusal that would leave the hook waiting is answered.
  std::vector<int32_t> codes;
  for (const ReceivedGameMessage& m : echoes.played) codes.push_back(m.Code);
  // Five requests leave four echoes: two seat resets before the accepted shot, then the shot and
  // the resume for the refused grab.
  EXPECT_EQ(codes, (std::vector<int32_t>{GM_SEAT_RESET, GM_SEAT_RESET, GM_FIRE, GM_HOOK_RESUME}));
  EXPECT_EQ(echoes.played[2].Route, GameMessageRoute::Play);
  EXPECT_EQ(std::get<FireRecord>(echoes.played[2].Payload).FireSpeed, 10);
  EXPECT_EQ(std::get<HookResumeRecord>(echoes.played[3].Payload).Slot, slot);
}

TEST_F(StandalonePlay, SpawnAnswersOnlyWhileARoundIsPlayedAndTimeUpSettlesOnce) {
  EXPECT_FALSE(sender.SeatOwnPlayer(3, 77));
  EXPECT_EQ(sender.SendSpawn(), kPlayAnswerOk);
  EXPECT_TRUE(echoes.played.empty());  // no round: nothing to place
  StartRound();
  At(20000);
  sender.SendSpawn();
  ASSERT_EQ(echoes.played.size(), 1u);
  EXPECT_EQ(echoes.played[0].Code, GM_SPAWN);
  RoundResultRecord result{};
  EXPECT_FALSE(sender.SendTimeUp(result));  // the round's time is not up
  // The 4000 ms before shots count plus 360000 ms of play; the second call at the same instant
  // must fail because the round is already settled.
  At(4000 + 360000);
  EXPECT_TRUE(sender.SendTimeUp(result));
  EXPECT_FALSE(sender.SendTimeUp(result));
}

TEST(NetworkPlay, RequestsGoOutInTheirWireSizesAndWithoutAConnectionAreRefused) {
  PlaySender sender;
  EXPECT_EQ(sender.SendFire(FireRequest(0, 1)), kPlayAnswerRefused);
  Connection connection;
  connection.answer = 10;
  sender.SetConnection(&connection);
  EXPECT_EQ(sender.SendFire(FireRequest(0, 1)), 10);
  sender.SendGrab(GrabRequest(0, 2, 100.4));
  sender.SendScore(ScoreRequest(0, 1, -1));
  sender.SendDynamite(DynamiteRequest(0, 1, 2));
  sender.SendSpawn();
  RoundResultRecord result{};
  // The connection answers 10 here too, yet no result is available at once, so the call reports
  // false.
  EXPECT_FALSE(sender.SendTimeUp(result));
  sender.SendFreezeOver(FreezeOverRecord{.Seat = 1, .Kind = 35});
  EXPECT_EQ(connection.codes,
            (std::vector<int32_t>{GM_FIRE, GM_GRAB, GM_SCORE, GM_DYNAMITE, GM_SPAWN, GM_TIME_UP, GM_FREEZE_OVER}));
  EXPECT_EQ(connection.sizes, (std::vector<size_t>{12, 96, 44, 96, 0, 0, 8}));
}

TEST_F(StandalonePlay, ABossSyncIsAnsweredWithTheRulesNextDirections) {
  StartRound();
  rules.Game().LevelMode = 2;
  EXPECT_EQ(sender.SendBossSync(BossSyncRecord{8, 780, 500, 0, 45, 0}), 10);
  ASSERT_EQ(echoes.played.size(), 1u);
  EXPECT_EQ(echoes.played[0].Code, GM_BOSS_SYNC);
  const auto& echo = std::get<BossSyncRecord>(echoes.played[0].Payload);
  EXPECT_EQ(echo.X, 780);
  EXPECT_EQ(echo.Angle, 45);
  EXPECT_GE(echo.NextDirection, 0) << "the boss at its wall gets a way on";
  EXPECT_LE(echo.NextDirection, 3);
  // The direction sent out has to match the one the rules keep, or table and rules would drift
  // apart.
  EXPECT_EQ(echo.Direction, rules.Game().BossDirection);
}

}  // namespace
