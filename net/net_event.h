#pragma once
// What the socket thread posts to its owner: a received notification or a
// connection event, as WM_NETEVENT with both records in an owned payload.

#include <cstdint>

#include "net/wire_format.h"
#include "platform/message.h"

constexpr uint32_t WM_NETEVENT = 0x7E9;
// The thread message that proves the socket thread's queue runs.
constexpr uint32_t WM_SOCKET_PING = 0x2B12;

struct NetEvent : platform::MessagePayload {
  NetEvent(const SourceRecord& s, MessageRecord&& m) : source(s), message(std::move(m)) {}
  SourceRecord source;
  MessageRecord message;
};
