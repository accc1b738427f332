// A console reporter that keeps each benchmark's time per iteration (ns),
// the least of its repetitions (the machine may be shared), so that a
// benchmark's main can print ratios measured in the same run.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench {

class BestOfReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) errored_.insert(r.run_name.function_name);
      if (r.run_type != Run::RT_Iteration || r.iterations == 0 || r.error_occurred) continue;
      const double t = r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
      auto [it, fresh] = ns_.try_emplace(r.run_name.function_name, t);
      if (!fresh) it->second = std::min(it->second, t);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // 0 when the benchmark did not run.
  double Get(const std::string& name) const {
    const auto it = ns_.find(name);
    return it == ns_.end() ? 0 : it->second;
  }
  // Whether a run of the benchmark stopped with an error.
  bool Errored(const std::string& name) const { return errored_.count(name) != 0; }

 private:
  std::map<std::string, double> ns_;
  std::set<std::string> errored_;
};

}  // namespace bench
