#pragma once
// What the player-details dialog shows of one user's record from the lobby:
// sixteen items, each with its label and its value text.

#include <array>
#include <string>

struct PlayerRecord;

struct PlayerDetailsItem {
  int id;             // the dialog item
  const char* label;  // empty for the top line beside the portrait
  std::string value;
};

constexpr int kPlayerDetailsItems = 16;

std::array<PlayerDetailsItem, kPlayerDetailsItems> PlayerDetailsTexts(const PlayerRecord& record);
