// The details dialog's sixteen texts for a lobby record.

#include "shell/player_details.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>

#include "client/lobby_records.h"

namespace {

// Keyed by item id, so a test needs no position in the list; at() throws for an id that is
// missing, which fails the test.
std::map<int, std::string> Values(const PlayerRecord& record) {
  std::map<int, std::string> values;
  for (const PlayerDetailsItem& item : PlayerDetailsTexts(record)) values[item.id] = item.value;
  return values;
}

// Three wins, one loss and no draw make 4 games, hence 75.00% won and, with one disconnect, 25.00%
// disconnected. UnwelcomeFlag is left alone, so item 1055 stays empty.
PlayerRecord Fixture() {
  PlayerRecord r;
  SetRecordText(r.UserName, "老矿工");
  SetRecordText(r.NickName, "金手指");
  SetRecordText(r.LevelName, "长工");
  SetRecordText(r.WatchedName, "淘金女");
  r.Silver = 250;
  r.Score = -12;
  r.ExperienceMinutes = 90;
  r.NetSpeed = 7;
  r.Wins = 3;
  r.Losses = 1;
  r.Draws = 0;
  r.DisconnectCount = 1;
  r.FriendFlag = 1;
  return r;
}

TEST(PlayerDetails, TheSixteenItemsOfARecordInTheDialogsOrder) {
  const auto items = PlayerDetailsTexts(Fixture());
  const std::pair<int, const char*> expected[] = {
      {1040, "老矿工"}, {1042, "金手指"}, {1043, "合同工"}, {1044, "250两"}, {1047, "长工"},  {1049, "-12"},
      {1045, "90"},     {1048, "25.00%"}, {1046, "7"},    {1050, "3"},     {1051, "1"},     {1052, "0"},
      {1053, "75.00%"}, {1054, "是"},     {1055, ""},     {1056, "淘金女"},
  };
  // Must stop the test on a mismatch, as the loop indexes expected by the size of items.
  ASSERT_EQ(items.size(), std::size(expected));
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].id, expected[i].first);
    EXPECT_EQ(items[i].value, expected[i].second) << items[i].id;
  }
  EXPECT_STREQ(items[0].label, "");
  // Index 7 is item 1048 and index 12 is item 1053, the two rates.
  EXPECT_STREQ(items[7].label, "断线率");
  EXPECT_STREQ(items[12].label, "胜率");
}

TEST(PlayerDetails, RatesOfGamesPlayed) {
  struct Case {
    int32_t wins, losses, draws, disconnects;
    const char* winRate;
    const char* disconnectRate;
  };
  // Both rates divide by wins + losses + draws. With no games the win rate is a fixed "100%"
  // without decimals, unlike the computed "100.00%".
  const Case cases[] = {
      {0, 0, 0, 0, "100%", "0.00%"},          // no game yet
      {0, 0, 0, 4, "100%", "0.00%"},          // disconnects alone are no games
      {1, 1, 1, 1, "33.33%", "33.33%"},
      {0, 2, 0, 0, "0.00%", "0.00%"},
      {2, 0, 0, 2, "100.00%", "100.00%"},
      {INT_MAX, INT_MAX, 0, INT_MAX, "50.00%", "50.00%"},  // the sum does not overflow
  };
  for (const Case& c : cases) {
    PlayerRecord r;
    r.Wins = c.wins;
    r.Losses = c.losses;
    r.Draws = c.draws;
    r.DisconnectCount = c.disconnects;
    const auto values = Values(r);
    EXPECT_EQ(values.at(1053), c.winRate) << c.wins << "/" << c.losses << "/" << c.draws;
    EXPECT_EQ(values.at(1048), c.disconnectRate) << c.disconnects;
  }
}

TEST(PlayerDetails, FlagsAndTextFieldsWithoutTerminator) {
  PlayerRecord r;
  // A flag other than 1 still counts as set.
  r.UnwelcomeFlag = 5;
  // Fills the whole field and leaves no terminating zero, so reading must end at the field's size:
  // 32 characters for the two user names, 16 for the nickname.
  std::memset(r.UserName, 'a', sizeof(r.UserName));
  std::memset(r.WatchedName, 'b', sizeof(r.WatchedName));
  std::memset(r.NickName, 'c', sizeof(r.NickName));
  const auto values = Values(r);
  EXPECT_EQ(values.at(1040), std::string(32, 'a'));
  EXPECT_EQ(values.at(1056), std::string(32, 'b'));
  EXPECT_EQ(values.at(1042), std::string(16, 'c'));
  EXPECT_EQ(values.at(1054), "");
  EXPECT_EQ(values.at(1055), "是");
  EXPECT_EQ(values.at(1043), "待业");
  EXPECT_EQ(values.at(1044), "0两");
}

}  // namespace
