#pragma once
// What a message server allows each client, so that no client can make it
// grow without bound.

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/wire_format.h"

struct ServerLimits {
  size_t maxConnections = 1000;
  // Chunk bytes one request may gather; the game's largest is a few hundred.
  size_t maxMessageBytes = 64 * 1024;
  // Output waiting for a client that does not read; past it the client is dropped.
  size_t maxQueuedBytes = 256 * 1024;
  // A client that has not sent its greeting by then is dropped.
  uint32_t greetingTimeoutMs = 10000;
  // The greeting text every client must send first.
  std::string greeting = kGreetingText;
};
