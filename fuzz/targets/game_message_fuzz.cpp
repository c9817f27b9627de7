// Arbitrary bytes as a relayed game message notification: envelope, route and
// the code's payload record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/driver/fuzz_seeds.h"
#include "game/game_message.h"
#include "game/game_message_envelope.h"

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  // One seed per code, stepping through the numeric range from the first constant to the last.
  for (int32_t code = GM_PLAYER_RETURNED; code <= GM_ROPE_CUT_OVER; ++code) {
    GameMessageEnvelope header{};
    header.Code = code;
    header.SenderChair = code % 4;
    header.RelayFlag = 1;
    std::vector<uint8_t> payload(96);
    // Sets the first byte of each four-byte group to 0 to 4 and leaves the rest zero, so
    // little-endian 32-bit fields hold small values.
    for (size_t i = 0; i < payload.size(); i += 4) payload[i] = static_cast<uint8_t>((code + i) % 5);
    const std::vector<uint8_t> body = BuildGameMessage(header, payload);
    seeds.emplace_back(body.begin(), body.end());
  }
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadGameMessage({data, size});
  // The payload reader is also called directly, so it is reached without a valid envelope. Byte 0
  // picks one of 32 consecutive codes and the payload starts at byte 4.
  if (size >= 4) {
    const int32_t code = GM_PLAYER_RETURNED + data[0] % 32;
    ReadGameMessagePayload(code, {data + 4, size - 4});
  }
  return 0;
}
