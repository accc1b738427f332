// Speed of the title's help line, drawn every frame in IPA Gothic: with the
// fonts and glyphs cached, against the same line rendered from a font seen
// for the first time (every glyph rasterised afresh). Prints the ratio and
// the share of a 60 fps frame the cached line takes.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/headless_screen.h"
#include "engine/draw/gdi_draw.h"
#include "engine/draw/presenter.h"
#include "engine/draw/text.h"
#include "platform/sjis.h"

namespace {

const std::string& HelpLine() {
  static const std::string line =
      plat::Utf8ToSjis("[ESC]:終了/[Enter]:ゲーム開始/カーソルキー:自機の移動/[Z][Shift]:弾の発射");
  return line;
}

double g_cached = 0, g_cold = 0;

void BM_HelpLineCached(benchmark::State& state) {
  bench::StartHeadlessScreen();
  DrawDebugText(0, 460, HelpLine().c_str());
  for (auto _ : state) DrawDebugText(0, 460, HelpLine().c_str());
}
BENCHMARK(BM_HelpLineCached)->Unit(benchmark::kMicrosecond);

// A new height each time, beyond what the font cache keeps, so every draw
// opens its font and renders every glyph.
void BM_HelpLineUncached(benchmark::State& state) {
  bench::StartHeadlessScreen();
  int height = 12;
  for (auto _ : state) {
    BeginText(1, height, 0, 0, 0, 0);
    SetTextColors(0xFFFFFF, 0x800000, 0);
    DrawString(0, 460, HelpLine().c_str());
    EndText();
    height = height >= 60 ? 12 : height + 1;
  }
}
BENCHMARK(BM_HelpLineUncached)->Unit(benchmark::kMicrosecond);

class Report : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const double us = r.GetAdjustedRealTime();
      if (r.benchmark_name().find("Uncached") != std::string::npos)
        g_cold = us;
      else if (r.benchmark_name().find("Cached") != std::string::npos)
        g_cached = us;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Report report;
  benchmark::RunSpecifiedBenchmarks(&report);
  if (g_cached > 0 && g_cold > 0) {
    std::printf("help line: cached %.1f us, uncached %.1f us, ratio uncached/cached %.1f\n", g_cached, g_cold,
                g_cold / g_cached);
    std::printf("help line: %.2f%% of a 1/60 s frame\n", g_cached / (1e6 / 60.0) * 100.0);
  }
  benchmark::Shutdown();
  return 0;
}
