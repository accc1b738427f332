// Speed of the whole-field effects that mix or move every pixel of the
// 440x480 play field (the alpha draw, Blur4, the rotated and zoomed draw,
// steep turns of a changing picture), at every vector tier the CPU runs,
// each against the opaque blit of the same area at the same tier measured
// in the same run, and the AVX2 tier against the AVX-512 tier (where the
// rotated and zoomed field's AVX-512 design is held to 1.3x the AVX2 lanes).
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

// The AVX-512 tier's own design against the AVX2 lanes: the rotated and
// zoomed field's wide steps stay while they run at 1.3x the lanes' speed or
// more; the steep changed field runs the AVX2 lanes at that tier, its two
// figures alike.
void PrintAvx512Designs(const bench::BestOfReporter& report) {
  std::printf("\nThe AVX-512 tier against the AVX2 tier (time at avx2 / time at avx512):\n");
  const double zoomAvx2 = report.Get(bench::AtTier("BM_RotateZoomField", plat::VectorTier::kAvx2));
  const double zoomAvx512 = report.Get(bench::AtTier("BM_RotateZoomField", plat::VectorTier::kAvx512));
  const double steepAvx2 = report.Get(bench::AtTier("BM_RotateSteepChangedField", plat::VectorTier::kAvx2));
  const double steepAvx512 = report.Get(bench::AtTier("BM_RotateSteepChangedField", plat::VectorTier::kAvx512));
  if (zoomAvx512 <= 0 || steepAvx512 <= 0) {
    std::printf("  not measured here: the AVX-512 figures need a CPU with AVX-512 (this one's best tier: %s)\n",
                plat::VectorTierName(plat::CpuVectorTier()));
    if (zoomAvx2 > 0) std::printf("  RotateZoomField          avx2 %8.1f us\n", zoomAvx2 / 1e3);
    if (steepAvx2 > 0) std::printf("  RotateSteepChangedField  avx2 %8.1f us\n", steepAvx2 / 1e3);
    return;
  }
  const double zoomRatio = zoomAvx2 / zoomAvx512, steepRatio = steepAvx2 / steepAvx512;
  std::printf("  RotateZoomField          avx2 %8.1f us  avx512 %8.1f us  %5.2fx %s\n", zoomAvx2 / 1e3,
              zoomAvx512 / 1e3, zoomRatio, zoomRatio >= 1.3 ? "ok (the wide steps, goal >= 1.3x)" : "UNDER 1.3x");
  std::printf("  RotateSteepChangedField  avx2 %8.1f us  avx512 %8.1f us  %5.2fx (the AVX2 lanes at both)\n",
              steepAvx2 / 1e3, steepAvx512 / 1e3, steepRatio);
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
      for (const plat::VectorTier tier : tiers)
        bench::RegisterAtTier(name, tier, fn)->Unit(benchmark::kMicrosecond)->MinTime(0.1);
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
        std::printf("  %-26s %8.1f us  %6.1fx %s\n", name + 3, t / 1e3, t / opaque, t <= 10 * opaque ? "ok" : "OVER");
    }
  }
  bench::PrintTierRatios(
      report, {"BM_OpaqueField", "BM_AlphaField", "BM_Blur4Field", "BM_RotateZoomField", "BM_RotateSteepChangedField"});
  PrintAvx512Designs(report);
  benchmark::Shutdown();
  return 0;
}
