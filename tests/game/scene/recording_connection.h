#pragma once
// The server's connection as a record of the game messages sent to it.

#include <cstdint>
#include <span>
#include <vector>

#include "game/scene/game_message_sender.h"

class RecordingConnection : public GameMessageSender {
 public:
  int SendGameMessage(int32_t code, std::span<const uint8_t> payload) override {
    sent.push_back({code, std::vector<uint8_t>(payload.begin(), payload.end())});
    return 0;
  }
  std::vector<int32_t> Codes() const {
    std::vector<int32_t> codes;
    for (const Sent& s : sent) codes.push_back(s.code);
    return codes;
  }
  struct Sent {
    int32_t code;
    std::vector<uint8_t> payload;
  };
  std::vector<Sent> sent;
};
