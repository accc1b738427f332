// Prints the vector tiers this CPU runs, lowest first, one a line, by the
// draw kernels' own probe: the tests are registered once per tier.
#include <cstdio>

#include "engine/draw/vector_tier.cpp"

int main() {
  for (int t = 0; t <= static_cast<int>(CpuVectorTier()); ++t)
    std::printf("%s\n", VectorTierName(static_cast<VectorTier>(t)));
  return 0;
}
