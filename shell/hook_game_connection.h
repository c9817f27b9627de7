#pragma once
// The game's connection: the platform's, plus the relay of game messages
// (request 229510) and, for every game request above 220000, a 5-second
// time-out and the recovery path when it fails. It is the scene's way out to
// the server (GameMessageSender). UI thread only.

#include <cstdint>
#include <span>
#include <string>

#include "client/game_connection.h"
#include "game/scene/game_message_sender.h"

class GameInfoStore;

// The answer code of a game request that failed.
constexpr int32_t ANS_GAME_REQUEST_FAILED = 10100;

// What the connection asks of the game's application.
class HookGameConnectionHost {
 public:
  virtual ~HookGameConnectionHost() = default;
  // Resumes the game or logs in again; may run a modal box.
  virtual void ResumeOrRelogin() = 0;
  // The game scene's current average network delay.
  virtual int32_t GetAverageNetworkDelayMs() const = 0;
};

class HookGameConnection : public GameConnection, public GameMessageSender {
 public:
  static constexpr int32_t kLastPlatformCode = 220000;
  static constexpr uint32_t kGameRequestTimeoutS = 5;

  HookGameConnection(GameClientApp& app, HookGameConnectionHost& host, GameInfoStore& store);

  // Platform codes go to the base unchanged. A game code that fails to go
  // out, or whose awaited answer does not come or is 10100, starts the
  // recovery path and gives false, waited for or not.
  bool Request(std::string& text, int32_t code, std::span<const uint8_t> body, RequestAnswer& answer,
               bool wait) override;
  uint32_t GetRequestTimeout(int32_t code) const override;
  // The answer lands in the game-info store's table area, then is read there.
  void StoreEnterAnswer(std::span<const uint8_t> data) override;
  bool ResyncGameData() override;

  // One game message in its envelope; a payload over 256 bytes is cut with a
  // log line. The answer is awaited only with `flag` set. The answer code
  // (0 when none was awaited), or 10100 when the message could not be relayed.
  int32_t RelayGameMessage(int32_t code, std::span<const uint8_t> payload, int32_t flag);
  int SendGameMessage(int32_t code, std::span<const uint8_t> payload) override {
    return RelayGameMessage(code, payload, 0);
  }

  // The application's recovery path, at most one at a time: a failure while
  // its box is open does not open a second one.
  void StartRecovery();

 private:
  HookGameConnectionHost& host_;
  GameInfoStore& store_;
  bool recovering_ = false;
};
