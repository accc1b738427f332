#include <gtest/gtest.h>

#include "engine/system/numeric.h"
#include "engine/system/random.h"

namespace {

TEST(Random, SeedOneGivesTheRuntimeSequence) {
  varnosk::RandomSeed(1);
  const int want[] = {41, 18467, 6334, 26500};
  for (int w : want) EXPECT_EQ(varnosk::RandomNext(), w);
}

TEST(Numeric, SaturateToIntTruncatesTowardZero) {
  struct Case { double in; int32_t want; };
  const Case cases[] = {{1.9, 1}, {-1.9, -1}, {1e20, INT32_MAX}, {-1e20, INT32_MIN}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(varnosk::SaturateToInt(c.in), c.want) << c.in;
  EXPECT_EQ(varnosk::SaturateToInt(3.99f), 3);
}

}  // namespace
