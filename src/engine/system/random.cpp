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

uint32_t RandomState() { return g_state; }

}  // namespace varnosk
