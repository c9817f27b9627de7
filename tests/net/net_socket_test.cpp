/*
 * Runs a real client socket against a scripted server in the same process. The fixture's thread
 * owns the socket: events are posted to its queue and land in `events` only when a test pumps that
 * queue. A request that waits for its answer blocks this thread, so the server's side of such an
 * exchange runs on a second thread. Waiters and hooks that refer to a test's locals must be out of
 * use before those locals go away.
 */
#include "net/net_socket.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <zlib.h>

#include <chrono>
#include <thread>
#include <vector>

#include "net/aes_cipher.h"
#include "net/byte_order.h"
#include "net/net_event.h"
#include "net/socket_error.h"
#include "platform/blocking_wait.h"
#include "platform/thread_queue.h"
#include "tests/net/frame_test_util.h"
#include "tests/net/loopback_peer.h"

namespace {

using Clock = std::chrono::steady_clock;
using Status = NetSocket::RequestStatus;
using nettest::LoopbackPeer;

long MsSince(Clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The owner thread: the test's own, with a queue that collects WM_NETEVENT.
class NetSocketTest : public testing::Test {
 protected:
  // The handler runs inside the pump calls on the test's own thread, so `events` needs no lock.
  NetSocketTest() : peer(nettest::GameCodec()), socket(nettest::GameCodec(), true, kMaxChunkSize) {
    queue.SetThreadHandler([this](platform::Message& m) -> intptr_t {
      if (m.code == WM_NETEVENT) {
        auto* event = static_cast<NetEvent*>(m.payload.get());
        events.emplace_back(event->source, std::move(event->message));
      }
      return 0;
    });
  }

  NetSocket::StartOptions Owner() {
    NetSocket::StartOptions o;
    o.ownerThread = queue.id();
    return o;
  }

  // Connects and reads the greeting on the peer side.
  void Open() {
    ASSERT_TRUE(socket.Connect("127.0.0.1", peer.port(), 5, Owner()));
    ASSERT_TRUE(peer.Accept());
    // The greeting is a 4-byte length and 19 bytes of text. It must be taken off the stream here,
    // or NextRequest would read it as the start of a frame.
    ASSERT_EQ(peer.ReadRaw(23).size(), 23u);
  }

  // Pumps the owner queue until `count` events arrived or the time passed.
  bool WaitEvents(size_t count, int timeoutMs = 3000) {
    auto start = Clock::now();
    while (events.size() < count) {
      // The time left is worked out anew on each pass, so wake-ups that bring no event do not
      // extend the total wait.
      long left = timeoutMs - MsSince(start);
      if (left <= 0) return false;
      pollfd p{queue.WakeFd(), POLLIN, 0};
      poll(&p, 1, static_cast<int>(left));
      queue.RunOnce();
    }
    return true;
  }

  // Lets anything still on its way arrive, then pumps.
  void Settle(int ms = 200) {
    // A test that expects no further event has to give an unwanted one time to show up; without
    // the sleep its check could pass too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    queue.RunUntilIdle();
  }

  std::vector<int32_t> Codes() const {
    std::vector<int32_t> codes;
    for (const auto& e : events) codes.push_back(e.second.header.code);
    return codes;
  }

  static SourceRecord Waiting(bool waits) {
    SourceRecord s;
    s.wantsResponse = waits ? 1 : 0;
    return s;
  }

  static MessageRecord Message(int32_t code, std::vector<uint8_t> data = {}) {
    MessageRecord m;
    m.header.code = code;
    m.data = std::move(data);
    return m;
  }

  // Members are destroyed in reverse order, so the socket goes first, while the peer, the event
  // list and the queue it posts to still exist.
  platform::ThreadQueue queue;
  std::vector<std::pair<SourceRecord, MessageRecord>> events;
  LoopbackPeer peer;
  NetSocket socket;
};

TEST_F(NetSocketTest, GreetingComesFirstThenRequestsRoundTrip) {
  ASSERT_TRUE(socket.Connect("127.0.0.1", peer.port(), 5, Owner()));
  ASSERT_TRUE(peer.Accept());
  EXPECT_TRUE(socket.IsConnected());
  std::vector<uint8_t> greeting = peer.ReadRaw(23);
  // The text has 18 characters and its terminating zero is sent too, which makes the length word
  // 19.
  EXPECT_EQ(std::string(greeting.begin() + 4, greeting.end()), std::string("Hello! Tovrelline.", 19));
  EXPECT_EQ(LoadLEInt32(greeting.data()), 19);

  std::thread server([&] {
    for (int i = 0; i < 3; ++i) {
      SourceRecord s;
      MessageRecord m;
      ASSERT_TRUE(peer.NextRequest(s, m));
      // Message ids count up from 1 on a new connection, and the answer must carry the id of its
      // request.
      EXPECT_EQ(s.messageId, i + 1);
      EXPECT_EQ(s.wantsResponse, 1);
      std::vector<uint8_t> echo = m.data;
      peer.SendAnswer(s.messageId, m.header.code + 1, echo);
    }
  });
  for (int i = 0; i < 3; ++i) {
    std::vector<uint8_t> data(static_cast<size_t>(i) * 5000, static_cast<uint8_t>(i));  // 0, 2 and 3 frames
    MessageRecord answer;
    ASSERT_EQ(socket.Request(Waiting(true), Message(201001, data), &answer, {.timeoutMs = 3000}), Status::Answered);
    EXPECT_EQ(answer.header.code, 201002);
    EXPECT_EQ(answer.data, data);
  }
  server.join();
  Settle(50);
  // An answer that a request has taken must not reach the owner's queue as well.
  EXPECT_TRUE(events.empty());
}

// The version check as it goes on the wire, built here byte by byte with the
// cipher and zlib's crc32 as the only helpers.
TEST_F(NetSocketTest, VersionCheckFrameBytes) {
  Open();
  // Nobody answers, so the request times out after 50 ms, but its frame has been sent and waits in
  // the peer's socket.
  EXPECT_EQ(socket.Request(Waiting(true), Message(201001), nullptr, {.timeoutMs = 50}), Status::TimedOut);
  std::vector<uint8_t> frame = peer.ReadRaw(144);
  ASSERT_EQ(frame.size(), 144u);

  auto put = [](std::vector<uint8_t>& v, std::initializer_list<int32_t> words) {
    for (int32_t w : words) {
      uint8_t b[4];
      StoreLEInt32(b, w);
      v.insert(v.end(), b, b + 4);
    }
  };
  std::vector<uint8_t> inner;
  // 28 is the size of the seven header words that follow.
  put(inner, {0, 28, 0, 0, 28});           // compression stage, flags 0
  put(inner, {0, 201001, 0, 0, 0, 0, 0});  // MessageHeader
  put(inner, {0});                         // D
  inner.resize(64, 0);                     // 48 bytes and a whole zero block
  AesCipher aes;
  ASSERT_TRUE(aes.SetKey(nettest::kKey, 128));
  std::vector<uint8_t> cipher(64);
  for (size_t i = 0; i < 64; i += 16) aes.EncryptBlock(inner.data() + i, cipher.data() + i);
  std::vector<uint8_t> expect;
  // 140 is the whole frame of 144 bytes without the length word itself; 84 is the 20 bytes of the
  // next five words plus 64 bytes of cipher text.
  put(expect, {140, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 84});
  put(expect, {0x100, 48, 0, 0, 64});
  expect.insert(expect.end(), cipher.begin(), cipher.end());
  // The CRC is taken while the words at offsets 12 and 16 are still zero. Filling them in first
  // would change the result, so both are stored afterwards.
  uint32_t crc = static_cast<uint32_t>(crc32(0, expect.data(), static_cast<uInt>(expect.size())));
  StoreLEInt32(expect.data() + 12, 1);
  StoreLE32(expect.data() + 16, crc);
  EXPECT_EQ(frame, expect);
}

// Stands for the UI toolkit's waiter: counts the waits, tells other threads
// that one began, and passes them on.
class CountingWaiter : public platform::BlockingWaiter {
 public:
  // Two events mean waiting for whichever comes first, one means waiting for that one, and with
  // none the call just sleeps for the given time.
  platform::WaitResult Wait(platform::Event* first, platform::Event* second, uint32_t timeoutMs) override {
    ++waits;
    // Set before the real wait starts, so a thread released by it may act slightly earlier than
    // the wait; the events waited on have to cope with that.
    began.Set();
    if (first != nullptr && second != nullptr) return platform::WaitForEither(*first, *second, timeoutMs);
    if (first != nullptr) return first->Wait(timeoutMs) ? platform::WaitResult::First : platform::WaitResult::TimedOut;
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return platform::WaitResult::TimedOut;
  }
  int waits = 0;
  // Manual reset keeps it set after the first wait, so a thread that comes to it late does not
  // miss it.
  platform::Event began{platform::Event::Mode::ManualReset};
};

TEST_F(NetSocketTest, RequestsWaitThroughTheThreadsBlockingWaiter) {
  CountingWaiter waiter;
  // Installed before Open so that the wait inside Connect is counted too.
  platform::SetBlockingWaiter(&waiter);
  Open();
  int afterConnect = waiter.waits;
  EXPECT_GE(afterConnect, 1);  // waiting for the socket thread to be ready
  std::thread server([&] {
    SourceRecord s;
    MessageRecord m;
    ASSERT_TRUE(peer.NextRequest(s, m));
    peer.SendAnswer(s.messageId, m.header.code + 1, m.data);
  });
  MessageRecord answer;
  EXPECT_EQ(socket.Request(Waiting(true), Message(201001), &answer, {.timeoutMs = 3000}), Status::Answered);
  server.join();
  EXPECT_GT(waiter.waits, afterConnect);
  // The waiter is a local object, so it has to be removed before the test returns.
  platform::SetBlockingWaiter(nullptr);
}

TEST_F(NetSocketTest, RequestWithoutWaitReturnsAtOnceAndLeavesTheAnswer) {
  Open();
  MessageRecord answer;
  // An answer record is passed, yet the call returns Sent and leaves it untouched because the
  // source does not ask for a response.
  EXPECT_EQ(socket.Request(Waiting(false), Message(229510, {1, 2}), &answer, {.timeoutMs = 3000}), Status::Sent);
  EXPECT_EQ(answer.header.code, 0);
  SourceRecord s;
  MessageRecord m;
  ASSERT_TRUE(peer.NextRequest(s, m));
  EXPECT_EQ(s.wantsResponse, 0);
  EXPECT_EQ(m.header.code, 229510);
}

TEST_F(NetSocketTest, SilentPeerTimesOut) {
  Open();
  auto start = Clock::now();
  MessageRecord answer;
  EXPECT_EQ(socket.Request(Waiting(true), Message(201001), &answer, {.timeoutMs = 200}), Status::TimedOut);
  // MsSince drops fractions of a millisecond and timers may round, hence the 10 ms of slack.
  EXPECT_GE(MsSince(start), 190);
}

// The answer to A is decoded while A times out and B starts: it must neither
// complete B nor count as an unawaited answer.
TEST_F(NetSocketTest, LateAnswerNeverCompletesTheNextRequest) {
  platform::Event bStarted(platform::Event::Mode::ManualReset);
  int decoded = 0;
  // The hook holds the first answer right after decoding until B is waiting. The second answer
  // raises the count to 2 and passes straight through.
  socket.SetAnswerDecodedHook([&] {
    if (++decoded == 1) bStarted.Wait(3000);
  });
  Open();
  std::thread server([&] {
    SourceRecord s;
    MessageRecord m;
    ASSERT_TRUE(peer.NextRequest(s, m));
    // The 150 ms of A run out while this answer is held, so it is let go only when B is the
    // request in progress.
    peer.SendAnswer(s.messageId, 100);  // A's answer, held in the hook
    ASSERT_TRUE(peer.NextRequest(s, m));
    peer.SendAnswer(s.messageId, 200);
  });
  MessageRecord answer;
  EXPECT_EQ(socket.Request(Waiting(true), Message(1), &answer, {.timeoutMs = 150}), Status::TimedOut);
  // Installed only after A has timed out, so that the first wait it reports is B's.
  CountingWaiter waiter;
  platform::SetBlockingWaiter(&waiter);
  std::thread release([&] {
    waiter.began.Wait(3000);  // B is waiting
    bStarted.Set();
  });
  EXPECT_EQ(socket.Request(Waiting(true), Message(2), &answer, {.timeoutMs = 3000}), Status::Answered);
  platform::SetBlockingWaiter(nullptr);
  EXPECT_EQ(answer.header.code, 200);
  server.join();
  release.join();
  Settle(50);
  EXPECT_TRUE(events.empty());
}

TEST_F(NetSocketTest, AnswerToATimedOutRequestIsDroppedByTheNext) {
  Open();
  MessageRecord answer;
  EXPECT_EQ(socket.Request(Waiting(true), Message(1), &answer, {.timeoutMs = 100}), Status::TimedOut);
  // The peer reads the request only after the time-out, which makes its answer certain to be late.
  SourceRecord s;
  MessageRecord m;
  ASSERT_TRUE(peer.NextRequest(s, m));
  peer.SendAnswer(s.messageId, 100);  // arrives after the time-out: stored, not an error
  // Gives the late answer time to be stored before the second request starts, unlike the test
  // above, where it is still being handled at that moment.
  Settle();
  std::thread server([&] {
    SourceRecord s2;
    MessageRecord m2;
    ASSERT_TRUE(peer.NextRequest(s2, m2));
    peer.SendAnswer(s2.messageId, 200);
  });
  EXPECT_EQ(socket.Request(Waiting(true), Message(2), &answer, {.timeoutMs = 3000}), Status::Answered);
  EXPECT_EQ(answer.header.code, 200);
  server.join();
  Settle(50);
  EXPECT_TRUE(events.empty());
}

TEST_F(NetSocketTest, CloseFromAnotherThreadEndsAWaitingRequestAtOnce) {
  Open();
  CountingWaiter waiter;
  platform::SetBlockingWaiter(&waiter);
  std::thread closer([&] {
    waiter.began.Wait(3000);  // the request is waiting
    socket.Close();
  });
  auto start = Clock::now();
  MessageRecord answer;
  // The status is TimedOut although the close ended the wait; the elapsed time below tells it from
  // a real time-out of 10 seconds.
  EXPECT_EQ(socket.Request(Waiting(true), Message(1), &answer, {.timeoutMs = 10000}), Status::TimedOut);
  EXPECT_LT(MsSince(start), 1000);
  closer.join();
  platform::SetBlockingWaiter(nullptr);
  EXPECT_FALSE(socket.IsConnected());
  EXPECT_EQ(socket.GetSocket(), -1);
  EXPECT_EQ(socket.Request(Waiting(false), Message(1), &answer, {.timeoutMs = 100}), Status::Failed);
}

TEST_F(NetSocketTest, NotificationsArriveInOrderWithTheirSource) {
  Open();
  // The ids 7, 3, 9 are out of order on purpose: events follow arrival, not id, and the long
  // message in the middle must not be overtaken by the short one after it.
  peer.SendNotification(7, 211000, {1});
  peer.SendNotification(3, 211410, std::vector<uint8_t>(9000, 2));
  peer.SendNotification(9, 229500, {3});
  ASSERT_TRUE(WaitEvents(3));
  EXPECT_EQ(Codes(), (std::vector<int32_t>{211000, 211410, 229500}));
  EXPECT_EQ(events[1].second.data.size(), 9000u);
  EXPECT_EQ(events[0].first.messageId, 7);
  EXPECT_EQ(events[0].first.serial, socket.GetSerial());
  EXPECT_EQ(events[0].first.socket, socket.GetSocket());
}

TEST_F(NetSocketTest, RestartTakesANewSerialAndOldEventsKeepTheOld) {
  Open();
  int32_t first = socket.GetSerial();
  EXPECT_NE(first, 0);
  peer.SendNotification(1, 211000);
  peer.CloseClient();
  ASSERT_TRUE(WaitEvents(2));
  socket.Close();
  // Serial 0 stands for no connection, which is why the first one had to differ from it.
  EXPECT_EQ(socket.GetSerial(), 0);
  Open();
  int32_t second = socket.GetSerial();
  EXPECT_NE(second, first);
  peer.SendNotification(1, 211001);
  ASSERT_TRUE(WaitEvents(3));
  // The notification and the close both belong to the first connection. Their serial lets the
  // owner tell them from events of the second, even when it handles them later.
  EXPECT_EQ(events[0].first.serial, first);
  EXPECT_EQ(events[1].first.serial, first);
  EXPECT_EQ(events[2].first.serial, second);
}

TEST_F(NetSocketTest, PeerClosingMidFrameGivesOneCloseAndNothingPartial) {
  Open();
  std::vector<uint8_t> frames = peer.Frames(kFrameTypeMessage, 1, 211000, std::vector<uint8_t>(100, 1));
  // Half the frame leaves its length word promising more bytes than will ever come.
  frames.resize(frames.size() / 2);
  peer.SendRaw(frames);
  peer.CloseClient();
  ASSERT_TRUE(WaitEvents(1));
  Settle();
  EXPECT_EQ(Codes(), std::vector<int32_t>{NET_EVENT_CLOSED});
  EXPECT_TRUE(socket.IsConnected());  // until the owner closes
}

TEST_F(NetSocketTest, NotificationRightBeforeTheCloseIsDelivered) {
  Open();
  peer.SendNotification(1, 211410, std::vector<uint8_t>(6000, 4));
  peer.CloseClient();
  ASSERT_TRUE(WaitEvents(2));
  Settle();
  // The close must not discard data received ahead of it, so the message comes first and the close
  // event second.
  EXPECT_EQ(Codes(), (std::vector<int32_t>{211410, NET_EVENT_CLOSED}));
}

TEST_F(NetSocketTest, BadFramesReportErrors) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  LoopbackPeer& p = peer;
  std::vector<uint8_t> corrupt = p.Frames(kFrameTypeMessage, 1, 211000, {1, 2, 3});
  // Flipping the last byte changes the message data but not the CRC stored in the header.
  corrupt.back() ^= 0xFF;
  std::vector<uint8_t> badType = p.Frames(kFrameTypeMessage, 1, 211000, {1});
  // The type word sits right after the length word, and 3 is neither of the two types the peer
  // sends.
  StoreLEInt32(badType.data() + 4, 3);
  StoreLEInt32(badType.data() + 12, 0);  // no CRC, so the type is what fails
  std::vector<uint8_t> oversized(4);
  // The length claims almost 2 GiB and nothing follows, so the error has to come from the length
  // word alone, not from waiting for the rest.
  StoreLEInt32(oversized.data(), 0x7FFFFFF0);
  const Case cases[] = {
      {"corrupt CRC", corrupt},
      {"bad type", badType},
      {"unawaited answer", p.Frames(kFrameTypeResponse, 1, 200500, {})},
      {"oversized length word", oversized},
  };
  for (const Case& c : cases) {
    events.clear();
    // Each case gets a connection of its own, as the error of the case before has spoiled the old
    // one.
    socket.Close();
    peer.CloseClient();
    Open();
    peer.SendRaw(c.bytes);
    ASSERT_TRUE(WaitEvents(1)) << c.name;
    EXPECT_EQ(Codes(), std::vector<int32_t>{NET_EVENT_ERROR}) << c.name;
    EXPECT_EQ(events[0].first.serial, socket.GetSerial()) << c.name;
  }
}

TEST_F(NetSocketTest, TrickledBytesStillMakeTheMessage) {
  Open();
  std::vector<uint8_t> frames = peer.Frames(kFrameTypeMessage, 1, 211000, std::vector<uint8_t>(50, 6));
  for (uint8_t b : frames) {
    // One byte per send, with a pause, tends to split the length word, the header and the data
    // over many reads.
    peer.SendRaw({b});
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  ASSERT_TRUE(WaitEvents(1));
  EXPECT_EQ(Codes(), std::vector<int32_t>{211000});
}

TEST_F(NetSocketTest, PeerThatStopsReadingBreaksTheConnectionInsteadOfDesynchronisingIt) {
  // Must come before Open, because the accepted socket takes its buffer size from the listening
  // one.
  peer.ShrinkReceiveBuffer();
  Open();
  std::vector<uint8_t> big(800000, 9);
  bool sent = true;
  int requests = 0;
  auto start = Clock::now();
  // The peer reads nothing after the greeting. 40 requests would carry about 32 MB, so the buffers
  // on both sides should fill up long before the loop runs out.
  while (sent && requests < 40) {
    const Status status = socket.Request(Waiting(false), Message(229510, big), nullptr, {.timeoutMs = 1000});
    sent = status == Status::Sent;
    ++requests;
    EXPECT_NE(status, Status::TimedOut);
  }
  ASSERT_FALSE(sent) << "the peer never stopped taking data";
  EXPECT_LT(MsSince(start), 30000);
  // A message cut off part way cannot be resumed, and a new one would be read as its remainder, so
  // the connection counts as broken and later requests fail.
  EXPECT_FALSE(socket.IsConnected());
  ASSERT_TRUE(WaitEvents(1));
  Settle();
  EXPECT_EQ(Codes(), std::vector<int32_t>{NET_EVENT_ERROR});
  EXPECT_EQ(socket.Request(Waiting(false), Message(1), nullptr, {.timeoutMs = 100}), Status::Failed);
}

// A large message goes out in several writes: one from another thread must
// not come between them.
TEST_F(NetSocketTest, LargeMessagesSentFromTwoThreadsArriveWhole) {
  Open();
  constexpr int kEach = 4;
  std::atomic<int> ready{0};
  auto send = [&](int32_t code) {
    const std::vector<uint8_t> data(200000, static_cast<uint8_t>(code));
    // Each thread reports itself ready and spins until the other has too, so that their first
    // writes overlap.
    for (++ready; ready.load() < 2;) {
    }
    for (int i = 0; i < kEach; ++i)
      EXPECT_EQ(socket.Request(Waiting(false), Message(code, data), nullptr, {.timeoutMs = 3000}), Status::Sent);
  };
  std::thread first(send, 1);
  std::thread second(send, 2);
  int whole = 0;
  for (int i = 0; i < 2 * kEach; ++i) {
    SourceRecord s;
    MessageRecord m;
    // Leaving the loop, unlike a fatal assertion, still reaches the joins below; destroying a
    // thread that was not joined would end the program.
    if (!peer.NextRequest(s, m, 5000)) break;
    // The data is filled with the message's own code, so bytes mixed in from the other thread
    // would show up as a difference.
    whole += m.data == std::vector<uint8_t>(200000, static_cast<uint8_t>(m.header.code)) ? 1 : 0;
  }
  first.join();
  second.join();
  EXPECT_EQ(whole, 2 * kEach);
}

TEST_F(NetSocketTest, CloseEndsTheThreadWhileThePeerFloods) {
  Open();
  std::vector<uint8_t> burst;
  // The frames are built beforehand so that the flooding thread does nothing but send.
  for (int i = 1; i <= 200; ++i) nettest::Append(burst, peer.Frames(kFrameTypeMessage, i, 211000, {1}));
  std::atomic<bool> flooding{true};
  platform::Event flowing(platform::Event::Mode::ManualReset);
  std::thread flood([&] {
    for (int bursts = 1; flooding; ++bursts) {
      peer.SendRaw(burst);
      // After 20 bursts, or 4000 messages, the stream is well under way, so Close meets a busy
      // socket thread rather than an idle one.
      if (bursts == 20) flowing.Set();
    }
  });
  EXPECT_TRUE(flowing.Wait(3000));
  auto start = Clock::now();
  socket.Close();
  EXPECT_LT(MsSince(start), 1000);
  flooding = false;
  flood.join();  // its sends fail now that the client is gone
}

// All of the first read is dropped, also when it takes more than one receive
// call: none of it is cut into frames.
TEST_F(NetSocketTest, StartModeOneWaitsForFirstDataAndDropsIt) {
  NetSocket::StartOptions o = Owner();
  o.startMode = NetSocket::kWaitFirstData;
  o.firstDataWaitMs = 3000;
  // 2 bytes are less than a length word, while 6000 are more than one.
  for (size_t size : {2u, 6000u}) {
    SCOPED_TRACE(size);
    events.clear();
    socket.Close();
    peer.CloseClient();
    // Connect does not return before the first data has come, so the peer has to accept and send
    // from another thread.
    std::thread server([&] {
      ASSERT_TRUE(peer.Accept());
      // Four of these bytes read as a length word would be 0x68686868, so any that were kept would
      // spoil the notification sent afterwards.
      peer.SendRaw(std::vector<uint8_t>(size, 'h'));
    });
    ASSERT_TRUE(socket.Connect("127.0.0.1", peer.port(), 5, o));
    server.join();
    peer.SendNotification(1, 211000);
    ASSERT_TRUE(WaitEvents(1));
    Settle(50);
    EXPECT_EQ(Codes(), std::vector<int32_t>{211000});
  }
}

TEST_F(NetSocketTest, StartFailures) {
  NetSocket::StartOptions both = Owner();
  // Naming both an owner thread and an owner window is refused, and no socket is left behind.
  both.ownerWindow = 5;
  EXPECT_FALSE(socket.Connect("127.0.0.1", peer.port(), 5, both));
  EXPECT_EQ(socket.GetSocket(), -1);

  NetSocket::StartOptions silent = Owner();
  silent.startMode = NetSocket::kWaitFirstData;
  silent.firstDataWaitMs = 100;
  // The peer never accepts, but the kernel completes the connection from the listen backlog; what
  // runs out is the 100 ms wait for first data.
  EXPECT_FALSE(socket.Connect("127.0.0.1", peer.port(), 5, silent));

  // The .invalid domain is reserved and never resolves.
  EXPECT_FALSE(socket.Connect("no-such-host.invalid", peer.port(), 5, Owner()));
  EXPECT_EQ(GetLastSocketError(), kSocketErrorInvalid);

  LoopbackPeer gone(nettest::GameCodec());
  gone.StopListening();
  uint16_t port = gone.port();
  auto start = Clock::now();
  EXPECT_FALSE(socket.Connect("127.0.0.1", port, 5, Owner()));
  // A refused connection has to be reported at once instead of using up the connect time-out.
  EXPECT_LT(MsSince(start), 1000);
  EXPECT_EQ(socket.GetSerial(), 0);
}

TEST_F(NetSocketTest, AttachTakesOverAConnectedSocket) {
  // The leading :: is needed because the fixture's member `socket` hides the system call.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(peer.port());
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_TRUE(socket.Attach(fd, Owner()));
  ASSERT_TRUE(peer.Accept());
  // An attached socket sends the greeting too, just as a connected one does.
  EXPECT_EQ(peer.ReadRaw(23).size(), 23u);
  // The descriptor is taken over as it is, so the test must not close it itself.
  EXPECT_EQ(socket.GetSocket(), fd);
  peer.SendNotification(1, 211000);
  ASSERT_TRUE(WaitEvents(1));
  EXPECT_EQ(Codes(), std::vector<int32_t>{211000});
}

}  // namespace
