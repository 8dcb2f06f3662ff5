/*
 * Pins the random sequence and its range: seeding with 1 or setting the state to 1 gives 41 first,
 * and values stay within 0 to 32767.
 */
#include <gtest/gtest.h>

#include "core/random.h"

TEST(Random, FirstValuesAfterSeedingWithOne) {
  SeedRandom(1);
  const int expected[10] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int e : expected) EXPECT_EQ(Random(), e);
}

TEST(Random, StartsAsIfSeededWithOneAndStaysInRange) {
  SetRandomState(1);
  EXPECT_EQ(Random(), 41);
  SeedRandom(12345);
  for (int i = 0; i < 100000; ++i) {
    const int v = Random();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
  }
}
