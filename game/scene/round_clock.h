#pragma once
// The round's millisecond clock: the high-resolution counter since the last
// restart, falling back to the tick count should the counter run backwards.
// The time source is injected (a test's fake clock); by default it is the
// clock in force.

#include <cstdint>

#include "platform/clock.h"

class RoundClock {
 public:
  explicit RoundClock(platform::Clock* source = nullptr) : source_(source) { Restart(); }
  void Restart();
  uint32_t Now();

 private:
  platform::Clock& Source() const { return source_ != nullptr ? *source_ : platform::CurrentClock(); }

  platform::Clock* source_;
  uint64_t counterBase_ = 0;
  uint64_t frequency_ = 1;
  uint32_t tickBase_ = 0;
  uint32_t last_ = 0;
};
