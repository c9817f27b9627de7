#pragma once
// Turns a completed reassembly buffer ([SourceRecord][chunk stream]) back into
// the records the library hands on.

#include <cstddef>
#include <cstdint>

#include "net/message_codec.h"
#include "net/wire_format.h"

enum class DecodeStatus {
  kOk,
  kMalformed,  // dropped without a connection event
  kOversized,  // a stage would inflate past the cap: a connection error
};

DecodeStatus DecodeIncomingMessage(const uint8_t* buffer, size_t length, SourceRecord& source,
                                   MessageRecord& message, const CodecSettings& codec,
                                   int32_t maxChunk);

// Serialises, composes and splits one message into its chunk stream; false
// when a stage fails.
bool ComposeMessage(const MessageRecord& message, const CodecSettings& codec, int32_t maxChunk,
                    NetBuffer& chunks);
