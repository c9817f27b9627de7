#pragma once
// How long a client waits before it sends a message that concerns a seat.
// Every client of the table sends such a message; the stagger lets the seat's
// own client go first and the others follow in a fixed order, one second
// apart.

#include <cstdint>

// Milliseconds: 100 for the own seat; (own - seat) x 1000 for a seat before
// the own chair; (own - seat) x 1000 + 3000 for a seat after it.
int32_t SeatSendDelay(int32_t ownChair, int32_t seat);
