/*
 * Seeds the generator from local wall time and draws chairs and dice from it. TableSeconds
 * supplies the seed, counting whole days through DaysFromCivil.
 */
#include "game/rules/table_random.h"

#include "platform/clock.h"

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years run from March here, so a leap day falls at the year's end; January and February belong
  // to the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the first two terms make 719468, so the result is 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

int64_t TableSeconds() {
  const platform::LocalTime t = platform::GetLocalTime();
  const unsigned month = t.month >= 1 && t.month <= 12 ? static_cast<unsigned>(t.month) : 1u;
  const unsigned day = t.day >= 1 && t.day <= 31 ? static_cast<unsigned>(t.day) : 1u;
  return DaysFromCivil(t.year, month, day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

int RandomBelow(CrtRandom& random, int n) {
  random.Seed(static_cast<uint32_t>(TableSeconds()));
  // A zero or negative n gives 0, with the generator reseeded all the same.
  return n > 0 ? random.Below(n) : 0;
}

void RollTwoDice(CrtRandom& random, int32_t& a, int32_t& b, int n) {
  random.Seed(static_cast<uint32_t>(TableSeconds() + 1000 * n));
  a = random.Below(6) + 1;
  b = random.Below(6) + 1;
}
