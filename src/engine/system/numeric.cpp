#include "engine/system/numeric.h"

#include <algorithm>

namespace varnosk {

namespace {

// The binade of a nonzero finite float's magnitude a: [lo, hi), its floats
// spacing apart (the subnormals, down to 0, count as one).
struct Binade {
  double lo, hi, spacing;
};
Binade BinadeOf(double a) {
  if (a < 0x1p-126) return {0.0, 0x1p-126, 0x1p-149};
  int e = 0;
  std::frexp(a, &e);
  return {std::ldexp(1.0, e - 1), std::ldexp(1.0, e), std::ldexp(1.0, e - 24)};
}
// Whether a lies in b at least one spacing from either edge.
bool Inside(const Binade& b, double a) { return a >= b.lo + b.spacing && a <= b.hi - b.spacing; }

}  // namespace

// Within a binade, away from its edges, an addition rounds on that binade's
// own spacing: from a value that an addition from a value of the binade
// made (even, where step lies half-way between two multiples of the
// spacing), every addition moves it by the same multiple, so a run of them
// is one product, exact in double. Three sums in a row inside one binade
// show that step (the first may stand on a finer spacing); the additions
// near the edges and across 0 go one by one.
float RepeatedSum(float start, float step, int64_t n) {
  float z = start;
  int inRow = 0;  // sums in a row, z the last, inside one binade of one sign
  Binade binade{};
  bool negative = false;
  while (n > 0) {
    const float next = z + step;
    --n;
    // A sum that no longer moves, or is infinite or not a number, stays.
    if (next == z || !std::isfinite(next)) return next;
    const double a = std::fabs(static_cast<double>(next));
    const Binade b = BinadeOf(a);
    const bool same = inRow > 0 && b.lo == binade.lo && std::signbit(next) == negative;
    inRow = !Inside(b, a) || next == 0.0f ? 0 : (same ? inRow + 1 : 1);
    binade = b, negative = std::signbit(next);
    if (inRow >= 3 && n > 0) {
      const double d = static_cast<double>(next) - static_cast<double>(z);
      const double ad = std::fabs(d);
      const bool outward = (d < 0) == negative;
      int64_t k = static_cast<int64_t>(outward ? (b.hi - b.spacing - a) / ad : (a - b.lo - b.spacing) / ad);
      k = std::min(k, n);
      while (k > 0 && !Inside(b, a + (outward ? 1.0 : -1.0) * static_cast<double>(k) * ad)) --k;
      z = static_cast<float>(static_cast<double>(next) + static_cast<double>(k) * d);
      n -= k;
      inRow = 0;
      continue;
    }
    z = next;
  }
  return z;
}

}  // namespace varnosk
