#pragma once
// One user at a table, as the table's owner (a server, or the stand-alone
// game for its own player) supplies it. The model owns the entries it holds
// and deletes them through the virtual destructor.

#include <cstdint>

struct PlayerEntry {
  virtual ~PlayerEntry() = default;

  int32_t userKey = 0;
  int32_t lookerOn = 0;      // non-zero for a looker-on
  int32_t score = 0;
  int32_t deposit = 0;
  int32_t roundsPlayed = 0;
  int32_t seedWords[2] = {}; // only random seed material for the hook rules
};
