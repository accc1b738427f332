// Speed of the CPU fit scale (the 640x480 5-6-5 frame to the fit rectangle,
// 32-bit pixels) at three fit sizes, at every vector tier the CPU runs, as a
// present meets it: the frame just drawn is in cache; the window surface may
// be (the same one each frame) or not (sent to the X server and pushed out
// by the game's own work since, as at the larger sizes). Both are measured:
// into one output, and into the next of a ring of outputs larger together
// than the cache one core sees. The goal is for the latter, the dearer: a share
// of the 1/60 s frame, and a ratio to a memcpy of the output's bytes from
// memory to memory (rings of sources and destinations likewise), the speed
// of the memory the scale writes to.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/best_of_reporter.h"
#include "bench/tiers.h"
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

// The largest data or unified cache one core sees, and where that figure
// came from. sysfs lists the core's own caches: on a processor of several
// core complexes its level 3 is its complex's slice, where sysconf may give
// the whole package's (16 x 32 MB on one EPYC), which no core can use.
struct CacheSize {
  size_t bytes;
  const char* from;
};

// "32768K", "512K", "8M" or a plain count of bytes; 0 when unreadable.
size_t SysfsSize(const std::string& path) {
  std::ifstream in(path);
  unsigned long long n = 0;
  std::string unit;
  if (!(in >> n)) return 0;
  in >> unit;
  if (unit == "K") return static_cast<size_t>(n) << 10;
  if (unit == "M") return static_cast<size_t>(n) << 20;
  if (unit == "G") return static_cast<size_t>(n) << 30;
  return unit.empty() ? static_cast<size_t>(n) : 0;
}

CacheSize CacheOneCoreSees() {
  int bestLevel = 0;
  size_t best = 0;
  for (int i = 0; i < 16; ++i) {
    const std::string dir = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(i) + "/";
    std::ifstream levelIn(dir + "level"), typeIn(dir + "type");
    int level = 0;
    std::string type;
    if (!(levelIn >> level) || !(typeIn >> type)) continue;  // the indices may have gaps
    if (type != "Data" && type != "Unified") continue;
    const size_t bytes = SysfsSize(dir + "size");
    if (bytes > 0 && (level > bestLevel || (level == bestLevel && bytes > best))) {
      bestLevel = level;
      best = bytes;
    }
  }
  if (best > 0) return {best, "sysfs cpu0"};
  long bytes = -1;
#ifdef _SC_LEVEL3_CACHE_SIZE
  bytes = ::sysconf(_SC_LEVEL3_CACHE_SIZE);
  if (bytes <= 0) bytes = ::sysconf(_SC_LEVEL2_CACHE_SIZE);
#endif
  if (bytes > 0) return {static_cast<size_t>(bytes), "sysconf"};
  return {size_t{32} << 20, "not found: a guess"};
}

// A ring no larger than this: the cache figure may still be far above what
// a core holds, and every ring is made and filled at each run.
constexpr size_t kRingCap = size_t{64} << 20;

// What a ring of buffers spans, together: twice the cache one core sees, so
// that going round it leaves none of a buffer cached when its turn comes
// again; at most kRingCap.
size_t RingBytes() {
  static const size_t bytes = std::min(2 * CacheOneCoreSees().bytes, kRingCap);
  return bytes;
}

// Buffers of `bytes` enough to span RingBytes(), at least two.
size_t RingLength(size_t bytes) { return std::max<size_t>(2, RingBytes() / bytes + 1); }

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

void Scale(benchmark::State& state, Size size, plat::VectorTier path, bool outputInCache) {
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
  // The memcpy and the scale at every tier taking turns for each size, in
  // rounds, so that a load that comes and goes meets them alike.
  const std::vector<plat::VectorTier> tiers = bench::TiersToMeasure();
  std::vector<std::string> names;
  for (const Size& s : kSizes)
    for (const char* where : {"InCache/", "FromMemory/"}) names.push_back("BM_Scale" + std::string(where) + Label(s));
  for (int round = 0; round < bench::kRounds; ++round) {
    for (const Size& s : kSizes) {
      benchmark::RegisterBenchmark(("BM_MemcpyFromMemory/" + Label(s)).c_str(), Copy, s)
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.1);
      for (const bool inCache : {true, false}) {
        const std::string name = "BM_Scale" + std::string(inCache ? "InCache/" : "FromMemory/") + Label(s);
        for (const plat::VectorTier tier : bench::InRound(tiers, round))
          benchmark::RegisterBenchmark(bench::AtTier(name, tier).c_str(),
                                       [s, tier, inCache](benchmark::State& state) { Scale(state, s, tier, inCache); })
              ->Unit(benchmark::kMillisecond)
              ->MinTime(0.1);
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  bench::BestOfReporter report;
  benchmark::RunSpecifiedBenchmarks(&report);
  // The goal is for the tier the game takes on this CPU; the tiers below it
  // are the fall-backs of processors without it, shown for comparison.
  const plat::VectorTier taken = plat::VectorTierInUse;
  const CacheSize cache = CacheOneCoreSees();
  std::printf(
      "\nFit scale of the 640x480 5-6-5 frame (in cache) into 32-bit output, one output (in cache) and a\n"
      "ring of outputs of %.0f MB together (not in cache): twice the %.0f MB cache one core sees (%s),\n"
      "at most %.0f MB. Goals for the tier this CPU takes, output not in cache: <= %.0f%% of the 1/60 s\n"
      "frame (%.2f ms), and <= %.0fx a memcpy of the output's bytes from memory to memory (rings of\n"
      "sources and destinations likewise):\n",
      RingBytes() / 1048576.0, cache.bytes / 1048576.0, cache.from, kRingCap / 1048576.0, kBudgetShare * 100,
      kBudgetShare * kFrameBudgetNs / 1e6, kMemcpyRatio);
  for (const Size& s : kSizes) {
    const double copy = report.Get("BM_MemcpyFromMemory/" + Label(s));
    for (auto tier = tiers.rbegin(); tier != tiers.rend(); ++tier) {
      const double warm = report.Get(bench::AtTier("BM_ScaleInCache/" + Label(s), *tier));
      const double t = report.Get(bench::AtTier("BM_ScaleFromMemory/" + Label(s), *tier));
      if (t <= 0 || copy <= 0) continue;
      const bool isTaken = *tier == taken;
      const auto verdict = [&](bool met) { return !isTaken ? "(not taken)" : met ? "ok" : "OVER"; };
      std::printf(
          "  %-5s %-9s in cache %5.2f ms; not in cache %5.2f ms = %5.1f%% of the frame %-11s"
          " = %4.2fx memcpy of %4.1f MB from memory (%5.2f ms) %s\n",
          plat::VectorTierName(*tier), Label(s).c_str(), warm / 1e6, t / 1e6, 100 * t / kFrameBudgetNs,
          verdict(bench::AsShown(100 * t / kFrameBudgetNs, 1) <= 100 * kBudgetShare), t / copy,
          s.fitW * s.fitH * 4 / 1e6, copy / 1e6, verdict(bench::AsShown(t / copy, 2) <= kMemcpyRatio));
    }
  }
  std::printf("\n");
  bench::PrintTierRatios(report, names);
  benchmark::Shutdown();
  return report.ExitStatus();
}
