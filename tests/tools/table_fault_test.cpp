// What a broken or hostile client sends costs it its own connection (or,
// where the framing is intact, that one message), with one log line; the
// other tables never notice.

#include <functional>

#include "client/game_requests.h"
#include "client/table_notify_handler.h"
#include "game/game_message_envelope.h"
#include "net/byte_order.h"
#include "tests/net/frame_test_util.h"
#include "tests/tools/raw_client.h"
#include "tests/tools/table_fixture.h"

namespace tabletest {
namespace {

using nettest::Body;
using nettest::Frame;
using nettest::FrameSpec;

TableServerOptions FaultOptions() {
  TableServerOptions options = TestOptions();
  // Short enough that the client that never greets is closed well within the 3000 ms
  // WaitClosedByServer allows.
  options.limits.greetingTimeoutMs = 300;
  return options;
}

class FaultTest : public TableFixture {
 protected:
  FaultTest() : TableFixture(FaultOptions()) {}
};

std::vector<uint8_t> WithCrcFlipped(std::vector<uint8_t> frame) {
  // XOR with 0xFF changes all eight bits, so the byte differs from the right one whatever the
  // checksum was. The rest of the frame stays as it was built.
  frame[kFrameCrcOffset] ^= 0xFF;
  return frame;
}

std::vector<uint8_t> WithLength(int32_t length) {
  std::vector<uint8_t> frame = Frame({.piece = Body(REQ_CHECK_VERSION, {})});
  // Only the length word at the front is replaced; the bytes behind it are still those of a
  // well-formed request.
  StoreLEInt32(frame.data(), length);
  return frame;
}

// 17 chunks of 4000 bytes: past the server's 64 KiB for one request.
std::vector<uint8_t> EndlessMessage() {
  std::vector<uint8_t> frames;
  for (int32_t chunk = 1; chunk <= 17; ++chunk) {
    // `last` stays 0, so the message never completes and the limit has to act on what has piled
    // up. Sixteen chunks hold 64000 bytes, still under 65536; the seventeenth makes 68000.
    nettest::Append(frames, Frame({.chunk = chunk, .last = 0, .piece = std::vector<uint8_t>(4000)}));
  }
  return frames;
}

// `greet` tells whether a proper greeting goes out before `bytes`, and `reason` is the text
// expected after "closed: " in the log. `bytes` is a function, so a stream is built only when its
// case runs.
struct ClosingCase {
  const char* name;
  bool greet;
  std::function<std::vector<uint8_t>()> bytes;
  const char* reason;
};

TEST_F(FaultTest, EachBrokenStreamClosesOnlyItsConnectionWithOneLogLine) {
  // These two stay seated through all the cases and show at the end that their table was not
  // disturbed.
  const std::vector<ScriptedClient*> bystanders = JoinTable(1, 2);
  const std::vector<ClosingCase> cases = {
      {"wrong greeting text", false,
       [] {
         NetBuffer b;
         AppendGreeting(b, "Hello! Somebody..");
         return std::vector<uint8_t>(b.Data(), b.Data() + b.GetSize());
       },
       "bad greeting"},
      {"greeting length word", false, [] { return std::vector<uint8_t>{0xE8, 0x03, 0, 0, 'H'}; }, "bad greeting"},
      {"no greeting at all", false, [] { return std::vector<uint8_t>{}; }, "no greeting in time"},
      {"bad CRC", true, [] { return WithCrcFlipped(Frame({.piece = Body(REQ_CHECK_VERSION, {})})); }, "bad frame"},
      {"oversized length", true, [] { return WithLength(0x7FFFFFFF); }, "bad frame"},
      {"length shorter than a frame", true, [] { return WithLength(24); }, "bad frame"},
      {"chunk length against the frame's", true,
       [] {
         std::vector<uint8_t> frame = Frame({.piece = Body(REQ_CHECK_VERSION, {})});
         // Skips the 4-byte length word and the frame header to reach the chunk's own length. It
         // now says 3, while the frame's length still covers the full body.
         StoreLEInt32(frame.data() + 4 + FrameHeader::kSize, 3);
         return frame;
       },
       "bad frame"},
      {"an answer from a client", true,
       [] { return Frame({.type = kFrameTypeResponse, .piece = Body(REQ_CHECK_VERSION, {})}); }, "bad frame"},
      {"unknown frame type", true, [] { return Frame({.type = 3, .piece = Body(REQ_CHECK_VERSION, {})}); },
       "bad frame"},
      {"message id 0", true, [] { return Frame({.id = 0, .piece = Body(REQ_CHECK_VERSION, {})}); }, "bad frame"},
      {"endless message", true, EndlessMessage, "bad frame"},
  };
  for (const ClosingCase& c : cases) {
    SCOPED_TRACE(c.name);
    RawClient raw(server.port());
    ASSERT_TRUE(raw.IsConnected());
    // connect can return before the server has accepted and logged the connection. Without this
    // wait ConnectionOf could give an empty name, and the searches below would match other
    // connections' lines.
    ASSERT_TRUE(server.WaitForLog(" open 127.0.0.1:" + std::to_string(raw.LocalPort())));
    const std::string conn = server.ConnectionOf(raw.LocalPort());
    if (c.greet) raw.SendGreeting();
    // For the case without a greeting this sends nothing, so the connection just stays silent
    // until the server's time limit.
    raw.Send(c.bytes());
    EXPECT_TRUE(raw.WaitClosedByServer());
    // The socket's end can be seen here before the log line is stored, so the counts below wait
    // for it. Leaving out the reason lets a wrong one fail at the count instead of running into
    // the timeout.
    ASSERT_TRUE(server.WaitForLog(conn + " closed:"));
    EXPECT_EQ(server.LogLines(conn + " closed: " + c.reason).size(), 1u);
    // The space after the name keeps "conn 1" from also counting the lines of "conn 12".
    EXPECT_EQ(server.LogLines(conn + " ").size(), 2u) << "open and closed, nothing else";
  }
  // The table played on: its chat still goes round.
  ASSERT_TRUE(bystanders[0]->Connection().SendChat("still here"));
  EXPECT_TRUE(bystanders[1]->WaitFor(NTF_CHAT));
  EXPECT_TRUE(server.WaitForClients(2));
}

// `bytes` gets the client because RequestFrames draws the message id from it and registers the
// awaited answer there. Cases that build a frame directly await none.
struct DroppingCase {
  const char* name;
  std::function<std::vector<uint8_t>(RawClient&)> bytes;
  int32_t answer;    // -1: nothing awaited
  const char* line;  // the one line the drop leaves
};

std::vector<uint8_t> GameMessage(int32_t code, const std::vector<uint8_t>& payload) {
  GameMessageEnvelope header;
  header.Code = code;
  return BuildGameMessage(header, payload);
}

TEST_F(FaultTest, ABrokenMessageOnAnIntactStreamIsDroppedAndTheConnectionStays) {
  const std::vector<DroppingCase> cases = {
      {"unknown request code", [](RawClient& r) { return r.RequestFrames(123456, {}, true); }, ANS_UNSUPPORTED,
       "drop: unknown request 123456"},
      {"enter record too short",
       [](RawClient& r) { return r.RequestFrames(REQ_ENTER_TABLE, std::vector<uint8_t>(50), true); },
       ANS_ENTER_FAILED, "drop: EnterRequest refused: 50 bytes arrived"},
      {"envelope longer than what came",
       [](RawClient& r) {
         // The payload is really 12 bytes long, but the word is made to say 200, low byte first.
         // The frames are composed after the change, so framing and checksum fit and only the
         // envelope is wrong.
         std::vector<uint8_t> body = GameMessage(GM_FIRE, std::vector<uint8_t>(12));
         body[40] = 200;  // the payload length word
         body[41] = 0;
         return r.RequestFrames(REQ_GAME_MESSAGE, body, true);
       },
       10100, "drop: GameMessageEnvelope refused: payload length 200"},
      {"game message outside a table",
       [](RawClient& r) {
         // The envelope is in order here; what is missing is a seat, since this client has greeted
         // but not entered a table.
         return r.RequestFrames(REQ_GAME_MESSAGE, GameMessage(GM_FIRE, std::vector<uint8_t>(12)), true);
       },
       10100, "drop: game message GM_FIRE outside a table"},
      {"chat outside a table",
       [](RawClient& r) { return r.RequestFrames(REQ_CHAT, std::vector<uint8_t>(20), false); }, -1,
       "drop: request 201210 outside a table"},
      {"a body that does not decode", [](RawClient&) { return Frame({.piece = std::vector<uint8_t>(48, 0x5A)}); },
       -1, "drop: a message body that does not decode"},
      {"a chunk without its start", [](RawClient&) { return Frame({.chunk = 2, .piece = Body(REQ_CHAT, {})}); },
       -1, "drop: a chunk without its message's start"},
  };
  for (const DroppingCase& c : cases) {
    SCOPED_TRACE(c.name);
    RawClient raw(server.port());
    ASSERT_TRUE(server.WaitForLog(" open 127.0.0.1:" + std::to_string(raw.LocalPort())));
    const std::string conn = server.ConnectionOf(raw.LocalPort());
    raw.SendGreeting();
    raw.Send(c.bytes(raw));
    if (c.answer >= 0) {
      // A dropped request that asked for a response still gets one, carrying a failure code.
      auto answer = raw.ReadAnswer();
      ASSERT_TRUE(answer);
      EXPECT_EQ(answer->header.code, c.answer);
    }
    ASSERT_TRUE(server.WaitForLog(conn + " drop:"));
    EXPECT_EQ(server.LogLines(conn + " " + c.line).size(), 1u);
    EXPECT_EQ(server.LogLines(conn + " ").size(), 2u) << "open and the drop, nothing else";
    // Still a client: its version check is answered.
    raw.SendRequest(REQ_CHECK_VERSION, {}, true);
    // The answer comes over the same connection, so it also shows that the server still finds the
    // frame boundaries after the drop.
    auto version = raw.ReadAnswer();
    ASSERT_TRUE(version);
    EXPECT_EQ(LoadLEInt32(version->data.data()), 4);
  }
}

TEST_F(FaultTest, ARecordOutOfRangeOrOfTheWrongSizeIsDroppedAtItsTable) {
  const std::vector<ScriptedClient*> p = JoinTable(2, 2);
  // Play does not wait for a verdict, so true only means the message went out; the refusals are
  // looked for in the log below. Seat 7 and seat -1 try both ends of the range.
  ASSERT_TRUE(p[0]->Play(GM_FIRE, FireRecord{.Seat = 7, .Phase = 10}));
  ASSERT_TRUE(p[0]->Play(GM_ROPE_CUT_OVER, SeatRecord{.Seat = -1}));
  const std::vector<uint8_t> shortFreeze(4);  // shorter than its 8 bytes
  ASSERT_TRUE(p[0]->Play(GM_FREEZE_OVER, std::span<const uint8_t>(shortFreeze)));
  std::string text;
  RequestAnswer answer;
  // Goes through Request because the body must have the wrong size. From a client outside a table
  // the same 20 bytes are refused for that reason instead, so the seat is checked before the size.
  ASSERT_TRUE(p[0]->Connection().Request(text, REQ_CHAT, std::vector<uint8_t>(20), answer, false));
  EXPECT_TRUE(server.WaitForLog("drop: FireRecord refused: seat out of range"));
  EXPECT_TRUE(server.WaitForLog("drop: SeatRecord refused: seat out of range"));
  EXPECT_TRUE(server.WaitForLog("drop: FreezeOverRecord refused: 4 bytes arrived"));
  EXPECT_TRUE(server.WaitForLog("drop: request 201210 of 20 bytes, 128 expected"));
  // Looked at after the log waits, when the server has already refused the shot; the other player
  // must not have been sent it.
  EXPECT_TRUE(Take(*p[1], GM_FIRE, 100).empty());
  EXPECT_TRUE(server.WaitForClients(2));
}

TableServerOptions FewConnections() {
  TableServerOptions options = TestOptions();
  // Two players and two raw clients fill this exactly.
  options.limits.maxConnections = 4;
  return options;
}

class CapTest : public TableFixture {
 protected:
  CapTest() : TableFixture(FewConnections()) {}
};

TEST_F(CapTest, AConnectionPastTheCapIsRefusedAndTheOthersStay) {
  const std::vector<ScriptedClient*> players = JoinTable(1, 2);
  std::vector<std::unique_ptr<RawClient>> raws;
  for (int i = 0; i < 2; ++i) raws.push_back(std::make_unique<RawClient>(server.port()));
  // Clients are counted from the moment they connect, as the raw ones have sent no greeting.
  // Waiting for all four makes sure the next connection is the one past the cap.
  ASSERT_TRUE(server.WaitForClients(4));
  RawClient oneTooMany(server.port());
  // The system can complete the TCP handshake before the server decides, so a refusal shows as a
  // close and not as a failed connect.
  EXPECT_TRUE(oneTooMany.WaitClosedByServer());
  EXPECT_TRUE(server.WaitForLog("refuse connection 127.0.0.1:" + std::to_string(oneTooMany.LocalPort()) +
                                ": too many connections"));
  ASSERT_TRUE(players[0]->Connection().SendChat("four of us"));
  EXPECT_TRUE(players[1]->WaitFor(NTF_CHAT));
  // A place that frees up is taken again.
  raws.pop_back();
  // Destroying the raw client closes its socket, but the server notices a little later. Connecting
  // before the count falls to 3 could meet the cap again.
  ASSERT_TRUE(server.WaitForClients(3));
  RawClient next(server.port());
  next.SendGreeting();
  next.SendRequest(REQ_CHECK_VERSION, {}, true);
  // A connect alone would not prove a place was given; an answered request does.
  EXPECT_TRUE(next.ReadAnswer());
}

}  // namespace
}  // namespace tabletest
