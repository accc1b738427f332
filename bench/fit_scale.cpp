// Speed of the CPU fit scale (the 640x480 5-6-5 frame to the fit rectangle,
// 32-bit pixels) at three fit sizes, on the AVX2 and the plain path, each
// against a memcpy of its output's bytes measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/best_of_reporter.h"
#include "platform/display_rules.h"
#include "platform/fit_scale.h"

namespace {

struct Size {
  int displayW, displayH;  // the display whose fit this is
  int fitW, fitH;
};
constexpr Size kSizes[] = {{1024, 768, 1024, 768}, {1920, 1080, 1440, 1080}, {3840, 2160, 2880, 2160}};

std::string Label(const Size& s) { return std::to_string(s.fitW) + "x" + std::to_string(s.fitH); }

std::vector<uint16_t> Frame() {
  std::vector<uint16_t> f(640 * 480);
  uint32_t seed = 1;
  for (uint16_t& p : f) {
    seed = seed * 1664525u + 1013904223u;
    p = static_cast<uint16_t>(seed >> 16);
  }
  return f;
}

void Scale(benchmark::State& state, Size size, plat::ScalePath path) {
  const plat::FitPlacement fit = plat::FitFrame(size.displayW, size.displayH, 640, 480);
  plat::FitScaler scaler;
  if (fit.width != size.fitW || fit.height != size.fitH || !scaler.Prepare(640, 480, plat::kMasks565, fit)) {
    state.SkipWithError("unexpected fit");
    return;
  }
  const std::vector<uint16_t> frame = Frame();
  std::vector<uint32_t> out(static_cast<size_t>(fit.width) * fit.height);
  for (auto _ : state) {
    scaler.Scale(frame.data(), 640 * 2, out.data(), fit.width * 4, path);
    benchmark::ClobberMemory();
  }
}

void Copy(benchmark::State& state, Size size) {
  const size_t bytes = static_cast<size_t>(size.fitW) * size.fitH * 4;
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  auto settle = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->MinTime(0.2)->ReportAggregatesOnly(false);
  };
  for (const Size& s : kSizes) {
    settle(benchmark::RegisterBenchmark(("Memcpy/" + Label(s)).c_str(), Copy, s));
    settle(benchmark::RegisterBenchmark(("ScalePlain/" + Label(s)).c_str(), Scale, s, plat::ScalePath::kPlain));
    if (plat::Avx2ScaleAvailable())
      settle(benchmark::RegisterBenchmark(("ScaleAvx2/" + Label(s)).c_str(), Scale, s, plat::ScalePath::kAvx2));
  }
  benchmark::Initialize(&argc, argv);
  bench::BestOfReporter report;
  benchmark::RunSpecifiedBenchmarks(&report);
  // The goal is for the path the game takes on this CPU; the plain path is
  // the fall-back of processors without AVX2, shown for comparison.
  const char* taken = plat::BestScalePath() == plat::ScalePath::kAvx2 ? "ScaleAvx2" : "ScalePlain";
  std::printf("\nFit scale of the 640x480 5-6-5 frame against a memcpy of the scale's 32-bit output\n"
              "(goal <= 3x for the path this CPU takes):\n");
  for (const Size& s : kSizes) {
    const double copy = report.Get("Memcpy/" + Label(s));
    if (copy <= 0) continue;
    for (const char* path : {"ScaleAvx2", "ScalePlain"}) {
      const double t = report.Get(std::string(path) + "/" + Label(s));
      if (t <= 0) continue;
      const bool isTaken = std::string(path) == taken;
      std::printf("  %-6s %-10s %7.2f ms / memcpy of %5.1f MB %6.2f ms = %5.2fx %s\n", path + 5, Label(s).c_str(),
                  t / 1e6, s.fitW * s.fitH * 4 / 1e6, copy / 1e6, t / copy,
                  !isTaken ? "(not taken here)" : t <= 3 * copy ? "ok" : "OVER");
    }
  }
  benchmark::Shutdown();
  return 0;
}
