// The draw kernels' benchmarks at every vector tier the CPU runs, in one
// run: each case registered per tier (named "<case>/<tier>"), the tier set
// as the case starts, the tiers taking turns round after round, and the
// AVX2 tier's figures printed against the AVX-512 tier's.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/best_of_reporter.h"
#include "platform/vector_tier.h"

namespace bench {

// The tiers from plain up to the CPU's best, or only the one VARNOSK_ISA
// names when it is set. The scalar tier is the tests' reference, not a speed
// goal: it is measured only when VARNOSK_ISA names it.
inline std::vector<plat::VectorTier> TiersToMeasure() {
  if (const char* asked = std::getenv("VARNOSK_ISA"); asked != nullptr && *asked != '\0')
    return {plat::VectorTierInUse};
  std::vector<plat::VectorTier> tiers;
  for (int t = static_cast<int>(plat::VectorTier::kPlain); t <= static_cast<int>(plat::CpuVectorTier()); ++t)
    tiers.push_back(static_cast<plat::VectorTier>(t));
  return tiers;
}

inline std::string AtTier(const std::string& name, plat::VectorTier tier) {
  return name + "/" + plat::VectorTierName(tier);
}

inline benchmark::internal::Benchmark* RegisterAtTier(const std::string& name, plat::VectorTier tier,
                                                      void (*fn)(benchmark::State&)) {
  return benchmark::RegisterBenchmark(AtTier(name, tier).c_str(), [tier, fn](benchmark::State& state) {
    plat::SetVectorTierForMeasuring(tier);
    fn(state);
  });
}

// Rounds in which each tier runs once after the other, so that a load that
// comes and goes meets the tiers alike; the reporter keeps each one's best.
constexpr int kRounds = 5;

// For each name: the AVX2 tier's time over the AVX-512 tier's (goal <=
// 1.5x), where both ran.
inline void PrintTierRatios(const BestOfReporter& report, const std::vector<std::string>& names) {
  bool header = false;
  for (const std::string& name : names) {
    const double avx2 = report.Get(AtTier(name, plat::VectorTier::kAvx2));
    const double avx512 = report.Get(AtTier(name, plat::VectorTier::kAvx512));
    if (avx2 <= 0 || avx512 <= 0) continue;
    if (!header) std::printf("AVX2 tier against the AVX-512 tier (time at avx2 / time at avx512; goal <= 1.5x):\n");
    header = true;
    std::printf("  %-34s avx2 %10.1f ns  avx512 %10.1f ns  %5.2fx %s\n", name.c_str() + 3, avx2, avx512, avx2 / avx512,
                avx2 <= 1.5 * avx512 ? "ok" : "OVER");
  }
}

}  // namespace bench
