// Three clients at one table of the local launcher (table server, lobby
// stand-ins, clients): each switches auto-play on through its chat input and
// presses start, a short round (the room ini's length) plays to its time-up,
// the result reaches every client with the same money on the score board
// and in the player list of all three, and a second round starts and ends;
// then every window closes and the launcher ends with nothing left behind
// (after the hero round too when the second round's field calls one).

#include <gtest/gtest.h>

#include <array>

#include "tests/e2e/control_client.h"
#include "tests/e2e/e2e_run.h"

namespace {

using namespace std::chrono_literals;

constexpr int kClients = 3;
constexpr int kRoundMs = 10000;

class TableRound : public ::testing::Test {
 protected:
  // Waits until `done` holds for every client; false (with each one's last
  // state in the failure) when one did not within the time.
  bool AllReach(const std::function<bool(const e2e::ControlState&)>& done, int timeoutMs) {
    bool all = true;
    for (int i = 0; i < kClients; ++i) {
      states[i] = players[i].WaitFor(done, timeoutMs);
      if (!states[i]) {
        ADD_FAILURE() << "client " << i + 1 << ": " << players[i].LastStateLine();
        all = false;
      }
    }
    return all;
  }
  void ShotAll(const std::string& moment) {
    for (int i = 0; i < kClients; ++i) run.Shot(players[i], "client" + std::to_string(i + 1), moment);
  }
  void SendAll(const std::string& command) {
    for (int i = 0; i < kClients; ++i) EXPECT_EQ(players[i].Send(command), "ok") << "client " << i + 1 << ": " << command;
  }
  static bool PhaseIs(const e2e::ControlState& s, std::initializer_list<const char*> phases) {
    for (const char* phase : phases) {
      if (e2e::First(s, "phase") == phase) return true;
    }
    return false;
  }

  e2e::Run run{"table", 180s};
  std::array<e2e::ControlClient, kClients> players;
  std::array<std::optional<e2e::ControlState>, kClients> states;
};

TEST_F(TableRound, ThreeClientsPlayARoundToTheSameResultAndStartTheNext) {
  const std::string server = run.ServerProgram("server", "[roundms]\r\n1=" + std::to_string(kRoundMs) + "\r\n");
  const std::string client = run.ClientProgram("client");
  const std::string control = run.Dir() + "control";
  ChildProcess* launcher = run.Start(
      "launcher", {HG_LOCAL_TABLE_PROGRAM, "--players", "3", "--server", server, "--client", client},
      run.ClientEnvironment(control));
  ASSERT_NE(launcher, nullptr);
  for (int i = 0; i < kClients; ++i) {
    ASSERT_TRUE(players[i].Connect(control + "-" + std::to_string(i + 1), 30000)) << "client " << i + 1;
  }

  // Entered: the welcome lines are written, each at the chair of its seat.
  ASSERT_TRUE(AllReach([](const e2e::ControlState& s) { return !e2e::First(s, "chat").empty(); }, 30000));
  for (int i = 0; i < kClients; ++i) EXPECT_EQ(e2e::First(*states[i], "chair"), std::to_string(i));
  ShotAll("1_entered");

  SendAll("chat /Killer3000");
  SendAll("click start");
  ASSERT_TRUE(AllReach([](const e2e::ControlState& s) { return PhaseIs(s, {"playing"}); }, 20000));
  for (int i = 0; i < kClients; ++i) {
    EXPECT_EQ(e2e::First(*states[i], "autoplay"), "1");
    EXPECT_EQ(e2e::First(*states[i], "round"), "1");
  }
  ShotAll("2_playing");

  // The result reaches every client: its score board column and the result box.
  ASSERT_TRUE(AllReach(
      [](const e2e::ControlState& s) { return e2e::First(s, "rounds") == "1" && PhaseIs(s, {"result"}); },
      kRoundMs + 30000));
  ShotAll("3_result");
  for (const char* key : {"board", "score", "silver", "tries"}) {
    const std::vector<std::string>& first = states[0]->at(key);
    ASSERT_EQ(first.size(), 3u) << key;
    for (const std::string& cell : first) EXPECT_FALSE(cell.empty()) << key << " shows every seated chair";
    for (int i = 1; i < kClients; ++i) EXPECT_EQ(states[i]->at(key), first) << key << " of client " << i + 1;
  }
  int shots = 0;
  for (const std::string& tries : states[0]->at("tries")) shots += std::stoi(tries);
  EXPECT_GT(shots, 0) << "auto-play fired hooks";

  SendAll("click start");
  ASSERT_TRUE(AllReach(
      [](const e2e::ControlState& s) { return e2e::First(s, "round") == "2" && PhaseIs(s, {"intro", "playing"}); },
      20000));
  ShotAll("4_second_round");

  // A close in a running round would ask the player first: the windows
  // close once the second round is over too.
  ASSERT_TRUE(AllReach(
      [](const e2e::ControlState& s) { return e2e::First(s, "rounds") == "2" && PhaseIs(s, {"result"}); },
      kRoundMs + 30000));
  ShotAll("5_second_result");
  for (int i = 1; i < kClients; ++i) EXPECT_EQ(states[i]->at("board"), states[0]->at("board"));
  // A flying-saucer second round is followed by its hero round, which starts
  // by itself a few seconds into the result: that one is played out as well.
  if (e2e::First(*states[0], "follows") == "1") {
    ASSERT_TRUE(AllReach(
        [](const e2e::ControlState& s) {
          return e2e::First(s, "rounds") == "3" && PhaseIs(s, {"result"}) && e2e::First(s, "follows") == "0";
        },
        kRoundMs + 40000));
  }
  SendAll("close");
  EXPECT_EQ(run.WaitForExit(*launcher, 20s), std::optional<int>(0)) << "the launcher ends with its last client";
  EXPECT_TRUE(run.StopEverything()) << "no process is left behind";
}

}  // namespace
