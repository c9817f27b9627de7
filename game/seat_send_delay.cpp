/*
 * Staggers sends around three chairs: own chair 1 waits 1000 ms for seat 0 and 2000 ms for seat 2.
 */
#include "game/seat_send_delay.h"

int32_t SeatSendDelay(int32_t ownChair, int32_t seat) {
  if (seat == ownChair) return 100;
  const int32_t delay = (ownChair - seat) * 1000;
  return seat < ownChair ? delay : delay + 3000;
}
