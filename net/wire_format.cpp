/*
 * Converts the protocol's records to and from little-endian bytes at fixed offsets and seals
 * chunks into frames. A frame is a length, the header, the chunk's length and the chunk itself.
 * AppendFrame reserves the space and copies the chunk, then SealFrame fills in what precedes it
 * and the optional CRC. FrameCrcMatches repeats that calculation on a finished frame without
 * changing it.
 */
#include "net/wire_format.h"

#include <cstring>

#include "net/byte_order.h"
#include "net/crc32.h"

const char kGreetingText[] = "Hello! Tovrelline.";

void AppendGreeting(NetBuffer& out, const std::string& text) {
  uint8_t length[4];
  // The terminating zero is counted and sent, as the server's greeting check expects.
  StoreLEInt32(length, static_cast<int32_t>(text.size() + 1));
  out.Append(length, 4);
  out.Append(text.c_str(), text.size() + 1);
}

void MessageHeader::Write(uint8_t* out) const {
  StoreLEInt32(out, reserved);
  StoreLEInt32(out + 4, code);
  std::memcpy(out + 8, tail, sizeof tail);
}

MessageHeader MessageHeader::Read(const uint8_t* in) {
  MessageHeader h;
  h.reserved = LoadLEInt32(in);
  h.code = LoadLEInt32(in + 4);
  std::memcpy(h.tail, in + 8, sizeof h.tail);
  return h;
}

MessageRecord MakeEventRecord(int32_t code) {
  MessageRecord record;
  record.header.code = code;
  return record;
}

void SerializeMessage(const MessageRecord& record, NetBuffer& out) {
  uint8_t head[MessageHeader::kSize + 4];
  record.header.Write(head);
  StoreLEInt32(head + MessageHeader::kSize, record.DataLength());
  out.Append(head, sizeof head);
  out.Append(record.data.data(), record.data.size());
}

void SourceRecord::Write(uint8_t* out) const {
  const int32_t fields[6] = {socket, messageId, wantsResponse, serial, unused1, unused2};
  for (int i = 0; i < 6; ++i) StoreLEInt32(out + 4 * i, fields[i]);
}

SourceRecord SourceRecord::Read(const uint8_t* in) {
  SourceRecord r;
  r.socket = LoadLEInt32(in);
  r.messageId = LoadLEInt32(in + 4);
  r.wantsResponse = LoadLEInt32(in + 8);
  r.serial = LoadLEInt32(in + 12);
  r.unused1 = LoadLEInt32(in + 16);
  r.unused2 = LoadLEInt32(in + 20);
  return r;
}

void StageHeader::Write(uint8_t* out) const {
  StoreLEInt32(out, flags);
  StoreLEInt32(out + 4, inputLength);
  // Offsets 8 and 12 are written as zeros and skipped by Read, which keeps payloadLength at 16.
  StoreLEInt32(out + 8, 0);
  StoreLEInt32(out + 12, 0);
  StoreLEInt32(out + 16, payloadLength);
}

StageHeader StageHeader::Read(const uint8_t* in) {
  StageHeader h;
  h.flags = LoadLEInt32(in);
  h.inputLength = LoadLEInt32(in + 4);
  h.payloadLength = LoadLEInt32(in + 16);
  return h;
}

void FrameHeader::Write(uint8_t* out) const {
  // No field below covers offsets 16, 20 and 36, so clearing first keeps leftover bytes out of the
  // frame and its CRC.
  std::memset(out, 0, kSize);
  StoreLEInt32(out, type);
  StoreLEInt32(out + 4, sequence);
  StoreLEInt32(out + 8, checksumFlag);
  StoreLE32(out + 12, crc);
  StoreLEInt32(out + 24, messageId);
  StoreLEInt32(out + 28, chunkNumber);
  StoreLEInt32(out + 32, lastChunk);
  StoreLEInt32(out + 40, wantsResponse);
}

FrameHeader FrameHeader::Read(const uint8_t* in) {
  FrameHeader h;
  h.type = LoadLEInt32(in);
  h.sequence = LoadLEInt32(in + 4);
  h.checksumFlag = LoadLEInt32(in + 8);
  h.crc = LoadLE32(in + 12);
  h.messageId = LoadLEInt32(in + 24);
  h.chunkNumber = LoadLEInt32(in + 28);
  h.lastChunk = LoadLEInt32(in + 32);
  h.wantsResponse = LoadLEInt32(in + 40);
  return h;
}

void AppendFrame(const FrameHeader& header, const uint8_t* chunk, size_t n, bool checksum,
                 NetBuffer& out) {
  uint8_t* frame = out.AppendSpace(kFrameOverhead + n);
  // An empty chunk may come with a null pointer, which memcpy must not be given even for zero
  // bytes.
  if (n != 0) std::memcpy(frame + kFrameOverhead, chunk, n);
  SealFrame(frame, header, n, checksum);
}

void SealFrame(uint8_t* frame, const FrameHeader& header, size_t n, bool checksum) {
  // The length leaves out its own four bytes: a chunk of 100 bytes gives the header size plus 104.
  StoreLEInt32(frame, static_cast<int32_t>(FrameHeader::kSize + 4 + n));
  FrameHeader h = header;
  // The CRC is taken with its flag and value fields at zero, so both are cleared whatever the
  // caller's header holds, and filled in only afterwards.
  h.checksumFlag = 0;
  h.crc = 0;
  h.Write(frame + 4);
  StoreLEInt32(frame + 4 + FrameHeader::kSize, static_cast<int32_t>(n));
  if (checksum) {
    uint32_t crc = ComputeCrc32(frame, kFrameOverhead + n);
    StoreLEInt32(frame + kFrameCrcFlagOffset, 1);
    StoreLE32(frame + kFrameCrcOffset, crc);
  }
}

bool FrameCrcMatches(const uint8_t* frame, size_t length) {
  static const uint8_t kZero[8] = {};
  // The CRC runs over three pieces, with eight zero bytes in place of the adjacent flag and CRC
  // fields, as they stood when the frame was sealed. The length must reach past the CRC field,
  // since the unsigned subtraction for the last piece would otherwise wrap.
  uint32_t crc = UpdateCrc32(0, frame, kFrameCrcFlagOffset);
  crc = UpdateCrc32(crc, kZero, sizeof kZero);
  crc = UpdateCrc32(crc, frame + kFrameCrcOffset + 4, length - kFrameCrcOffset - 4);
  return crc == LoadLE32(frame + kFrameCrcOffset);
}
