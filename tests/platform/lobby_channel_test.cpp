/*
 * Exercises the link between a lobby that listens under a window number and a client that connects
 * by the same number. A test takes a fresh number, opens a listener, connects and accepts;
 * received frames reach a side's handler once that side has been started. Inbox turns handler
 * calls into something the test thread can wait for, and Link bundles the usual set-up. Tests that
 * depend on when a side accepts, starts or reads build the ends by hand.
 */
#include "platform/lobby_channel.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <future>

#include <gtest/gtest.h>

#include "platform/events.h"

namespace {

using platform::Event;
using platform::LobbyChannel;
using platform::LobbyChannelListener;
using platform::LobbyFrame;

// A handle no other test process uses at the same time.
uint32_t FreshWindow() {
  static uint32_t serial = 0;
  // The process id sits above the low eight bits and a counter fills those: process 1000 gets
  // 256001 first, then 256002. The counter keeps numbers distinct for 255 calls and is not locked,
  // so call this from the test thread.
  return static_cast<uint32_t>(getpid()) << 8 | ++serial;
}

// Frames arriving on one side, for the test thread to wait on.
class Inbox {
 public:
  // The returned handler points at this inbox, which must therefore outlive the channel it is
  // given to. The result is what the other side's Send gets back.
  LobbyChannel::Handler Handler(uint32_t result = 0) {
    return [this, result](LobbyFrame& frame) {
      std::lock_guard lock(mutex_);
      frames_.push_back(std::move(frame));
      arrived_.Set();
      return result;
    };
  }
  // Counts all frames that have arrived, taken or not, since Next moves an index and removes
  // nothing.
  size_t Count() {
    std::lock_guard lock(mutex_);
    return frames_.size();
  }
  // The next frame, or nothing after two seconds.
  std::optional<LobbyFrame> Next() {
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (taken_ < frames_.size()) return frames_[taken_++];
        // Reset under the lock that the handler holds while it calls Set. A frame that arrives
        // after the check above can then signal only after this reset, so its wake-up is not lost.
        arrived_.Reset();
      }
      if (!arrived_.Wait(2000)) return std::nullopt;
    }
  }

 private:
  std::mutex mutex_;
  std::vector<LobbyFrame> frames_;
  size_t taken_ = 0;
  Event arrived_{Event::Mode::ManualReset};
};

// Member order matters: the inboxes come before the channels and so are destroyed after them,
// because the handlers point into them.
struct Link {
  uint32_t window = FreshWindow();
  Inbox lobbyInbox, clientInbox;
  std::unique_ptr<LobbyChannelListener> listener = LobbyChannelListener::Listen(window);
  std::unique_ptr<LobbyChannel> client;
  std::unique_ptr<LobbyChannel> lobby;

  explicit Link(uint32_t lobbyResult = 0) {
    EXPECT_TRUE(listener);
    // Accept waits for a client, so it runs on another thread while this one connects; either may
    // come first.
    auto accepted = std::async(std::launch::async, [&] {
      return listener->Accept(lobbyInbox.Handler(lobbyResult), 2000);
    });
    client = LobbyChannel::Connect(window, clientInbox.Handler());
    lobby = accepted.get();
    // ASSERT cannot be used in a constructor, so a failed set-up is only recorded here, and tests
    // check link.lobby before they go on.
    EXPECT_TRUE(client && lobby);
    if (client) client->Start();
    if (lobby) lobby->Start();
  }
};

TEST(LobbyChannel, FramesTravelWholeBothWays) {
  Link link;
  ASSERT_TRUE(link.lobby);
  LobbyFrame copy{.target = 77, .code = 0x4A, .wparam = 0xFFFFFFFF, .lparam = 5, .copyKind = 2};
  copy.data.resize(70000);  // larger than one socket write
  // Byte i is i * 31 modulo 256, for example 23 for i = 9. A changing pattern lets the comparison
  // catch pieces that were swapped or shifted.
  for (size_t i = 0; i < copy.data.size(); ++i) copy.data[i] = static_cast<uint8_t>(i * 31);
  ASSERT_TRUE(link.client->Post(copy));
  // A short frame right behind the long one shows that the reader finds where the first one ends.
  ASSERT_TRUE(link.client->Post({.target = 77, .code = 0x9107, .lparam = 3}));

  auto first = link.lobbyInbox.Next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->target, 77u);
  EXPECT_EQ(first->code, 0x4Au);
  EXPECT_EQ(first->wparam, 0xFFFFFFFFu);
  EXPECT_EQ(first->lparam, 5u);
  EXPECT_EQ(first->copyKind, 2u);
  EXPECT_EQ(first->data, copy.data);
  auto second = link.lobbyInbox.Next();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->code, 0x9107u);
  EXPECT_TRUE(second->data.empty());

  ASSERT_TRUE(link.lobby->Post({.target = 12, .code = 0x4A, .copyKind = 1, .data = {1, 2, 3}}));
  auto back = link.clientInbox.Next();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->target, 12u);
  EXPECT_EQ(back->data, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(LobbyChannel, SendWaitsForTheHandlersResult) {
  Link link(0x1234);
  ASSERT_TRUE(link.lobby);
  EXPECT_EQ(link.client->Send({.code = 0x9105}, 2000), 0x1234u);
  EXPECT_EQ(link.lobbyInbox.Next()->code, 0x9105u);
}

TEST(LobbyChannel, SendTimesOutAndDropsTheLateAnswer) {
  const uint32_t window = FreshWindow();
  auto listener = LobbyChannelListener::Listen(window);
  ASSERT_TRUE(listener);
  Event release(Event::Mode::ManualReset);
  std::atomic<int> handled = 0;
  auto accepted = std::async(std::launch::async, [&] {
    return listener->Accept(
        [&](LobbyFrame& frame) {
          // Holds only the first frame, far beyond the sender's 100 ms.
          if (frame.code == 1) release.Wait(5000);
          ++handled;
          // Different results tell the answers apart: the late one would be 10, the awaited one
          // 20.
          return frame.code * 10;
        },
        2000);
  });
  auto client = LobbyChannel::Connect(window, nullptr);
  auto lobby = accepted.get();
  ASSERT_TRUE(client && lobby);
  client->Start();
  lobby->Start();

  EXPECT_EQ(client->Send({.code = 1}, 100), std::nullopt);
  release.Set();
  // The next answer is the next send's own, not the late one.
  EXPECT_EQ(client->Send({.code = 2}, 2000), 20u);
  // The timed-out frame was still handled; only its answer was dropped.
  EXPECT_EQ(handled.load(), 2);
}

// Frames already waiting when the lobby accepts stay unread until the owner,
// holding the channel, starts it: no handler runs before the owner can reach
// the channel it answers on.
TEST(LobbyChannel, NothingIsDeliveredBeforeStart) {
  const uint32_t window = FreshWindow();
  auto listener = LobbyChannelListener::Listen(window);
  ASSERT_TRUE(listener);
  auto client = LobbyChannel::Connect(window, nullptr);
  ASSERT_TRUE(client);
  constexpr int kFrames = 20;
  // Posting needs neither an accepted peer nor a started client, as the socket keeps the frames
  // until they are read.
  for (int i = 0; i < kFrames; ++i) ASSERT_TRUE(client->Post({.code = 7}));

  std::atomic<int> handled = 0;
  Event all(Event::Mode::ManualReset);
  auto lobby = listener->Accept(
      [&](LobbyFrame&) {
        if (++handled == kFrames) all.Set();
        return 0u;
      },
      2000);
  ASSERT_TRUE(lobby);
  // Time enough for a reader that ran already to take every waiting frame.
  EXPECT_FALSE(all.Wait(200));
  EXPECT_EQ(handled.load(), 0);
  lobby->Start();
  EXPECT_TRUE(all.Wait(5000));
}

TEST(LobbyChannel, NoLobbyAndGoneLobby) {
  EXPECT_EQ(LobbyChannel::Connect(FreshWindow(), nullptr), nullptr);

  Link link;
  ASSERT_TRUE(link.lobby);
  // The name is taken while the lobby listens.
  EXPECT_EQ(LobbyChannelListener::Listen(link.window), nullptr);

  link.lobby.reset();
  // The client notices the closed end on its own thread, so this waits for up to two seconds in
  // steps of 10 ms.
  for (int i = 0; i < 200 && link.client->IsOpen(); ++i) usleep(10000);
  EXPECT_FALSE(link.client->IsOpen());
  EXPECT_EQ(link.client->Send({.code = 1}, 5000), std::nullopt);  // at once, not after 5 s
  EXPECT_FALSE(link.client->Post({.code = 1}));
}

TEST(LobbyChannel, AHungPeerEndsTheLinkInsteadOfBlockingThePoster) {
  const uint32_t window = FreshWindow();
  auto listener = LobbyChannelListener::Listen(window);  // never accepts, never reads
  ASSERT_TRUE(listener);
  auto client = LobbyChannel::Connect(window, nullptr);
  ASSERT_TRUE(client);
  LobbyFrame big{.code = 0x4A};
  // The largest allowed frame, 1048576 bytes, so that the write cannot finish while nobody reads.
  big.data.resize(LobbyFrame::kMaxData);
  EXPECT_FALSE(client->Post(big));  // after the write time-out
  // After a partly written frame the peer could not tell where the next one starts, so the link
  // has to end.
  EXPECT_FALSE(client->IsOpen());
}

TEST(LobbyChannel, OversizedFrameClosesTheLink) {
  const uint32_t window = FreshWindow();
  auto listener = LobbyChannelListener::Listen(window);
  ASSERT_TRUE(listener);
  // A raw peer announcing more copy data than any record needs.
  const int raw = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = platform::LobbyChannelName(window);
  // A leading zero byte puts the name in Linux's abstract namespace, where it has no file on disk.
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  // The length stops right after the name, because zeros counted behind it would be part of an
  // abstract name.
  ASSERT_EQ(connect(raw, reinterpret_cast<sockaddr*>(&address),
                    static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())),
            0);
  Inbox inbox;
  std::mutex reasonLock;
  std::vector<std::string> reasons;
  auto lobby = listener->Accept(inbox.Handler(), 2000, [&](const std::string& reason) {
    std::lock_guard lock(reasonLock);
    reasons.push_back(reason);
  });
  ASSERT_TRUE(lobby);
  lobby->Start();
  uint8_t header[32] = {};
  const uint32_t tooLong = LobbyFrame::kMaxData + 1;
  // The first four header bytes hold the data length. No data follows, so the link must close on
  // the announcement alone.
  std::memcpy(header, &tooLong, 4);
  ASSERT_EQ(send(raw, header, sizeof(header), 0), 32);
  for (int i = 0; i < 200 && lobby->IsOpen(); ++i) usleep(10000);
  EXPECT_FALSE(lobby->IsOpen());
  EXPECT_EQ(inbox.Count(), 0u);
  lobby.reset();  // joins the reader, which reported before it ended
  EXPECT_EQ(reasons, (std::vector<std::string>{"a frame announced 1048577 bytes of copy data"}));
  close(raw);
}

}  // namespace
