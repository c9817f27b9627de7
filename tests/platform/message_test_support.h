#pragma once
// Small fixtures for the message tests: a target that records what it got, and
// a payload that counts its live instances.

#include <atomic>
#include <functional>
#include <vector>

#include "platform/message_target.h"

namespace platform_test {

struct Received {
  uint32_t code;
  uintptr_t wparam;
  intptr_t lparam;
  bool operator==(const Received&) const = default;
};

class RecordingTarget : public platform::MessageTarget {
 public:
  using MessageTarget::MessageTarget;
  intptr_t HandleMessage(platform::Message& message) override {
    received.push_back({message.code, message.wparam, message.lparam});
    return onMessage ? onMessage(message) : 0;
  }
  std::vector<Received> received;
  std::function<intptr_t(platform::Message&)> onMessage;
};

class TrackingPayload : public platform::MessagePayload {
 public:
  TrackingPayload() { ++live; }
  ~TrackingPayload() override { --live; }
  static inline std::atomic<int> live{0};
};

}  // namespace platform_test
