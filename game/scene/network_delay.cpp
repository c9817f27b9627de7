/*
 * Measures the round trip of one message at a time: Stamp notes its code and time, Sample takes
 * the matching echo once into a ring of five, and DescribeDelay words the average.
 */
#include "game/scene/network_delay.h"

#include <cstdio>

void NetworkDelay::Stamp(int32_t code, uint32_t now) {
  code_ = code;
  stamp_ = now != 0 ? now : 1;
}

bool NetworkDelay::Sample(int32_t code, uint32_t now) {
  if (stamp_ == 0 || code != code_) return false;
  // A stamp from before a clock restart lies in the future: the worst sample.
  const uint32_t elapsed = now - stamp_;
  ring_[index_] = elapsed < kMaxSample ? static_cast<int>(elapsed) : kMaxSample;
  index_ = (index_ + 1) % 5;
  // Until five samples are in, the average divides by those present.
  if (count_ < 5) ++count_;
  int sum = 0;
  for (int i = 0; i < count_; ++i) sum += ring_[i];
  average_ = sum / count_;
  stamp_ = 0;
  return true;
}

void NetworkDelay::Reset() { *this = NetworkDelay{}; }

DelayText DescribeDelay(int average) {
  char text[48];
  // Up to 199 is good, 200 to 349 middling, from 350 poor.
  if (average <= 199) {
    std::snprintf(text, sizeof text, "网络延迟:%d(好)", average);
    return {0x00FF00, text};
  }
  if (average > 349) {
    std::snprintf(text, sizeof text, "网络延迟:%d(差)", average);
    return {0x0000FF, text};
  }
  std::snprintf(text, sizeof text, "网络延迟:%d(一般)", average);
  return {0x00FFFF, text};
}
