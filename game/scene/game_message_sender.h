#pragma once
// Where the scene's game messages go when a server plays the table: the
// shell's game connection implements it.

#include <cstdint>
#include <span>

class GameMessageSender {
 public:
  virtual ~GameMessageSender() = default;
  // The server's answer code (0 when none is awaited), or 10100 when the
  // message could not be relayed.
  virtual int SendGameMessage(int32_t code, std::span<const uint8_t> payload) = 0;
};
