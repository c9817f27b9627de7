/*
 * Pins the byte layout of the lobby's records and of the player record's wire form by writing
 * fields and looking at fixed offsets, or the other way round. RecordBytes and ReadLobbyRecord are
 * checked as inverses, and the two wire conversions are checked for the fields they carry and for
 * those they must leave alone. Text literals here take two bytes per Chinese character, which the
 * length limits depend on.
 */
#include "client/lobby_records.h"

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

TEST(LobbyRecords, PlayerRecordBytesSitAtTheirOffsets) {
  PlayerRecord p = Player(0x01020304, 2, "张三");
  p.ExperienceSeconds = 119;
  p.LookerOn = 1;
  p.KnownUserFlag = -1;
  auto bytes = RecordBytes(p);
  // The four bytes of the id all differ, so the lowest one coming first proves little-endian
  // order.
  EXPECT_EQ(bytes[0], 0x04);
  EXPECT_EQ(bytes[3], 0x01);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[20])), "张三");
  EXPECT_EQ(LoadLEInt32(&bytes[136]), 119);
  EXPECT_EQ(LoadLEInt32(&bytes[144]), 2);
  EXPECT_EQ(LoadLEInt32(&bytes[148]), 1);
  EXPECT_EQ(LoadLEInt32(&bytes[168]), -1);

  PlayerRecord back;
  ASSERT_TRUE(ReadLobbyRecord(bytes, back));
  EXPECT_EQ(RecordBytes(back), bytes);
}

TEST(LobbyRecords, ExitNoticeAndSignAnswerLayouts) {
  LobbyExitNotice notice;
  notice.MainWindow = 5;
  notice.GameId = 12;
  notice.ServerVersionMinor = 3;
  auto bytes = RecordBytes(notice);
  EXPECT_EQ(bytes.size(), 188u);
  EXPECT_EQ(LoadLEInt32(&bytes[0]), 5);
  EXPECT_EQ(LoadLEInt32(&bytes[28]), 12);
  EXPECT_EQ(LoadLEInt32(&bytes[32]), 3);

  std::vector<uint8_t> answer(272, 0);
  StoreLEInt32(&answer[0], 1001);
  // Two characters of two bytes each and the terminating zero.
  std::memcpy(&answer[8], "签名", 5);
  StoreLE32(&answer[268], 0xDEADBEEF);
  SignAnswer sign;
  ASSERT_TRUE(ReadLobbyRecord(answer, sign));
  EXPECT_EQ(sign.UserId, 1001);
  EXPECT_EQ(RecordText(sign.SignText), "签名");
  EXPECT_EQ(static_cast<uint32_t>(sign.Reference), 0xDEADBEEFu);
}

TEST(LobbyRecords, ShortOrUnterminatedRecordsAreRefused) {
  auto good = RecordBytes(Player(1, 0, "a"));
  PlayerRecord out = Player(9, 9, "kept");
  // One case for length: 319 bytes are too few for a player record, even though the content is
  // valid.
  EXPECT_FALSE(ReadLobbyRecord(std::span(good).first(319), out));

  struct Case {
    size_t offset, length;
  } texts[] = {{20, 32}, {52, 16}, {88, 16}};  // user name, nickname, level name
  for (auto& c : texts) {
    auto bytes = good;
    // Fills the whole field, leaving no zero inside it. Each case starts from a fresh copy, so
    // just one text is bad at a time.
    std::fill_n(bytes.begin() + c.offset, c.length, 'x');
    EXPECT_FALSE(ReadLobbyRecord(bytes, out)) << c.offset;
  }
  EXPECT_EQ(out.UserId, 9);  // a refusal leaves the target alone

  std::vector<uint8_t> sign(272, 'x');
  SignAnswer answer;
  // The length is right this time; the refusal comes from the sign text, which has no terminator.
  EXPECT_FALSE(ReadLobbyRecord(sign, answer));
  PlayerLeftNotice left;
  EXPECT_FALSE(ReadLobbyRecord(std::vector<uint8_t>(15, 0), left));
}

TEST(LobbyRecords, WireFormMapsItsFieldsOnly) {
  PlayerRecord p = Player(5, 1, "名字");
  SetRecordText(p.NickName, "nick");
  p.Flags = 0x1001;
  p.Value8 = 8, p.Value76 = 76, p.Value132 = 132, p.Value140 = 140;
  p.Gender = 1, p.PortraitId = 3, p.NetSpeed = 40, p.Silver = 500, p.LevelIndex = 2;
  p.Score = -30, p.DisconnectCount = 4, p.Wins = 6, p.Losses = 7, p.Draws = 8;
  p.ExperienceSeconds = 119;
  PlayerWireRecord wire;
  // Marks the unused bytes, to show further down that the conversion does not write them.
  std::fill_n(wire.Unused120, 16, 0xAB);
  PlayerRecordToWire(wire, p);
  auto bytes = RecordBytes(wire);
  const int32_t expected[] = {5, 0x1001, 8, 140, 1, 1, 3, 40, 76};
  // The wire order is not the record's order: Value140 sits at offset 12 and Value76 at offset 32.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(LoadLEInt32(&bytes[4 * i]), expected[i]) << i;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[36])), "名字");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[68])), "nick");
  EXPECT_EQ(LoadLEInt32(&bytes[84]), 500);
  EXPECT_EQ(LoadLEInt32(&bytes[112]), 132);
  EXPECT_EQ(LoadLEInt32(&bytes[116]), 119);
  EXPECT_EQ(bytes[120], 0xAB);
  EXPECT_EQ(bytes[135], 0xAB);

  PlayerRecord back;
  // These two are set beforehand because the conversion fills an existing record rather than a
  // cleared one.
  back.FriendFlag = 1;
  back.Unread224[0] = 0x5A;
  PlayerRecordFromWire(back, wire, "新手");
  EXPECT_EQ(back.ExperienceMinutes, 1);  // 119 s
  EXPECT_EQ(RecordText(back.LevelName), "新手");
  EXPECT_EQ(back.FriendFlag, 1);  // not in the wire form: left as it was
  EXPECT_EQ(back.Unread224[0], 0x5A);
  PlayerRecord expect = p;
  expect.ExperienceMinutes = 1;
  SetRecordText(expect.LevelName, "新手");
  expect.FriendFlag = 1;
  expect.Unread224[0] = 0x5A;
  // Comparing all bytes also catches a field that was changed by mistake and is not named here.
  EXPECT_EQ(RecordBytes(back), RecordBytes(expect));
}

TEST(LobbyRecords, FromWireTerminatesFullNamesAndLongLevelNames) {
  PlayerWireRecord wire;
  std::fill_n(wire.UserName, 32, 'u');
  std::memcpy(wire.NickName, "nnnnnnnnnnnnnn钩", 16);  // full, ends in a character
  wire.ExperienceSeconds = -61;
  PlayerRecord record;
  PlayerRecordFromWire(record, wire, "十六个字节以上的等级名字");
  EXPECT_EQ(RecordText(record.UserName), std::string(31, 'u'));
  // The 16 bytes have no room for a terminator. Giving up the last byte would split the final
  // character, so all of it goes and 14 letters remain.
  EXPECT_EQ(RecordText(record.NickName), std::string(14, 'n'));
  // The twelve characters take 24 bytes. Of the field's 16, 15 can hold text, which is seven whole
  // characters.
  EXPECT_EQ(RecordText(record.LevelName), "十六个字节以上");  // 14 bytes, whole characters
  // -61 / 60 is -1; rounding down would give -2.
  EXPECT_EQ(record.ExperienceMinutes, -1);  // toward zero
}

}  // namespace
