/*
 * Feeds raw little-endian records to the game info store and checks which bytes each getter reads.
 * Records that are too short or out of range must be refused whole, leaving the earlier state in
 * place.
 */
#include "shell/game_info_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/byte_order.h"

namespace {

TEST(GameInfoStore, GettersReadTheTableStateAtTheirOffsets) {
  std::vector<uint8_t> data(GameInfoStore::kTableRecordBytes);
  // Each word holds ten times its offset plus one, so a getter that reads the wrong place returns
  // a recognisably wrong number: offset 32 gives 321.
  for (size_t offset : {32, 36, 40, 48, 52, 56, 60, 64, 68})
    StoreLEInt32(data.data() + offset, static_cast<int32_t>(offset * 10 + 1));
  StoreLEInt32(data.data() + 104, 61999);  // played
  // Read unsigned, -1000 is 4294966296 ms, which makes 4294966 whole seconds.
  StoreLEInt32(data.data() + 108, -1000);  // round length, read unsigned
  // Every field slot free, so that the record is in range.
  for (size_t slot = 0; slot < 37; ++slot) StoreLEInt32(data.data() + 136 + 36 * slot, -1);

  GameInfoStore store;
  ASSERT_TRUE(store.SetTableRecord(data));
  EXPECT_EQ(store.GetRoundNo(), 321);
  EXPECT_EQ(store.GetSecondBaseScore(), 361);
  EXPECT_EQ(store.GetBaseScore(), 401);
  EXPECT_EQ(store.GetWord48(), 481);
  EXPECT_EQ(store.GetWord52(), 521);
  EXPECT_EQ(store.GetWord56(), 561);
  EXPECT_EQ(store.GetStatusFlags(), 601);
  EXPECT_TRUE(store.IsRoundRunning());
  EXPECT_EQ(store.GetWord64(), 641);
  EXPECT_EQ(store.GetChairCount(), 681);
  EXPECT_EQ(store.GetPlayedSeconds(), 61u);
  EXPECT_EQ(store.GetRoundLengthSeconds(), 0xFFFFFC18u / 1000);

  // The earlier flags, 601, are odd and counted as running; 2 has the lowest bit clear and does
  // not.
  store.SetStatusFlags(2);
  EXPECT_FALSE(store.IsRoundRunning());
  store.SetWord56(-5);
  EXPECT_EQ(store.GetTableRecord().ActiveChair, -5);
}

TEST(GameInfoStore, ShortOrOutOfRangeRecordsLeaveTheStoreAsItWas) {
  GameInfoStore store;
  store.SetStatusFlags(1);
  EXPECT_FALSE(store.SetTableRecord(std::vector<uint8_t>(GameInfoStore::kTableRecordBytes - 1)));
  std::vector<uint8_t> badKind(GameInfoStore::kTableRecordBytes);
  StoreLEInt32(badKind.data() + 136, 9999);  // a field object kind no catalogue has
  EXPECT_FALSE(store.SetTableRecord(badKind));
  EXPECT_EQ(store.GetStatusFlags(), 1);

  std::vector<uint8_t> result(GameInfoStore::kResultRecordBytes);
  StoreLEInt32(result.data() + 4 * 152, 1);
  // The flag lies at bytes 608 to 611, inside these 623, so the zero checked next shows that a
  // short record is not even partly copied.
  EXPECT_FALSE(store.SetResultRecord(std::span(result).first(623)));
  EXPECT_EQ(store.GetResultRecord().HeroPending, 0);
  EXPECT_TRUE(store.SetResultRecord(result));
  EXPECT_EQ(store.GetResultRecord().HeroPending, 1);
}

}  // namespace
