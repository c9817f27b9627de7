#pragma once
// A game connection's tests against the loopback server: the server's side
// runs a script on its own thread while the client's requests block the
// test's thread.

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "client/game_connection.h"
#include "tests/net/loopback_peer.h"

namespace clienttest {

// Connects `c` (its events to `notifyThread`) and starts `server`, which runs
// `script` once the client's greeting came.
inline void ServeConnection(GameConnection& c, platform::ThreadId notifyThread, nettest::LoopbackPeer& peer,
                            std::thread& server, std::function<void(nettest::LoopbackPeer&)> script) {
  c.SetupCodec();
  c.SetNotifyThread(notifyThread);
  server = std::thread([&peer, script = std::move(script)] {
    if (!peer.Accept() || peer.ReadRaw(23).size() != 23) return;
    script(peer);
  });
  bool proxyFailed = true;
  ASSERT_TRUE(c.ConnectToServer("game", "127.0.0.1", peer.port(), proxyFailed));
  EXPECT_FALSE(proxyFailed);
}

// The next request the client sent, answered with `code` and `data` when it waits.
inline MessageRecord AnswerNext(nettest::LoopbackPeer& p, int32_t code, const std::vector<uint8_t>& data = {}) {
  SourceRecord source;
  MessageRecord request;
  EXPECT_TRUE(p.NextRequest(source, request));
  if (source.wantsResponse) p.SendAnswer(source.messageId, code, data);
  return request;
}

}  // namespace clienttest
