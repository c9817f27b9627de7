// The program alone, as a player runs it: started with --standalone, the
// auto-play switched on through the chat input, the start button clicked, a
// short round (from the room ini) played to its result, and the
// window closed, after which the program ends with 0.

#include <gtest/gtest.h>

#include "tests/e2e/control_client.h"
#include "tests/e2e/e2e_run.h"

namespace {

using namespace std::chrono_literals;

constexpr int kRoundMs = 8000;

TEST(StandaloneRun, AutoPlaysAShortRoundToItsResultAndEndsWithZeroWhenClosed) {
  e2e::Run run("standalone", 120s);
  // The stand-alone table has no room: its rules read the key -1.
  const std::string program = run.ClientProgram("client", "[roundms]\r\n-1=" + std::to_string(kRoundMs) + "\r\n");
  const std::string control = run.Dir() + "control";
  ChildProcess* client = run.Start("client", {program, "--standalone"}, run.ClientEnvironment(control));
  ASSERT_NE(client, nullptr);

  e2e::ControlClient player;
  ASSERT_TRUE(player.Connect(control, 30000)) << "the program never listened on its control socket";
  const auto entered = player.WaitFor([](const e2e::ControlState& s) { return !e2e::First(s, "chat").empty(); }, 30000);
  ASSERT_TRUE(entered) << player.LastStateLine();
  run.Shot(player, "client", "1_entered");

  ASSERT_EQ(player.Send("chat /Killer3000"), "ok");
  ASSERT_TRUE(player.WaitFor([](const e2e::ControlState& s) { return e2e::First(s, "autoplay") == "1"; }, 5000))
      << player.LastStateLine();
  ASSERT_EQ(player.Send("click start"), "ok");
  const auto playing = player.WaitFor([](const e2e::ControlState& s) { return e2e::First(s, "phase") == "playing"; }, 15000);
  ASSERT_TRUE(playing) << player.LastStateLine();
  EXPECT_EQ(e2e::First(*playing, "clock"), std::to_string(kRoundMs / 1000)) << "the room's round length";
  run.Shot(player, "client", "2_playing");

  const auto over = player.WaitFor([](const e2e::ControlState& s) { return e2e::First(s, "phase") == "result"; },
                                   kRoundMs + 20000);
  ASSERT_TRUE(over) << player.LastStateLine();
  run.Shot(player, "client", "3_result");
  // The result's lines; the rules' own clock may settle the round a moment
  // before the shown clock reaches 0, so the time-up line is not asked for.
  EXPECT_TRUE(e2e::ChatHas(*over, e2e::Utf8(u8"【第1局】胜利"))) << player.LastStateLine();
  EXPECT_GT(std::stoi(e2e::First(*over, "tries")), 0) << "auto-play fired the own hook";

  EXPECT_EQ(player.Send("close"), "ok");
  EXPECT_EQ(run.WaitForExit(*client, 15s), std::optional<int>(0));
  EXPECT_TRUE(run.StopEverything());
}

}  // namespace
