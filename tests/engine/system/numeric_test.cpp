// The sum of many single-precision additions, against the additions made
// one by one.
#include "engine/system/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/system/random.h"

namespace {

// Reference sum: adds step to z n times in single precision, each addition rounded on its own, so
// the result carries every rounding RepeatedSum must reproduce; with n of 0 the loop never runs
// and z comes back unchanged.
float OneByOne(float z, float step, int64_t n) {
  for (int64_t i = 0; i < n; ++i) z += step;
  return z;
}
// The float's bit pattern, copied through memcpy; comparing it tells -0 from +0 and asks for the
// very same result, not just an equal value.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

TEST(RepeatedSumTest, EqualsTheAdditionsOneByOne) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    float start, step;
    int64_t n;
  };
  const Case cases[] = {
      {"a step of a power of two", 1.0f, 0.25f, 3000000},
      {"a step that rounds in every binade", 0.1f, 0.1f, 3000000},
      {"a step half-way between two spacings (ties to even)", 1.0f, 1.5f * 0x1p-23f, 3000000},
      {"the same from an odd start", 1.0f + 0x1p-23f, 1.5f * 0x1p-23f, 3000000},
      {"a step that stops moving the sum", 100000.0f, 0.001f, 3000000},
      {"down through 0 and on", 1000.0f, -0.37f, 3000000},
      {"a negative start growing", -3.0f, -0.013f, 3000000},
      {"through the subnormals", 0x1p-120f, -0x1p-140f, 3000000},
      {"from a subnormal", 0x1p-148f, 0x1p-149f, 3000000},
      {"up to infinity", 1e38f, 1e37f, 1000},
      {"an infinite start", kInf, 1.0f, 10},
      {"infinity less infinity", kInf, -kInf, 10},
      {"a step not a number", 1.0f, std::nanf(""), 10},
      {"a step of 0", 2.5f, 0.0f, 1000},
      {"a negative zero", -0.0f, 0.0f, 5},
      {"no additions", 7.0f, 1.0f, 0},
      {"a few", 1.0f, 0.3f, 3},
      {"a large step from a small start", 1e-6f, 12345.678f, 3000000},
  };
  for (const Case& c : cases) {
    const float want = OneByOne(c.start, c.step, c.n), got = varnosk::RepeatedSum(c.start, c.step, c.n);
    // Equal bits pass, and so do any two NaNs whatever their bits, for the cases whose sum is NaN.
    EXPECT_TRUE(Bits(got) == Bits(want) || (std::isnan(got) && std::isnan(want)))
        << c.name << ": " << got << " for " << want;
  }
  // Random starts and steps of any sizes and signs.
  varnosk::RandomSeed(17);
  const auto random = [] {
    // m runs from -10.000 to 9.999 in steps of 0.001, then ldexp scales it by a power of two from
    // 2^-30 to 2^29, so starts and steps span many binades of either sign.
    const float m = static_cast<float>(varnosk::RandomNext() % 20000) / 1000.0f - 10.0f;
    return std::ldexp(m, static_cast<int>(varnosk::RandomNext() % 60) - 30);
  };
  for (int i = 0; i < 300; ++i) {
    const float start = random(), step = random();
    const int64_t n = int64_t{varnosk::RandomNext()} * 6;
    const float want = OneByOne(start, step, n), got = varnosk::RepeatedSum(start, step, n);
    // Bits are compared strictly here: start and step are finite, so no sum can reach NaN.
    EXPECT_EQ(Bits(got), Bits(want)) << start << " + " << n << " x " << step;
  }
}

}  // namespace
