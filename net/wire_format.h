#pragma once
// The bytes the client and the game server exchange, and the in-memory records
// in which the library hands messages to the rest of the program.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/net_buffer.h"

// Message codes the library reserves for its own connection events.
constexpr int32_t NET_EVENT_CLOSED = 1;
constexpr int32_t NET_EVENT_ERROR = 2;

// The largest chunk the format allows, and the game connection's chunk size.
constexpr int32_t kMaxChunkSize = 4000;
// A reassembled message or an inflated stage above this is hostile: the
// largest real record is a few kilobytes.
constexpr size_t kMaxMessageSize = 1u << 20;

// The first bytes the client sends on a connection: [int32 G][text NUL].
extern const char kGreetingText[];
void AppendGreeting(NetBuffer& out, const std::string& text = kGreetingText);

struct MessageHeader {
  static constexpr size_t kSize = 24;
  int32_t reserved = 0;   // 0 on send, not read on receipt
  int32_t code = 0;
  uint8_t tail[16] = {};  // zero on send, not read on receipt

  void Write(uint8_t* out) const;
  static MessageHeader Read(const uint8_t* in);
};

// A message in memory: the header as on the wire and the owned data. A value
// type: copying it copies the data, and the data frees itself.
struct MessageRecord {
  MessageHeader header;
  std::vector<uint8_t> data;

  int32_t DataLength() const { return static_cast<int32_t>(data.size()); }
};

// A connection event (closed or error): code only, no data.
MessageRecord MakeEventRecord(int32_t code);

// [MessageHeader][int32 D][D bytes], the input of the first codec stage.
void SerializeMessage(const MessageRecord& record, NetBuffer& out);

// Where a received message came from. Six int32 fields, also written at the
// front of every reassembly buffer.
struct SourceRecord {
  static constexpr size_t kSize = 24;
  int32_t socket = -1;
  int32_t messageId = 0;
  int32_t wantsResponse = 0;
  int32_t serial = 0;
  int32_t unused1 = 0;  // nothing sets or reads these two; kept zero
  int32_t unused2 = 0;

  void Write(uint8_t* out) const;
  static SourceRecord Read(const uint8_t* in);
};

// What each codec stage puts in front of its payload: flags, the input length
// N, two zero words, then the payload length P.
struct StageHeader {
  static constexpr size_t kSize = 20;  // with the payload length word
  int32_t flags = 0;
  int32_t inputLength = 0;
  int32_t payloadLength = 0;

  void Write(uint8_t* out) const;
  static StageHeader Read(const uint8_t* in);
};

constexpr int32_t kFrameTypeMessage = 1;
constexpr int32_t kFrameTypeResponse = 2;

// The 52-byte header of every frame (frame bytes 4 to 55).
struct FrameHeader {
  static constexpr size_t kSize = 52;
  int32_t type = 0;
  int32_t sequence = 0;
  int32_t checksumFlag = 0;
  uint32_t crc = 0;
  int32_t messageId = 0;
  int32_t chunkNumber = 0;
  int32_t lastChunk = 0;
  int32_t wantsResponse = 0;

  void Write(uint8_t* out) const;
  static FrameHeader Read(const uint8_t* in);
};

// Frame layout: [int32 L = 56 + n][FrameHeader][int32 n][n chunk bytes].
constexpr size_t kFrameOverhead = 4 + FrameHeader::kSize + 4;
constexpr size_t kFrameCrcFlagOffset = 12;  // checksum flag, then CRC
constexpr size_t kFrameCrcOffset = 16;

// Appends one frame to `out`. With `checksum` the CRC-32 of the whole frame,
// taken with flag and CRC zero, is stored and the flag set.
void AppendFrame(const FrameHeader& header, const uint8_t* chunk, size_t n, bool checksum,
                 NetBuffer& out);
// Completes a frame whose n chunk bytes are already at frame + kFrameOverhead:
// the length word, the header, the chunk length and the checksum as above.
void SealFrame(uint8_t* frame, const FrameHeader& header, size_t n, bool checksum);

// Checks the CRC of a whole frame (L + 4 bytes) whose checksum flag is 1.
bool FrameCrcMatches(const uint8_t* frame, size_t length);
