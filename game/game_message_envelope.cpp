/*
 * Converts envelopes to wire bytes and back. Both directions work on a full-size envelope in
 * memory, while the payload length decides how many bytes count on the wire.
 */
#include "game/game_message_envelope.h"

#include <algorithm>
#include <array>
#include <cstring>

std::vector<uint8_t> BuildGameMessage(const GameMessageEnvelope& header,
                                      std::span<const uint8_t> payload) {
  if (payload.size() > kMaxGamePayload) {
    GameLog("%s", "警告，数据发送超长!");
    payload = payload.first(kMaxGamePayload);
  }
  GameMessageEnvelope envelope = header;
  // The cut above keeps the size within 256, so the cast loses nothing.
  envelope.PayloadLength = static_cast<uint16_t>(payload.size());
  std::fill(std::begin(envelope.Payload), std::end(envelope.Payload), 0);
  std::copy(payload.begin(), payload.end(), envelope.Payload);
  std::fill(std::begin(envelope.Trailer), std::end(envelope.Trailer), 0);

  std::vector<uint8_t> body(sizeof(GameMessageEnvelope));
  WriteRecord(envelope, body);
  // The zero bytes behind the payload serve as the trailer, wherever it ends: 10 payload bytes
  // give 42 + 10 + 2 = 54.
  body.resize(kGameMessageHeaderSize + payload.size() + 2);
  return body;
}

std::optional<GameMessageEnvelope> ReadGameMessageEnvelope(std::span<const uint8_t> arrived) {
  if (arrived.size() < kGameMessageHeaderSize) {
    GameLog("GameMessageEnvelope refused: %zu bytes arrived, the header needs %zu", arrived.size(),
            kGameMessageHeaderSize);
    return std::nullopt;
  }
  // Read from a zeroed block of the envelope's full size, so that nothing
  // past what arrived is ever read.
  std::array<uint8_t, sizeof(GameMessageEnvelope)> block{};
  // The smaller size guards both ends: a short arrival leaves zeros behind it, a long one is cut
  // to the block.
  std::memcpy(block.data(), arrived.data(), std::min(arrived.size(), block.size()));
  GameMessageEnvelope envelope;
  RecordReader reader(block.data());
  Transfer(reader, envelope);

  const size_t length = envelope.PayloadLength;
  // The trailer is not required: 50 arrived bytes allow a payload length of up to 8.
  if (length > kMaxGamePayload || kGameMessageHeaderSize + length > arrived.size()) {
    GameLog("GameMessageEnvelope refused: payload length %zu, %zu bytes arrived", length,
            arrived.size());
    return std::nullopt;
  }
  // For a short payload, the trailer and whatever followed it were read into Payload, so they are
  // cleared here.
  std::fill(envelope.Payload + length, std::end(envelope.Payload), 0);
  std::fill(std::begin(envelope.Trailer), std::end(envelope.Trailer), 0);
  return envelope;
}
