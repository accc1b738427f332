// A console reporter that keeps each benchmark's time per iteration (ns):
// the least of its repetitions (the machine may be shared), and every
// repetition's in the order they ran, so that a benchmark's main can print
// ratios measured in the same run, round by round.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench {

// A figure as printf prints it with that many decimals: a goal is judged on
// the figure shown beside it, so that 0.996 shown as 1.00 is never called
// below a goal of 1.0, nor 59.96 shown as 60.0 called under 60.
inline double AsShown(double value, int decimals) {
  char shown[64];
  std::snprintf(shown, sizeof shown, "%.*f", decimals, value);
  return std::strtod(shown, nullptr);
}

class BestOfReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) errored_.insert(r.run_name.function_name);
      if (r.run_type != Run::RT_Iteration || r.iterations == 0 || r.error_occurred) continue;
      const double t = r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
      auto [it, fresh] = ns_.try_emplace(r.run_name.function_name, t);
      if (!fresh) it->second = std::min(it->second, t);
      rounds_[r.run_name.function_name].push_back(t);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // 0 when the benchmark did not run.
  double Get(const std::string& name) const {
    const auto it = ns_.find(name);
    return it == ns_.end() ? 0 : it->second;
  }
  // Every run's time, in the order they ran: where a main registers its
  // cases round by round, the k-th of each is of round k.
  std::vector<double> Rounds(const std::string& name) const {
    const auto it = rounds_.find(name);
    return it == rounds_.end() ? std::vector<double>{} : it->second;
  }
  // Whether a run of the benchmark stopped with an error.
  bool Errored(const std::string& name) const { return errored_.count(name) != 0; }
  // The program's exit status: 1 where a benchmark stopped with an error, each
  // named on stderr, as its figures and every goal judged on them are missing.
  int ExitStatus() const {
    for (const std::string& name : errored_)
      std::fprintf(stderr, "%s stopped with an error (above): its figures and goals were not measured\n", name.c_str());
    return errored_.empty() ? 0 : 1;
  }

 private:
  std::map<std::string, double> ns_;
  std::map<std::string, std::vector<double>> rounds_;
  std::set<std::string> errored_;
};

// The main of a benchmark program that prints only what the benchmarks
// report: it fails where one stopped with an error.
inline int RunReportingErrors(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BestOfReporter report;
  benchmark::RunSpecifiedBenchmarks(&report);
  benchmark::Shutdown();
  return report.ExitStatus();
}

// Two benchmarks measured round by round, a moment apart in each round: the
// time of `over` over the time of `under`, round by round, which a load
// that drifts slowly changes alike on both sides.
struct RoundRatios {
  int rounds = 0;  // the rounds both ran in (0: no ratio)
  int below = 0;   // those whose ratio is under 1
  double least = 0, most = 0;
};
inline RoundRatios RatiosByRound(const BestOfReporter& report, const std::string& over, const std::string& under) {
  const std::vector<double> a = report.Rounds(over), b = report.Rounds(under);
  std::vector<double> r;
  for (size_t k = 0; k < std::min(a.size(), b.size()); ++k)
    if (a[k] > 0 && b[k] > 0) r.push_back(a[k] / b[k]);
  RoundRatios out;
  if (r.empty()) return out;
  std::sort(r.begin(), r.end());
  out.rounds = static_cast<int>(r.size());
  out.below = static_cast<int>(std::lower_bound(r.begin(), r.end(), 1.0) - r.begin());
  out.least = r.front();
  out.most = r.back();
  return out;
}

}  // namespace bench
