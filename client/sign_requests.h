#pragma once
// The sign requests the client posts to the lobby. The UI thread waits for
// the answer, which the wait dialog receives on the communication thread;
// every request block is kept until the list is destroyed, so that an answer
// that comes after its waiter gave up still finds its block.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/lobby_records.h"
#include "platform/events.h"
#include "platform/message.h"

class LobbyLink;

class SignRequests {
 public:
  static constexpr uint32_t kAnswerTimeoutMs = 6000;

  // The lobby's sign text for the own user, `userId`; empty at once when the
  // lobby window is not there, and empty when no answer came within the
  // time-out.
  std::string Request(LobbyLink& link, platform::TargetHandle waitWindow, int32_t userId,
                      uint32_t timeoutMs = kAnswerTimeoutMs);
  // From the wait dialog: fills the request the answer names and wakes its
  // waiter. False for a reference that names no request of this list, or an
  // answer for another user than the request's.
  bool Answer(const SignAnswer& answer);

 private:
  struct Block {
    uint32_t reference = 0;  // a serial number, what the lobby echoes
    int32_t userId = 0;      // whose sign was asked for
    platform::Event answered{platform::Event::Mode::ManualReset};
    std::string signText;  // guarded by the list's lock
  };

  std::mutex lock_;
  uint32_t lastReference_ = 0;                 // guarded by lock_, as is the list
  std::vector<std::unique_ptr<Block>> blocks_;
};
