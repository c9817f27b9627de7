#pragma once
// Turns a received body, or a completed reassembly buffer ([SourceRecord][chunk
// stream]), back into the records the library hands on.

#include <cstddef>
#include <cstdint>

#include "net/message_codec.h"
#include "net/wire_format.h"

enum class DecodeStatus {
  kOk,
  kMalformed,  // dropped without a connection event
  kOversized,  // a stage would inflate past the cap: a connection error
};

// Decodes a composed body (the chunks' bytes joined), deciphering it in place:
// `body` is used up. `message` is set only on success.
DecodeStatus DecodeBody(NetBuffer& body, MessageRecord& message, const CodecSettings& codec);

DecodeStatus DecodeIncomingMessage(const uint8_t* buffer, size_t length, SourceRecord& source,
                                   MessageRecord& message, const CodecSettings& codec,
                                   int32_t maxChunk);

// Serialises, composes and splits one message into its chunk stream; false
// when a stage fails.
bool ComposeMessage(const MessageRecord& message, const CodecSettings& codec, int32_t maxChunk,
                    NetBuffer& chunks);
