// The draw kernels' benchmarks at every vector tier the CPU runs, in one
// run: each case registered per tier (named "<case>/<tier>"), the tier set
// as the case starts, the tiers taking turns round after round, and each
// tier's figures printed against the tier's below it.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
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

// Why a case has no figure at a tier: the CPU, VARNOSK_ISA, an error, or the
// benchmark filter.
inline std::string WhyNotMeasured(const BestOfReporter& report, const std::string& name, plat::VectorTier tier) {
  if (tier > plat::CpuVectorTier())
    return std::string("this CPU's best tier is ") + plat::VectorTierName(plat::CpuVectorTier());
  if (const char* asked = std::getenv("VARNOSK_ISA"); asked != nullptr && *asked != '\0')
    return std::string("VARNOSK_ISA=") + asked + " measures the " + plat::VectorTierName(plat::VectorTierInUse) +
           " tier alone";
  if (report.Errored(AtTier(name, tier))) return "it stopped with an error (above)";
  const std::string filter = benchmark::GetBenchmarkFilter();
  if (!filter.empty() && filter != "." && filter != "all") return "--benchmark_filter=" + filter + " left it out";
  return "it did not run";
}

// For each name, each tier against the one below it: the time at the tier
// below over the time at this one, where both ran. A vector tier earns its
// place only where it is at least as fast as the tier below it (>= 1.0x).
inline void PrintTierRatios(const BestOfReporter& report, const std::vector<std::string>& names) {
  std::printf("Each tier against the tier below it (time at the tier below / time at the tier; goal >= 1.0x):\n");
  std::map<std::string, std::vector<std::string>> missing;  // by cause, the pairs not measured
  for (const std::string& name : names) {
    for (int t = static_cast<int>(plat::VectorTier::kPlain) + 1; t < plat::kVectorTiers; ++t) {
      const auto tier = static_cast<plat::VectorTier>(t), below = static_cast<plat::VectorTier>(t - 1);
      const double at = report.Get(AtTier(name, tier)), under = report.Get(AtTier(name, below));
      const std::string pair = name.substr(3) + " " + plat::VectorTierName(tier) + "/" + plat::VectorTierName(below);
      if (at <= 0 || under <= 0) {
        missing[WhyNotMeasured(report, name, at <= 0 ? tier : below)].push_back(pair);
        continue;
      }
      const std::string verdict = under >= at ? "ok" : std::string("SLOWER than ") + plat::VectorTierName(below);
      std::printf("  %-34s %-6s %10.1f ns  %-6s %10.1f ns  %5.2fx %s\n", name.c_str() + 3, plat::VectorTierName(below),
                  under, plat::VectorTierName(tier), at, under / at, verdict.c_str());
    }
  }
  for (const auto& [cause, pairs] : missing) {
    std::string list;
    for (const std::string& p : pairs) list += (list.empty() ? "" : ", ") + p;
    std::printf("  not measured here (%s): %s\n", cause.c_str(), list.c_str());
  }
}

}  // namespace bench
