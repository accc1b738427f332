// Float to integer conversion as the game needs it: truncation toward zero,
// saturating at the int range (an out-of-range cast is undefined in C++),
// NaN as 0; the sum a float reaches by many single-precision additions; and
// TwoPi, the full turn the wave row effects measure angles by.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

inline constexpr double TwoPi = std::numbers::pi * 2.0;

namespace varnosk {

template <typename F>
constexpr int32_t SaturateToInt(F value) {
  if (value != value) return 0;
  if (value >= static_cast<F>(2147483647.0)) return std::numeric_limits<int32_t>::max();
  if (value <= static_cast<F>(-2147483648.0)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// What n additions of step to start, each rounded to single precision, make
// of it (n <= 0: start), at a cost that grows with the binades the sum
// passes through, not with n.
float RepeatedSum(float start, float step, int64_t n);

}  // namespace varnosk
