/*
 * Checks the engine's random generator and one numeric conversion: a seed of 1 must yield a fixed
 * opening sequence, a skip of n must leave the state that n single calls leave, and SaturateToInt
 * must truncate toward zero, clamp to the int32 range and give 0 for NaN.
 */
#include <gtest/gtest.h>

#include "engine/system/numeric.h"
#include "engine/system/random.h"

namespace {

TEST(Random, SeedOneGivesTheRuntimeSequence) {
  varnosk::RandomSeed(1);
  const int want[] = {41, 18467, 6334, 26500};
  for (int w : want) EXPECT_EQ(varnosk::RandomNext(), w);
}

TEST(Random, SkipLeavesTheStateOfAsManyCalls) {
  for (const uint64_t n : {uint64_t{0}, uint64_t{1}, uint64_t{2}, uint64_t{3}, uint64_t{1000}, uint64_t{65537},
                           uint64_t{1} << 32, (uint64_t{1} << 32) + 5, uint64_t{5000003}}) {
    varnosk::RandomSeed(12345);
    // Calls one by one past 2^32 come round again: the state's period.
    for (uint64_t i = 0; i < n % (uint64_t{1} << 32); ++i) varnosk::RandomNext();
    // want is the state after n mod 2^32 calls, so a skip of 2^32 + 5 must match five calls.
    const uint32_t want = varnosk::RandomState();
    varnosk::RandomSeed(12345);
    varnosk::RandomSkip(n);
    EXPECT_EQ(varnosk::RandomState(), want) << n;
  }
}

TEST(Numeric, SaturateToIntTruncatesTowardZero) {
  struct Case {
    double in;
    int32_t want;
  };
  const Case cases[] = {{1.9, 1}, {-1.9, -1}, {1e20, INT32_MAX}, {-1e20, INT32_MIN}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(varnosk::SaturateToInt(c.in), c.want) << c.in;
  EXPECT_EQ(varnosk::SaturateToInt(3.99f), 3);
}

}  // namespace
