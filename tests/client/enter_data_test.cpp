/*
 * Checks the enter data payload by writing it, parsing it back, and then damaging the written
 * bytes. Room, table, players, lookers-on and level names travel in one block whose counts and
 * flag tell the parser what to expect. Extra bytes at the end are tolerated, but anything short,
 * out of range or unterminated makes the parse fail.
 */
#include "client/enter_data.h"

#include <gtest/gtest.h>

#include "net/byte_order.h"

namespace {

PlayerRecord Player(int32_t userId, int32_t chair, const char* name) {
  PlayerRecord p;
  p.UserId = userId;
  p.Chair = chair;
  SetRecordText(p.UserName, name);
  return p;
}

// The counts are not set here: WriteEnterData has to take them from the two vectors.
std::vector<uint8_t> EnterPayload(const RoomInfo& room, std::vector<PlayerRecord> players,
                                  std::vector<PlayerRecord> lookers,
                                  std::vector<std::string> levelNames = {}) {
  EnterData data;
  data.room = room;
  data.table.TableNo = 7;
  data.players = std::move(players);
  data.lookers = std::move(lookers);
  data.levelNames = std::move(levelNames);
  return WriteEnterData(data);
}

TEST(EnterData, KeepsChairsLookersAndLevelNames) {
  RoomInfo room;
  room.EnterDataId = 77;
  room.LevelNameFlag = 1;
  SetRecordText(room.RoomName, "一号房");
  auto payload = EnterPayload(room, {Player(10, 2, "a"), Player(11, 0, "b"), Player(12, 1, "c")},
                              {Player(20, 1, "w")}, {"新手", "熟练", "", "高手", "大师"});
  payload.resize(payload.size() + 12, 0);  // cipher padding after the records
  auto data = ParseEnterData(payload);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->room.EnterDataId, 77);
  EXPECT_EQ(RecordText(data->room.RoomName), "一号房");
  EXPECT_EQ(data->table.TableNo, 7);
  ASSERT_EQ(data->players.size(), 3u);
  EXPECT_EQ(data->players[0].Chair, 2);
  EXPECT_EQ(data->players[1].Chair, 0);
  ASSERT_EQ(data->lookers.size(), 1u);
  EXPECT_EQ(data->lookers[0].UserId, 20);
  // The list ends at its first empty name, so the two names behind the gap are dropped.
  EXPECT_EQ(data->levelNames, (std::vector<std::string>{"新手", "熟练"}));

  // Flag 0: the bytes after the records are not a list.
  room.LevelNameFlag = 0;
  auto plain = EnterPayload(room, {Player(10, 0, "a")}, {});
  plain.insert(plain.end(), {'x', '|', 'y', 0});
  auto noList = ParseEnterData(plain);
  ASSERT_TRUE(noList);
  EXPECT_TRUE(noList->levelNames.empty());
}

TEST(EnterData, OutsideTheClientsRoomIsRefused) {
  RoomInfo room;
  auto twoPlayers = EnterPayload(room, {Player(1, 0, "a"), Player(2, 1, "b")}, {});
  EXPECT_TRUE(ParseEnterData(twoPlayers));
  // Short of what the counts announce.
  EXPECT_FALSE(ParseEnterData(std::span(twoPlayers).first(twoPlayers.size() - 1)));
  // This cut falls behind the counts at offsets 452 and 456, so they can be read but the records
  // are missing.
  EXPECT_FALSE(ParseEnterData(std::span(twoPlayers).first(500)));
  // A player record in a chair the client has no slot for.
  EXPECT_FALSE(ParseEnterData(EnterPayload(room, {Player(1, 8, "a")}, {})));
  EXPECT_FALSE(ParseEnterData(EnterPayload(room, {Player(1, -1, "a")}, {})));
  // Counts beyond the slots, or negative.
  auto counts = twoPlayers;
  // Chairs run from 0 to 7, so 9 players are one more than there are slots.
  for (int32_t players : {9, -1}) {
    StoreLEInt32(&counts[444 + 8], players);
    EXPECT_FALSE(ParseEnterData(counts)) << players;
  }
  // The player count goes back to 0 so that only the looker count can cause the refusal.
  StoreLEInt32(&counts[444 + 8], 0);
  StoreLEInt32(&counts[444 + 12], 65);
  EXPECT_FALSE(ParseEnterData(counts));
  // A level-name flag whose list is missing.
  room.LevelNameFlag = 1;
  auto withList = EnterPayload(room, {}, {}, {"a"});
  EXPECT_FALSE(ParseEnterData(std::span(withList).first(withList.size() - 1)));
  // An unterminated room text.
  auto bad = twoPlayers;
  // The fill covers bytes 212 to 279 and leaves no terminating zero; the parser must refuse the
  // text instead of reading on into the next field.
  std::fill_n(bad.begin() + 212, 68, 'r');
  EXPECT_FALSE(ParseEnterData(bad));
}

}  // namespace
