// The whole game as one run: the menus left with their keys (Enter, F5, F1),
// every stage left by its boss's time-out, Y at every continue prompt and the
// ending left by its own time-out. The chain test, the frame bench and the
// soak start from it.
#pragma once
#include <cstdint>

#include "sim_options.h"

namespace sim {

// A seed under which the ship, flying nowhere and firing nothing, loses all its
// lives once in the chain, so that the continue prompt is answered on the way.
inline constexpr uint32_t ChainSeed = 2;
// The frame at which the chain's keys have started the first stage's wipe.
inline constexpr int ChainStartFrame = 8;

// At 125 ms frames the ending has returned to the title in this frame.
inline constexpr int ChainFramesAt125Ms = 40412;

// The chain's seed, keys and prompt answers for a run of the given length.
Options ChainOptions(double dtMs, int frames);

}  // namespace sim
