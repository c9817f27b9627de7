/*
 * Checks that the own seat waits 100 ms and another seat 1000 ms times (own - seat) modulo 3, so
 * each seat gets three different delays.
 */
#include "game/seat_send_delay.h"

#include <gtest/gtest.h>

namespace {

TEST(SeatSendDelay, StaggersEveryChairByOneSecond) {
  // Rows: own chair; columns: the seat concerned.
  const int32_t expected[3][3] = {
      {100, 2000, 1000},
      {1000, 100, 2000},
      {2000, 1000, 100},
  };
  for (int32_t own = 0; own < 3; ++own) {
    for (int32_t seat = 0; seat < 3; ++seat) {
      EXPECT_EQ(SeatSendDelay(own, seat), expected[own][seat]) << own << " " << seat;
    }
  }
}

}  // namespace
