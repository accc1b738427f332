// Speed of the whole-field effects that mix or move every pixel of the
// 440x480 play field (the alpha draw, Blur4, the rotated and zoomed draw,
// steep turns of a changing picture), at every vector tier the CPU runs,
// each against the opaque blit of the same area at the same tier measured
// in the same run, and each tier against the tier below it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/best_of_reporter.h"
#include "bench/tiers.h"
#include "bench/headless_screen.h"
#include "engine/effects/alpha_blend.h"
#include "engine/draw/blit.h"
#include "engine/effects/effects_screen.h"
#include "engine/draw/objects.h"
#include "engine/draw/presenter.h"
#include "engine/effects/rotate_zoom.h"

namespace {

// The play field's picture: a loaded stage tile, or a made one when the
// assets are not there.
int Field() {
  static int n = 0;
  if (n != 0) return n;
  if (bench::StartHeadlessScreen()) SetWaitVBlank(0);
  n = zaRizi::LoadObject("BBACK3.BMP", 1);
  if (n == 0) n = zaRizi::CreateObject(440, 480, 1);
  SetClipRect(100, 0, 540, 480);
  BltObjectOpaque(100, 0, n, 0, 0, 440, 480);  // something to mix with
  return n;
}

void BM_OpaqueField(benchmark::State& state) {
  const int n = Field();
  for (auto _ : state) BltObjectOpaque(100, 0, n, 0, 0, 440, 480);
}
void BM_AlphaField(benchmark::State& state) {
  const int n = Field();
  float alpha = 0.25f;
  for (auto _ : state) {
    BltObjectAlpha(100, 0, alpha, n, 0, 0, 440, 480);
    alpha = alpha < 0.75f ? alpha + 0.125f : 0.25f;  // a fade: a new alpha most frames
  }
}
void BM_Blur4Field(benchmark::State& state) {
  Field();
  for (auto _ : state) Blur4(100, 0, 440, 480);
}
void BM_RotateZoomField(benchmark::State& state) {
  const int n = Field();
  int angle = 0;
  for (auto _ : state) {
    BltObjectRotateZoom(100, 0, 540, 480, angle, 1.25f, n, 0, 0, 440, 480);
    angle = (angle + 7) % 360;
  }
}

// Steep turns of a picture that changes before every draw: the turned copy
// the steep draws read is made anew each time.
void BM_RotateSteepChangedField(benchmark::State& state) {
  const int n = Field();
  int angle = 0;
  for (auto _ : state) {
    plat::MarkSurfaceChanged(ObjectSurface(n));
    BltObjectRotate(100, 0, 540, 480, 70 + angle, n, 0, 0, 440, 480);
    angle = (angle + 7) % 40;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Every case at every tier the CPU runs, in rounds in which every case
  // and tier takes its turn: an effect and the opaque blit it is held
  // against are measured a moment apart, so that a load on the machine that
  // comes and goes meets them alike.
  const std::pair<const char*, void (*)(benchmark::State&)> cases[] = {
      {"BM_OpaqueField", BM_OpaqueField},
      {"BM_AlphaField", BM_AlphaField},
      {"BM_Blur4Field", BM_Blur4Field},
      {"BM_RotateZoomField", BM_RotateZoomField},
      {"BM_RotateSteepChangedField", BM_RotateSteepChangedField},
  };
  const std::vector<plat::VectorTier> tiers = bench::TiersToMeasure();
  for (int round = 0; round < bench::kRounds; ++round)
    for (const auto& [name, fn] : cases)
      for (const plat::VectorTier tier : bench::InRound(tiers, round))
        bench::RegisterAtTier(name, tier, fn)->Unit(benchmark::kMicrosecond)->MinTime(0.05);
  benchmark::Initialize(&argc, argv);
  bench::BestOfReporter report;
  benchmark::RunSpecifiedBenchmarks(&report);
  std::printf("\nWhole-field effects against the opaque blit of the field at the same tier (goal <= 10x):\n");
  for (const plat::VectorTier tier : tiers) {
    const double opaque = report.Get(bench::AtTier("BM_OpaqueField", tier));
    if (opaque <= 0) continue;
    std::printf(" %s tier, opaque blit %.1f us:\n", plat::VectorTierName(tier), opaque / 1e3);
    for (const char* name : {"BM_AlphaField", "BM_Blur4Field", "BM_RotateZoomField", "BM_RotateSteepChangedField"}) {
      const double t = report.Get(bench::AtTier(name, tier));
      if (t > 0)
        std::printf("  %-26s %8.1f us  %6.1fx %s\n", name + 3, t / 1e3, t / opaque,
                    bench::AsShown(t / opaque, 1) <= 10 ? "ok" : "OVER");
    }
  }
  std::printf("\n");
  bench::PrintTierRatios(
      report, {"BM_OpaqueField", "BM_AlphaField", "BM_Blur4Field", "BM_RotateZoomField", "BM_RotateSteepChangedField"});
  benchmark::Shutdown();
  return report.ExitStatus();
}
