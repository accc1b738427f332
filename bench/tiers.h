// The draw kernels' benchmarks at every vector tier the CPU runs, in one
// run: each case registered per tier (named "<case>/<tier>"), the tier set
// as the case starts, the tiers taking turns round after round, and each
// tier's figures printed against the tier's below it.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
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

// The tiers in the order they take their turns in a round: reversed every
// other round, so that whatever comes of going first or second in a round
// falls on each tier alike.
inline std::vector<plat::VectorTier> InRound(std::vector<plat::VectorTier> tiers, int round) {
  if (round % 2 == 1) std::reverse(tiers.begin(), tiers.end());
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
// comes and goes meets the tiers alike: the reporter keeps each one's best
// time, the figure of its speed (a shared machine slows whole runs now and
// then, by as much as twice), and the rounds' times, which the verdicts
// also set against each other round by round.
constexpr int kRounds = 11;

// Whether a tier was slower than the one below it in more of the rounds
// than chance gives: under even speeds, a round is as likely to go either
// way, so k or more slower rounds of n come by chance with the binomial tail
// P(X >= k), X ~ B(n, 1/2); below 1% it is taken as a real slowdown (of 11
// rounds, 10 or more).
constexpr bool SlowerBeyondChance(const RoundRatios& q) {
  if (q.rounds == 0) return false;
  double tail = 0, ways = 1;  // ways: n choose j
  for (int j = 0; j <= q.rounds; ++j) {
    if (j >= q.below) tail += ways;
    ways = ways * (q.rounds - j) / (j + 1);
  }
  for (int j = 0; j < q.rounds; ++j) tail /= 2;
  return tail < 0.01;
}
static_assert(SlowerBeyondChance({.rounds = 11, .below = 10}) && !SlowerBeyondChance({.rounds = 11, .below = 9}));
static_assert(SlowerBeyondChance({.rounds = 7, .below = 7}) && !SlowerBeyondChance({.rounds = 5, .below = 5}));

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

// For each name, each tier against the one below it: the best time at the
// tier below over the best time at this one, where both ran. A vector tier
// earns its place only where it is at least as fast as the tier below it
// (>= 1.0x). It is flagged slower where it was slower in more rounds than
// chance gives (the order of the tiers in a round alternates, so going
// second weighs on neither): the best times alone, on a shared machine,
// put two tiers that run the same code up to a tenth apart either way. A
// tier below 1.0x that the rounds do not show slower is within the noise
// of the run.
inline void PrintTierRatios(const BestOfReporter& report, const std::vector<std::string>& names) {
  std::printf(
      "Each tier against the tier below it (best time at the tier below / best time at the tier, of %d\n"
      "rounds; goal >= 1.0x):\n",
      kRounds);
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
      const double ratio = under / at;
      const RoundRatios q = RatiosByRound(report, AtTier(name, below), AtTier(name, tier));
      const std::string verdict = SlowerBeyondChance(q)     ? std::string("SLOWER than ") + plat::VectorTierName(below)
                                  : AsShown(ratio, 2) < 1.0 ? "within the noise of this run"
                                                            : "ok";
      std::printf("  %-34s %-6s %10.1f ns  %-6s %10.1f ns  %5.2fx  slower in %2d of %d rounds  %s\n", name.c_str() + 3,
                  plat::VectorTierName(below), under, plat::VectorTierName(tier), at, ratio, q.below, q.rounds,
                  verdict.c_str());
    }
  }
  for (const auto& [cause, pairs] : missing) {
    std::string list;
    for (const std::string& p : pairs) list += (list.empty() ? "" : ", ") + p;
    std::printf("  not measured here (%s): %s\n", cause.c_str(), list.c_str());
  }
}

}  // namespace bench
