/*
 * Checks the way of a game message through bytes and back: a header and a record are built into a
 * body, which is then read as an envelope, routed by its code and turned into a typed payload. The
 * first tests fix the byte offsets and the length rules, the middle ones the code ranges, and the
 * later ones which field values are refused or accepted. A refusal must give no message and
 * exactly one log line, which a LogCapture counts; since its list is shared and cleared on
 * construction, each case that counts lines creates its own. The last test covers the records as a
 * client sends them.
 */
#include "game/game_message.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/game_message_envelope.h"
#include "game/play_requests.h"
#include "tests/game/log_capture.h"
#include "tests/game/wire_pattern.h"

namespace {

// Gives the fields values that differ from one another, so a swapped pair shows. Fields not set
// here keep their defaults; the -1 expected at offset 16 is one of them.
GameMessageEnvelope SenderHeader(int32_t code) {
  GameMessageEnvelope header;
  header.SenderUserId = 100234;
  header.RoomId = 12;
  header.TableNo = 7;
  header.SenderChair = 2;
  header.GameId = 301;
  header.Code = code;
  header.AverageDelayMs = 85;
  return header;
}

template <class R>
std::vector<uint8_t> Relayed(int32_t code, const R& record) {
  return BuildGameMessage(SenderHeader(code), RecordBytes(record));
}

// Reads four bytes with the lowest first. The top byte is widened to unsigned before the shift, so
// a byte of 128 or more is not shifted into the sign of an int; FF FF FF FF comes out as -1.
int32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<int32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                              static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

// The list does not grow by itself: a new record type is checked here only once it has its own
// line.
TEST(GameMessageRecords, FieldListsFollowTheLayouts) {
  EXPECT_TRUE(FieldListMatchesLayout<GameMessageEnvelope>());
  EXPECT_TRUE(FieldListMatchesLayout<ReadyRecord>());
  EXPECT_TRUE(FieldListMatchesLayout<FireRecord>());
  EXPECT_TRUE(FieldListMatchesLayout<GrabRecord>());
  EXPECT_TRUE(FieldListMatchesLayout<ScoreRecord>());
  EXPECT_TRUE(FieldListMatchesLayout<DynamiteRecord>());
  EXPECT_TRUE(FieldListMatchesLayout<SpawnRecord>());
  EXPECT_TRUE(FieldListMatchesLayout<ItemAwardRecord>());
  EXPECT_TRUE(FieldListMatchesLayout<RopeCutRecord>());
  EXPECT_TRUE(FieldListMatchesLayout<FreezeOverRecord>());
  EXPECT_TRUE(FieldListMatchesLayout<BossSyncRecord>());
  EXPECT_TRUE(FieldListMatchesLayout<HookResumeRecord>());
  EXPECT_TRUE(FieldListMatchesLayout<OnlineQueryRecord>());
}

TEST(GameMessageEnvelope, RoundTrip) {
  const FireRecord fire = FireRequest(2, 44);
  const std::vector<uint8_t> body = Relayed(GM_FIRE, fire);
  // The 12 bytes of the record sit between 42 bytes of header and two zero bytes at the end, 56 in
  // all.
  ASSERT_EQ(body.size(), 12u + 44u);
  EXPECT_EQ(WordAt(body, 0), 100234);
  EXPECT_EQ(WordAt(body, 12), 2);
  EXPECT_EQ(WordAt(body, 16), -1);
  EXPECT_EQ(WordAt(body, 24), GM_FIRE);
  EXPECT_EQ(WordAt(body, 36), 85);
  // The payload's length takes two bytes, low byte first, and the payload follows directly at
  // offset 42, which is no multiple of four.
  EXPECT_EQ(body[40], 12);
  EXPECT_EQ(body[41], 0);
  // Phase is the record's second word, so it starts four bytes into the payload.
  EXPECT_EQ(WordAt(body, 42 + 4), 44);
  EXPECT_EQ(body[54], 0);
  EXPECT_EQ(body[55], 0);

  const std::optional<GameMessageEnvelope> envelope = ReadGameMessageEnvelope(body);
  ASSERT_TRUE(envelope);
  EXPECT_EQ(envelope->SenderUserId, 100234);
  EXPECT_EQ(envelope->RoomId, 12);
  EXPECT_EQ(envelope->TableNo, 7);
  EXPECT_EQ(envelope->GameId, 301);
  EXPECT_EQ(envelope->Code, GM_FIRE);
  EXPECT_EQ(envelope->PayloadLength, 12);

  const std::optional<ReceivedGameMessage> message = ReadGameMessage(body);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->Route, GameMessageRoute::Play);
  // std::get throws when the variant holds another type, so this line also proves that the code
  // picked the right record.
  const FireRecord& back = std::get<FireRecord>(message->Payload);
  EXPECT_EQ(back.Seat, 2);
  EXPECT_EQ(back.Phase, 44);
  EXPECT_EQ(back.FireSpeed, 10);
}

TEST(GameMessageEnvelope, LongPayloadIsCutTo256) {
  LogCapture log;
  const std::vector<uint8_t> payload = WordPattern(300);
  const std::vector<uint8_t> body = BuildGameMessage(SenderHeader(GM_SPAWN), payload);
  // The body is as long as the payload that went in only by coincidence: 42 + 256 + 2 = 300.
  ASSERT_EQ(body.size(), 300u);
  EXPECT_EQ(body[40] | body[41] << 8, 256);
  EXPECT_TRUE(std::equal(payload.begin(), payload.begin() + 256, body.begin() + 42));
  EXPECT_EQ(body[298], 0);
  EXPECT_EQ(body[299], 0);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "警告，数据发送超长!");
}

TEST(GameMessageEnvelope, EmptyPayloadGivesTheBareEnvelope) {
  LogCapture log;
  const std::vector<uint8_t> body = BuildGameMessage(SenderHeader(GM_PING), {});
  ASSERT_EQ(body.size(), 44u);
  // Covers the length and the two closing zero bytes in one go, since with no payload they are
  // neighbours.
  EXPECT_EQ(body[40] | body[41] << 8 | body[42] << 16 | body[43] << 24, 0);
  const std::optional<ReceivedGameMessage> message = ReadGameMessage(body);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->Route, GameMessageRoute::Table);
  EXPECT_TRUE(std::holds_alternative<NoPayload>(message->Payload));
  EXPECT_TRUE(log.Lines().empty());
}

TEST(GameMessageEnvelope, LengthMustFitWhatArrived) {
  std::vector<uint8_t> body = Relayed(GM_FIRE, FireRequest(0, 3));
  struct Case {
    const char* name;
    std::vector<uint8_t> arrived;
  };
  // With a length of 257 the payload would end at 42 + 257 = 299, inside the 300 bytes that
  // arrived, so only the limit of 256 can refuse it.
  std::vector<uint8_t> overLimit(300, 0);
  overLimit[40] = 1;  // 257
  overLimit[41] = 1;
  // The length word ends at byte 42, so 41 bytes cut it in half. The 12 byte payload ends at byte
  // 54, so 53 bytes lose its last one.
  const Case cases[] = {
      {"header cut", std::vector<uint8_t>(body.begin(), body.begin() + 41)},
      {"payload cut", std::vector<uint8_t>(body.begin(), body.begin() + 53)},
      {"length over 256", overLimit},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_FALSE(ReadGameMessageEnvelope(c.arrived)) << c.name;
    EXPECT_EQ(log.Lines().size(), 1u) << c.name;
  }
  // Without the two trailing zero bytes the payload still fits.
  body.resize(body.size() - 2);
  EXPECT_TRUE(ReadGameMessageEnvelope(body));
}

TEST(GameMessageEnvelope, BytesPastTheLengthAreNotTaken) {
  std::vector<uint8_t> arrived = WordPattern(300);
  // The length now says 4 although 258 bytes follow the header. Payload bytes 0 to 3 come from
  // offsets 42 to 45, and the rest of the buffer has to stay zero.
  arrived[40] = 4;
  arrived[41] = 0;
  const std::optional<GameMessageEnvelope> envelope = ReadGameMessageEnvelope(arrived);
  ASSERT_TRUE(envelope);
  EXPECT_EQ(envelope->Payload[3], arrived[45]);
  for (size_t i = 4; i < kMaxGamePayload; ++i) ASSERT_EQ(envelope->Payload[i], 0) << i;
}

TEST(GameMessageCodes, RouteByRange) {
  using enum GameMessageRoute;
  // The rows stand on both sides of each border: 19840327 is a gap between two table ranges,
  // 19840335 and 19840336 separate table from play, and 19840350 is the first code past play. The
  // negative row shows that the sign is not ignored.
  const std::pair<int32_t, GameMessageRoute> cases[] = {
      {0, Dropped},         {19840323, Dropped}, {19840324, Table}, {19840326, Table},
      {19840327, Dropped},  {19840328, Table},   {19840332, Table}, {19840334, Table},
      {19840335, Dropped},  {19840336, Dropped}, {19840337, Play},  {19840342, Play},
      {19840349, Play},     {19840350, Dropped}, {-19840337, Dropped},
  };
  for (const auto& [code, route] : cases) EXPECT_EQ(RouteGameMessage(code), route) << code;
}

TEST(GameMessageCodes, DroppedCodeIsLogged) {
  LogCapture log;
  // The body itself is well formed, so the code alone is what gets it dropped.
  EXPECT_FALSE(ReadGameMessage(BuildGameMessage(SenderHeader(19840335), {})));
  EXPECT_EQ(log.Lines().size(), 1u);
}

struct RefusalCase {
  const char* name;
  std::vector<uint8_t> body;
};

// Spoils its own copy, so the records prepared for several cases stay as they were. The calls have
// to name R, because it can be deduced neither from a lambda passed as std::function nor from
// empty braces.
template <class R>
RefusalCase Spoilt(const char* name, int32_t code, R record, const std::function<void(R&)>& spoil) {
  spoil(record);
  return {name, Relayed(code, record)};
}

// Leaves off just the last byte of the record. The bytes need a name of their own because the span
// only points into them while the body is built.
template <class R>
RefusalCase Short(const char* name, int32_t code, const R& record) {
  const auto bytes = RecordBytes(record);
  return {name, BuildGameMessage(SenderHeader(code), std::span(bytes).first(sizeof(R) - 1))};
}

TEST(GameMessagePayloads, ShortOrOutOfRangeIsRefused) {
  SpawnRecord spawn;
  // A slot of -1 marks an unused entry, so a case that spoils one object has to give it a slot as
  // well, or its kind would not be looked at.
  for (int32_t& slot : spawn.Slots) slot = -1;
  RopeCutRecord cut;
  cut.Seats[1] = 2;
  // Entry 0 gets a real slot so that its object is checked; the case with kind 99 depends on it.
  cut.Slots[0] = 5;
  cut.Slots[1] = -1;
  ItemAwardRecord award;
  // The award cases need a valid kind to start from: 13 and 19 are refused, 14 lies between them.
  award.Kind = 14;
  // A request for the end of a freeze is shorter than the record that is read back, so the request
  // form must not pass as a received message.
  const auto freeze = RecordBytes(FreezeOverRecord{});

  const RefusalCase cases[] = {
      Short("short fire", GM_FIRE, FireRecord{}),
      Short("short grab", GM_GRAB, GrabRecord{}),
      Short("short spawn", GM_SPAWN, spawn),
      Short("short seat", GM_SEAT_RESET, SeatRecord{}),
      Short("short online query", GM_ONLINE_QUERY, OnlineQueryRecord{}),
      Short("short boss sync", GM_BOSS_SYNC, BossSyncRecord{}),
      {"freeze over in out form",
       BuildGameMessage(SenderHeader(GM_FREEZE_OVER),
                        std::span(freeze).first(kFreezeOverRequestSize))},
      Spoilt<SeatRecord>("seat 3", GM_PLAYER_RETURNED, {}, [](auto& r) { r.Seat = 3; }),
      Spoilt<ReadyRecord>("ready chair -1", GM_READY, {}, [](auto& r) { r.Chair = -1; }),
      Spoilt<FireRecord>("fire seat 3", GM_FIRE, {}, [](auto& r) { r.Seat = 3; }),
      Spoilt<FireRecord>("fire phase 90", GM_FIRE, {}, [](auto& r) { r.Phase = 90; }),
      Spoilt<GrabRecord>("grab slot 20", GM_GRAB, {}, [](auto& r) { r.Slot = 20; }),
      Spoilt<GrabRecord>("grab slot -1", GM_GRAB, {}, [](auto& r) { r.Slot = -1; }),
      Spoilt<ScoreRecord>("score kind 38", GM_SCORE, {}, [](auto& r) { r.Kind = 38; }),
      Spoilt<ScoreRecord>("score kind -2", GM_SCORE, {}, [](auto& r) { r.Kind = -2; }),
      Spoilt<ScoreRecord>("score phase -1", GM_SCORE, {}, [](auto& r) { r.Phase = -1; }),
      Spoilt<DynamiteRecord>("dynamite seat -1", GM_DYNAMITE, {}, [](auto& r) { r.Seat = -1; }),
      Spoilt<DynamiteRecord>("dynamite off the field", GM_DYNAMITE, {}, [](auto& r) { r.Y = kFieldReach + 1; }),
      Spoilt<SpawnRecord>("spawn walker too fast", GM_SPAWN, spawn,
                          [](auto& r) { r.Slots[1] = 3, r.Objects[1].Speed = 0x64000000; }),
      Spoilt<SpawnRecord>("spawn slot 20", GM_SPAWN, spawn, [](auto& r) { r.Slots[4] = 20; }),
      Spoilt<SpawnRecord>("spawn kind 38", GM_SPAWN, spawn,
                          [](auto& r) { r.Slots[1] = 3, r.Objects[1].Kind = 38; }),
      Spoilt<ItemAwardRecord>("award kind 13", GM_ITEM_AWARD, award, [](auto& r) { r.Kind = 13; }),
      Spoilt<ItemAwardRecord>("award kind 19", GM_ITEM_AWARD, award, [](auto& r) { r.Kind = 19; }),
      Spoilt<HookResumeRecord>("resume slot 20", GM_HOOK_RESUME, {}, [](auto& r) { r.Slot = 20; }),
      Spoilt<RopeCutRecord>("rope cut seat 3", GM_ROPE_CUT, cut, [](auto& r) { r.Seats[1] = 3; }),
      Spoilt<RopeCutRecord>("rope cut slot 20", GM_ROPE_CUT, cut, [](auto& r) { r.Slots[1] = 20; }),
      Spoilt<RopeCutRecord>("rope cut kind 99", GM_ROPE_CUT, cut,
                            [](auto& r) { r.Objects[0].Kind = 99; }),
      Spoilt<FreezeOverRecord>("freeze kind 38", GM_FREEZE_OVER, {}, [](auto& r) { r.Kind = 38; }),
  };
  // The log is captured anew for each case; one list for all would add up and hide a case that
  // logged twice or not at all.
  for (const RefusalCase& c : cases) {
    LogCapture log;
    EXPECT_FALSE(ReadGameMessage(c.body)) << c.name;
    EXPECT_EQ(log.Lines().size(), 1u) << c.name;
  }
}

TEST(GameMessagePayloads, EdgeValuesAreAccepted) {
  SpawnRecord spawn;
  spawn.Slots[0] = 19;
  // Takes the highest slot and the highest kind, 19 and 37, one below the first refused values.
  spawn.Objects[0] = {37, 390, 500, 10, 0, 0, 0, 0, 1};
  spawn.Slots[1] = -1;
  spawn.Objects[1].Kind = 12345;  // no slot: never placed, never read
  spawn.Slots[2] = 0;
  // A used slot may hold kind -1, the value for no object.
  spawn.Objects[2].Kind = -1;
  spawn.Slots[3] = spawn.Slots[4] = -1;
  spawn.Trailer[7] = 500;
  RopeCutRecord cut;
  cut.Seats[0] = 2;
  cut.Slots[0] = -1;
  // Slot -1 leaves this kind unread, whereas 99 with a real slot is refused in the test above.
  cut.Objects[0].Kind = 500;
  cut.Slots[1] = 19;
  cut.Objects[1].Kind = 0;
  ItemAwardRecord award;
  award.Seat = 2;
  award.Kind = 18;
  award.Costs[4] = 300;

  // One capture spans all the calls below, so a warning from any accepted message fails the last
  // check.
  LogCapture log;
  const auto spawned = ReadGameMessage(Relayed(GM_SPAWN, spawn));
  ASSERT_TRUE(spawned);
  EXPECT_EQ(std::get<SpawnRecord>(spawned->Payload).Objects[0].X, 390);
  EXPECT_EQ(std::get<SpawnRecord>(spawned->Payload).Trailer[7], 500);
  EXPECT_TRUE(ReadGameMessage(Relayed(GM_ROPE_CUT, cut)));
  const auto awarded = ReadGameMessage(Relayed(GM_ITEM_AWARD, award));
  ASSERT_TRUE(awarded);
  EXPECT_EQ(std::get<ItemAwardRecord>(awarded->Payload).Costs[4], 300);
  EXPECT_TRUE(ReadGameMessage(Relayed(GM_GRAB, GrabRecord{.Seat = 2, .Slot = 19})));
  EXPECT_TRUE(ReadGameMessage(Relayed(GM_SCORE, ScoreRecord{.Seat = 1, .Phase = 89, .Kind = -1})));
  EXPECT_TRUE(ReadGameMessage(Relayed(GM_FREEZE_OVER, FreezeOverRecord{.Seat = 0, .Kind = -1})));
  const auto ready = ReadGameMessage(Relayed(GM_READY, ReadyRecord{.Chair = 1, .ReadyFlags = {1, 0, 1}}));
  ASSERT_TRUE(ready);
  EXPECT_EQ(ready->Route, GameMessageRoute::Table);
  EXPECT_EQ(std::get<ReadyRecord>(ready->Payload).ReadyFlags[2], 1);
  // A longer payload than the record is read up to the record's end.
  std::vector<uint8_t> longer(20, 0);
  // The lowest byte of the first word is enough to make Seat 1; the other 19 bytes stay zero.
  longer[0] = 1;
  const auto seat = ReadGameMessage(BuildGameMessage(SenderHeader(GM_SEAT_RESET), longer));
  ASSERT_TRUE(seat);
  EXPECT_EQ(std::get<SeatRecord>(seat->Payload).Seat, 1);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(GameMessagePayloads, CodesWithoutARecordIgnoreThePayload) {
  // The ten bytes sent along must neither be refused nor turn into a record.
  for (int32_t code : {GM_CONNECTION_LOST, GM_PING, GM_ALIVE, GM_PONG, GM_RESERVED_332,
                       GM_START_ROUND, GM_TIME_UP}) {
    const auto message = ReadGameMessage(BuildGameMessage(SenderHeader(code), WordPattern(10)));
    ASSERT_TRUE(message) << code;
    EXPECT_TRUE(std::holds_alternative<NoPayload>(message->Payload)) << code;
  }
}

TEST(PlayRequests, OutForms) {
  EXPECT_EQ(RecordBytes(FireRequest(1, 30)).size(), 12u);
  EXPECT_EQ(FireRequest(1, 30).FireSpeed, 10);

  // The rope length is rounded to the nearest pixel, so 140.5 becomes 141 and 140.49 becomes 140.
  // PullSpeed goes out as 0, since the rules fill it in when they accept the grab.
  const GrabRecord grab = GrabRequest(0, 7, 140.5);
  EXPECT_EQ(RecordBytes(grab).size(), 96u);
  EXPECT_EQ(grab.Slot, 7);
  EXPECT_EQ(grab.PullSpeed, 0);
  EXPECT_EQ(grab.RopeLength, 141);
  EXPECT_EQ(GrabRequest(0, 7, 140.49).RopeLength, 140);

  const ScoreRecord score = ScoreRequest(2, 61, -1);
  EXPECT_EQ(RecordBytes(score).size(), 44u);
  EXPECT_EQ(score.Kind, -1);
  // Like the dynamite's RetractSpeed below, the score is a result that the rules write into the
  // record, so the request carries 0.
  EXPECT_EQ(score.Score, 0);

  const DynamiteRecord dynamite = DynamiteRequest(1, 300, 420);
  EXPECT_EQ(RecordBytes(dynamite).size(), 96u);
  EXPECT_EQ(dynamite.Y, 420);
  EXPECT_EQ(dynamite.RetractSpeed, 0);
}

}  // namespace
