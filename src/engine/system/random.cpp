#include "engine/system/random.h"

namespace varnosk {
namespace {
uint32_t g_state = 1;  // the runtime's state before any srand
}

void RandomSeed(uint32_t seed) { g_state = seed; }

int RandomNext() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

// n steps of x -> a * x + c are one step by a^n and c * (1 + a + ... +
// a^(n-1)), both built by squaring (mod 2^32).
void RandomSkip(uint64_t n) {
  uint32_t mul = 1, add = 0, a = 214013u, c = 2531011u;
  for (; n > 0; n >>= 1) {
    if (n & 1) mul *= a, add = add * a + c;
    c *= a + 1, a *= a;
  }
  g_state = g_state * mul + add;
}

uint32_t RandomState() { return g_state; }

}  // namespace varnosk
