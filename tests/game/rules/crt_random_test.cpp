/*
 * Holds the generator to the C runtime's known numbers for seed 1, and its results to the allowed
 * range for the largest seed.
 */
#include "game/rules/crt_random.h"

#include <gtest/gtest.h>

namespace {

TEST(CrtRandom, ReproducesTheRuntimeSequence) {
  CrtRandom random;  // unseeded: the runtime's seed 1
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724};
  for (int value : expected) EXPECT_EQ(random.Next(), value);
  random.Seed(1);
  EXPECT_EQ(random.Next(), 41);
  random.Seed(0xFFFFFFFFu);
  for (int i = 0; i < 1000; ++i) {
    const int v = random.Next();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, CrtRandom::kRandMax);
  }
}

}  // namespace
