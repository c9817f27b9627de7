/*
 * Restart takes the counter base and the tick base together, so Now can change from one source to
 * the other within a round.
 */
#include "game/scene/round_clock.h"

void RoundClock::Restart() {
  platform::Clock& source = Source();
  counterBase_ = source.HighResCounter();
  frequency_ = source.HighResFrequency();
  if (frequency_ == 0) frequency_ = 1;
  tickBase_ = source.TickCount();
  last_ = 0;
}

uint32_t RoundClock::Now() {
  platform::Clock& source = Source();
  const uint64_t counter = source.HighResCounter();
  uint32_t ms = counter >= counterBase_ ? static_cast<uint32_t>((counter - counterBase_) * 1000 / frequency_) : 0;
  // A counter behind its base gives 0, which falls below last_ once time has passed and so brings
  // in the tick count.
  if (ms < last_) ms = source.TickCount() - tickBase_;
  last_ = ms;
  return ms;
}
