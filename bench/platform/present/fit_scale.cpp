// Speed of the CPU fit scale (the 640x480 5-6-5 frame to the fit rectangle,
// 32-bit pixels) at three fit sizes, on the AVX2 and the plain path, as a
// present meets it: the frame just drawn is in cache; the window surface may
// be (the same one each frame) or not (sent to the X server and pushed out
// by the game's own work since, as at the larger sizes). Both are measured:
// into one output, and into the next of a ring of outputs larger together
// than the last-level cache. The goal is for the latter, the dearer: a share
// of the 1/60 s frame, and a ratio to a memcpy of the output's bytes from
// memory to memory (rings of sources and destinations likewise), the speed
// of the memory the scale writes to.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/best_of_reporter.h"
#include "platform/present/display_rules.h"
#include "platform/present/fit_scale.h"

namespace {

struct Size {
  int displayW, displayH;  // the display whose fit this is
  int fitW, fitH;
};
constexpr Size kSizes[] = {{1024, 768, 1024, 768}, {1920, 1080, 1440, 1080}, {3840, 2160, 2880, 2160}};
constexpr double kFrameBudgetNs = 1e9 / 60;
// The share of the frame the present's scale may take: the game's drawing
// and the X server's copy of the picture need the rest.
constexpr double kBudgetShare = 0.5;
// Against the memory's own speed: the scale reads its source rows from the
// cache and writes each output byte once, as the memcpy does.
constexpr double kMemcpyRatio = 3;

std::string Label(const Size& s) { return std::to_string(s.fitW) + "x" + std::to_string(s.fitH); }

size_t LastLevelCacheBytes() {
  long bytes = -1;
#ifdef _SC_LEVEL3_CACHE_SIZE
  bytes = ::sysconf(_SC_LEVEL3_CACHE_SIZE);
  if (bytes <= 0) bytes = ::sysconf(_SC_LEVEL2_CACHE_SIZE);
#endif
  return bytes > 0 ? static_cast<size_t>(bytes) : size_t{64} << 20;  // unknown: more than most have
}

// Buffers of `bytes` enough that going round them leaves none in the cache
// when its turn comes again: together twice the last-level cache, at least two.
size_t RingLength(size_t bytes) { return std::max<size_t>(2, 2 * LastLevelCacheBytes() / bytes + 1); }

std::vector<uint16_t> Frame() {
  std::vector<uint16_t> f(640 * 480);
  uint32_t seed = 1;
  for (uint16_t& p : f) {
    seed = seed * 1664525u + 1013904223u;
    p = static_cast<uint16_t>(seed >> 16);
  }
  return f;
}

// Rings of buffers, each written once first so that no page is new in the run.
std::vector<std::vector<uint8_t>> Ring(size_t bytes, uint8_t fill) {
  return std::vector<std::vector<uint8_t>>(RingLength(bytes), std::vector<uint8_t>(bytes, fill));
}

void Scale(benchmark::State& state, Size size, plat::ScalePath path, bool outputInCache) {
  const plat::FitPlacement fit = plat::FitFrame(size.displayW, size.displayH, 640, 480);
  plat::FitScaler scaler;
  if (fit.width != size.fitW || fit.height != size.fitH || !scaler.Prepare(640, 480, plat::kMasks565, fit)) {
    state.SkipWithError("unexpected fit");
    return;
  }
  const std::vector<uint16_t> frame = Frame();
  auto outs = Ring(static_cast<size_t>(fit.width) * fit.height * 4, 0);
  if (outputInCache) outs.resize(1);
  size_t next = 0;
  for (auto _ : state) {
    scaler.Scale(frame.data(), 640 * 2, reinterpret_cast<uint32_t*>(outs[next].data()), fit.width * 4, path);
    next = next + 1 == outs.size() ? 0 : next + 1;
    benchmark::ClobberMemory();
  }
}

void Copy(benchmark::State& state, Size size) {
  const size_t bytes = static_cast<size_t>(size.fitW) * size.fitH * 4;
  auto from = Ring(bytes, 1), to = Ring(bytes, 0);
  size_t next = 0;
  for (auto _ : state) {
    std::memcpy(to[next].data(), from[next].data(), bytes);
    next = next + 1 == to.size() ? 0 : next + 1;
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  auto settle = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->MinTime(0.2)->ReportAggregatesOnly(false);
  };
  for (const Size& s : kSizes) {
    settle(benchmark::RegisterBenchmark(("MemcpyFromMemory/" + Label(s)).c_str(), Copy, s));
    for (const bool inCache : {true, false}) {
      const std::string where = inCache ? "InCache/" : "FromMemory/";
      settle(benchmark::RegisterBenchmark(("ScalePlain" + where + Label(s)).c_str(), Scale, s,
                                          plat::ScalePath::kPlain, inCache));
      if (plat::Avx2ScaleAvailable())
        settle(benchmark::RegisterBenchmark(("ScaleAvx2" + where + Label(s)).c_str(), Scale, s,
                                            plat::ScalePath::kAvx2, inCache));
    }
  }
  benchmark::Initialize(&argc, argv);
  bench::BestOfReporter report;
  benchmark::RunSpecifiedBenchmarks(&report);
  // The goal is for the path the game takes on this CPU; the plain path is
  // the fall-back of processors without AVX2, shown for comparison.
  const char* taken = plat::BestScalePath() == plat::ScalePath::kAvx2 ? "ScaleAvx2" : "ScalePlain";
  std::printf("\nFit scale of the 640x480 5-6-5 frame (in cache) into 32-bit output, one output (in cache) and a\n"
              "ring of outputs over twice the %.0f MB last-level cache (not in cache). Goals for the path this\n"
              "CPU takes, output not in cache: <= %.0f%% of the 1/60 s frame (%.2f ms), and <= %.0fx a memcpy of the\n"
              "output's bytes from memory to memory (rings of sources and destinations likewise):\n",
              LastLevelCacheBytes() / 1048576.0, kBudgetShare * 100, kBudgetShare * kFrameBudgetNs / 1e6,
              kMemcpyRatio);
  for (const Size& s : kSizes) {
    const double copy = report.Get("MemcpyFromMemory/" + Label(s));
    for (const char* path : {"ScaleAvx2", "ScalePlain"}) {
      const double warm = report.Get(std::string(path) + "InCache/" + Label(s));
      const double t = report.Get(std::string(path) + "FromMemory/" + Label(s));
      if (t <= 0 || copy <= 0) continue;
      const bool isTaken = std::string(path) == taken;
      const auto verdict = [&](bool met) { return !isTaken ? "(not taken)" : met ? "ok" : "OVER"; };
      std::printf("  %-5s %-9s in cache %5.2f ms; not in cache %5.2f ms = %5.1f%% of the frame %-11s"
                  " = %4.2fx memcpy of %4.1f MB from memory (%5.2f ms) %s\n",
                  path + 5, Label(s).c_str(), warm / 1e6, t / 1e6, 100 * t / kFrameBudgetNs,
                  verdict(t <= kBudgetShare * kFrameBudgetNs), t / copy, s.fitW * s.fitH * 4 / 1e6, copy / 1e6,
                  verdict(t <= kMemcpyRatio * copy));
    }
  }
  benchmark::Shutdown();
  return 0;
}
