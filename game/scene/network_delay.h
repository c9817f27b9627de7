#pragma once
// The measured delay of the own game messages: the time from sending one to
// its relay coming back, over the last five samples.

#include <array>
#include <cstdint>
#include <string>

class NetworkDelay {
 public:
  static constexpr int kMaxSample = 9999;

  // A game message went out at `now`.
  void Stamp(int32_t code, uint32_t now);
  // Its relay came back at `now`: true when it was the stamped message,
  // which then counts as a sample (once per stamp).
  bool Sample(int32_t code, uint32_t now);
  int Average() const { return average_; }
  void Reset();

 private:
  std::array<int, 5> ring_{};
  int index_ = 0;
  int count_ = 0;
  int average_ = 0;
  uint32_t stamp_ = 0;
  int32_t code_ = 0;
};

// The delay text's pen colour (COLORREF) and its words.
struct DelayText {
  uint32_t colour;
  std::string text;
};
DelayText DescribeDelay(int average);
