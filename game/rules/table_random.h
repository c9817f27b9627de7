#pragma once
// The table model's time-seeded draws. Both reseed the generator from the
// clock in force, so tests that install a fake clock get fixed values.

#include <cstdint>

#include "game/rules/crt_random.h"

// Seconds since 1970 of the clock's local time (the seed time() gives).
int64_t TableSeconds();

// Reseeds with the current second and returns a draw mod n: calls within one
// second repeat.
int RandomBelow(CrtRandom& random, int n);

// Reseeds with the current second + 1000 x n, then two dice 1-6.
void RollTwoDice(CrtRandom& random, int32_t& a, int32_t& b, int n);
