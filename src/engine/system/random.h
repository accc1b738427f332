// The one random generator of engine and game: the C runtime's linear
// congruential rand, reproduced exactly so runs repeat from a seed.
#pragma once
#include <cstdint>

namespace varnosk {

// srand semantics: the next RandomNext() follows from this state.
void RandomSeed(uint32_t seed);
// rand semantics: state = state * 214013 + 2531011; result bits 16..30 (0..32767).
int RandomNext();
// The state n calls of RandomNext would leave, in log n steps.
void RandomSkip(uint64_t n);
// The raw state, for tools that dump or restore a run.
uint32_t RandomState();

}  // namespace varnosk
