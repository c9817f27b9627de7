// Arbitrary bytes as the lobby's enter data (room, table, players, lookers-on
// and level names).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/enter_data.h"
#include "fuzz/driver/fuzz_seeds.h"

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  // Covers an empty table, a small one and a larger one, with 0, 1 and 4 lookers-on. The level
  // name flag is set in just those seeds that also carry names, so flag and list agree.
  for (size_t players : {0, 2, 8}) {
    EnterData data;
    std::strcpy(data.room.RoomName, "房间");
    data.room.LevelNameFlag = players != 0;
    for (size_t i = 0; i < players; ++i) {
      PlayerRecord p{};
      p.Chair = static_cast<int32_t>(i);
      p.UserId = static_cast<int32_t>(100 + i);
      data.players.push_back(p);
    }
    data.lookers.resize(players / 2);
    if (players != 0) data.levelNames = {"第一关", "second"};
    const std::vector<uint8_t> bytes = WriteEnterData(data);
    seeds.emplace_back(bytes.begin(), bytes.end());
  }
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<EnterData> parsed = ParseEnterData({data, size});
  // Refused input ends the run normally; the checks below apply to accepted data only.
  if (!parsed) return 0;
  // The parser must enforce both caps itself, whatever counts the input claims.
  if (parsed->players.size() > EnterData::kMaxPlayers || parsed->lookers.size() > EnterData::kMaxLookers) {
    __builtin_trap();
  }
  // What was taken is written back in a shape that reads the same.
  const std::vector<uint8_t> again = WriteEnterData(*parsed);
  const std::optional<EnterData> reread = ParseEnterData(again);
  // Accepted data has to survive a write and a second parse: a refusal, a different number of
  // players or changed level names traps.
  if (!reread || reread->players.size() != parsed->players.size() ||
      reread->levelNames != parsed->levelNames) {
    __builtin_trap();
  }
  return 0;
}
