// Speed of the blitter: keyed BltObject against SDL's keyed blit on the same
// RGB565 surfaces (plain and RLE-accelerated), a busy game frame, and the
// 96 picture loads of the start-up. Each prints its ratio or its budget.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/headless_screen.h"
#include "engine/draw/blend.h"
#include "engine/draw/blit.h"
#include "engine/draw/bmp_builder.h"
#include "engine/draw/objects.h"
#include "engine/draw/presenter.h"
#include "engine/draw/screen.h"
#include "platform/files.h"

namespace {

struct Size {
  const char* name;
  int w, h;
};
// Indexed by `state.range(0)`: the DenseRange(0, 2) registrations below and main's loop over 0 to
// 2 both rely on these three entries being in this order.
constexpr Size kSizes[] = {{"16x16", 16, 16}, {"64x64", 64, 64}, {"440x480", 440, 480}};

void StartScreen() {
  if (bench::StartHeadlessScreen()) SetWaitVBlank(0);
}

// A sprite as the game's look: a round picture on black (the key), with a
// ring of colours, so rows mix transparent and drawn pixels.
uint16_t SpritePixel(int x, int y, int w, int h) {
  // Offsets are doubled so the centre falls between pixels, and a pixel is drawn while dx²+dy² ≤
  // w·h. For 16x16, corner (0,0) gives dx = dy = -15 and 450 > 256, so it is key; (8,8) gives 1+1
  // ≤ 256, so it is drawn. The multiplier runs 1 to 31, and 0x0841·31 still fits 16 bits, so a
  // drawn pixel is never 0, the key.
  const int dx = 2 * x - w + 1, dy = 2 * y - h + 1;
  if (dx * dx + dy * dy > w * h) return 0;
  return static_cast<uint16_t>(0x0841 * ((x + y) % 31 + 1));
}
// `stride` counts pixels, not bytes, so callers pass pitch / 2.
void FillSprite(uint16_t* pixels, int stride, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[y * stride + x] = SpritePixel(x, y, w, h);
}

// Writes the pattern straight into the new object's surface, at its own pitch.
int OurSprite(int w, int h) {
  const int n = zaRizi::CreateObject(w, h, 1);
  plat::Surface* s = ObjectSurface(n);
  FillSprite(s->pixels, s->pitch / 2, w, h);
  return n;
}

// Destinations spread over the screen, every one wholly inside it.
int PlaceX(int i, int w) { return (i * 37) % (641 - w); }
// Taking the remainder modulo 481 - h keeps y in 0..480-h, so y + h ≤ 480: h = 480 always gives 0,
// h = 16 gives 0..464. PlaceX does the same with 641 - w.
int PlaceY(int i, int h) { return (i * 53) % (481 - h); }

void BM_BltObjectKeyed(benchmark::State& state) {
  StartScreen();
  const Size& size = kSizes[state.range(0)];
  const int n = OurSprite(size.w, size.h);
  // Sets a full-screen clip, so the draws are not clipped by a rectangle left by another
  // benchmark.
  SetClipRect(0, 0, 640, 480);
  int i = 0;
  for (auto _ : state) {
    // `i` moves each draw to a new place, and ClobberMemory keeps the writes from being optimised
    // away.
    BltObject(PlaceX(i, size.w), PlaceY(i, size.h), n, 0, 0, size.w, size.h);
    ++i;
    benchmark::ClobberMemory();
  }
  state.SetLabel(size.name);
  ReleaseObject(n);
}

// Uses plain SDL surfaces only, with no headless screen. Key 0 is the sprite's black background,
// so SDL skips the same pixels BltObject does.
void SdlKeyed(benchmark::State& state, bool rle) {
  const Size& size = kSizes[state.range(0)];
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 16, SDL_PIXELFORMAT_RGB565);
  FillSprite(static_cast<uint16_t*>(src->pixels), src->pitch / 2, size.w, size.h);
  SDL_SetColorKey(src, SDL_TRUE, 0);
  SDL_SetSurfaceRLE(src, rle ? 1 : 0);
  int i = 0;
  for (auto _ : state) {
    // The rectangle is built anew on every pass because SDL_BlitSurface writes the clipped
    // destination back into it.
    SDL_Rect r{PlaceX(i, size.w), PlaceY(i, size.h), size.w, size.h};
    SDL_BlitSurface(src, nullptr, dst, &r);
    ++i;
    benchmark::ClobberMemory();
  }
  state.SetLabel(size.name);
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}
void BM_SdlKeyed(benchmark::State& state) { SdlKeyed(state, false); }
void BM_SdlKeyedRle(benchmark::State& state) { SdlKeyed(state, true); }

// An 80x80 sprite drawn by one of the blending draws all over the screen.
void Blend80(benchmark::State& state, int (*draw)(int, int, int, int, int, int, int)) {
  StartScreen();
  const int n = OurSprite(80, 80);
  int i = 0;
  for (auto _ : state) {
    draw(PlaceX(i, 80), PlaceY(i, 80), n, 0, 0, 80, 80);
    ++i;
  }
  ReleaseObject(n);
}
void BM_BltObjectHalf(benchmark::State& state) { Blend80(state, BltObjectHalf); }
void BM_BltObjectAdd(benchmark::State& state) { Blend80(state, BltObjectAdd); }

// Clear, two background tiles, 200 ships of 64x64, 500 bullets of 16x16,
// the present copy; in the play field, as the stages draw.
void BM_BusyFrame(benchmark::State& state) {
  StartScreen();
  // Both tiles are the round sprite at 440x480. One is drawn opaque and one keyed, so the frame
  // mixes full-row and keyed copies.
  const int tileOpaque = OurSprite(440, 480), tileKeyed = OurSprite(440, 480);
  const int ship = OurSprite(64, 64), bullet = OurSprite(16, 16);
  // Limits drawing to the play field. Ships land at x 80..559 and y -20..479, and bullets at x
  // 90..549, so many of them cross the clip edges and exercise clipping.
  SetClipRect(100, 0, 540, 480);
  int frame = 0;
  for (auto _ : state) {
    ClearScreen();
    // The opaque tile sits at frame%480 - 480 and the keyed one at frame%480, so together they
    // cover all 480 rows as they scroll.
    BltObjectOpaque(100, (frame % 480) - 480, tileOpaque, 0, 0, 440, 480);
    BltObject(100, frame % 480, tileKeyed, 0, 0, 440, 480);
    for (int i = 0; i < 200; ++i) BltObject(80 + (i * 37 + frame) % 480, (i * 53) % 500 - 20, ship, 0, 0, 64, 64);
    for (int i = 0; i < 500; ++i) BltObject(90 + (i * 29 + frame) % 460, (i * 17) % 490 - 5, bullet, 0, 0, 16, 16);
    PresentFrame();
    ++frame;
  }
  for (int n : {tileOpaque, tileKeyed, ship, bullet}) ReleaseObject(n);
  // Restores the full-screen clip for the benchmarks that run afterwards.
  SetClipRect(0, 0, 640, 480);
}

// The 96 loads of the start-up, in order, at the stand-in sizes.
struct Load {
  const char* name;
  int w, h;
};
// Built once on first call. VAL402.BMP appears twice, and both entries count toward the 96 loads.
const std::vector<Load>& StartupLoads() {
  static const std::vector<Load> loads = {
      {"ZBAK1.BMP", 600, 60},    {"ZBAK2.BMP", 640, 80},    {"ZBAK3.BMP", 800, 80},    {"ZBAK4.BMP", 800, 80},
      {"ZBAK5.BMP", 64, 64},     {"ZBAK6.BMP", 320, 40},    {"BBAK1.BMP", 640, 160},   {"GFBAK1.BMP", 480, 120},
      {"OPMY1.BMP", 64, 64},     {"FBOM1.BMP", 80, 80},     {"MYMY.BMP", 224, 80},     {"MYEND.BMP", 64, 64},
      {"MYENDF.BMP", 64, 64},    {"MYGOODN.BMP", 300, 100}, {"SUJI09.BMP", 200, 25},   {"SFLH1.BMP", 60, 60},
      {"SFLH2.BMP", 60, 60},     {"SFLH3.BMP", 60, 60},     {"FLHST.BMP", 70, 36},     {"FLHST2.BMP", 70, 36},
      {"FLW1.BMP", 120, 60},     {"SPOWER1.BMP", 60, 60},   {"FBAK1.BMP", 64, 64},     {"SZAK1.BMP", 60, 60},
      {"SZAK3.BMP", 80, 100},    {"SZAK4.BMP", 100, 120},   {"SZAK2.BMP", 80, 80},     {"SZAK5.BMP", 64, 64},
      {"SZAK6.BMP", 80, 80},     {"SZAK7.BMP", 80, 80},     {"SZAK8.BMP", 64, 64},     {"SZAK9.BMP", 80, 80},
      {"SZAK10.BMP", 70, 80},    {"SZAK12.BMP", 80, 100},   {"SZAK13.BMP", 80, 60},    {"SZAK14.BMP", 64, 64},
      {"SZAK15.BMP", 60, 80},    {"SZAK16.BMP", 100, 60},   {"SZAK21.BMP", 90, 90},    {"SZAK22.BMP", 90, 90},
      {"SZAK23.BMP", 90, 90},    {"SZAK24.BMP", 90, 90},    {"SZAK30.BMP", 500, 100},  {"SZAK31.BMP", 500, 100},
      {"SZAK32.BMP", 500, 100},  {"SZAK33.BMP", 500, 100},  {"SZAK40.BMP", 600, 120},  {"SZAK41.BMP", 600, 120},
      {"SZAK50.BMP", 200, 160},  {"SZAK51.BMP", 240, 220},  {"SZAK52.BMP", 200, 160},  {"SZAK53.BMP", 200, 160},
      {"SZAK54.BMP", 200, 160},  {"SZAK55.BMP", 64, 64},    {"SZAK60.BMP", 300, 300},  {"VAL11.BMP", 16, 16},
      {"VAL12.BMP", 16, 16},     {"VAL13.BMP", 16, 16},     {"VAL1.BMP", 256, 16},     {"VAL2.BMP", 256, 16},
      {"VAL3.BMP", 256, 16},     {"TPANEL3.BMP", 120, 95},  {"TPANEL2.BMP", 300, 240}, {"FLZ01.BMP", 20, 60},
      {"ROCK1.BMP", 60, 60},     {"BOSS11.BMP", 440, 360},  {"BOSS21.BMP", 440, 380},  {"BOSS31.BMP", 460, 380},
      {"BOSS41.BMP", 380, 480},  {"BOSS51.BMP", 380, 460},  {"BOSS61.BMP", 440, 400},  {"BOSS71.BMP", 500, 400},
      {"BOS111.BMP", 480, 480},  {"BOS511.BMP", 480, 480},  {"VALL20.BMP", 20, 20},    {"VAL201.BMP", 140, 20},
      {"VAL401.BMP", 200, 40},   {"VAL402.BMP", 200, 40},   {"VAL402.BMP", 200, 40},   {"ZAL20.BMP", 20, 20},
      {"ZFIRE1.BMP", 400, 70},   {"BBACK1.BMP", 440, 480},  {"BBACK2.BMP", 440, 480},  {"BBACK3.BMP", 440, 480},
      {"BBACK4.BMP", 440, 480},  {"BBACK5.BMP", 440, 480},  {"BBACK6.BMP", 440, 480},  {"BBACK7.BMP", 440, 480},
      {"BACKSD.BMP", 50, 120},   {"TITLE.BMP", 380, 300},   {"VRKG1.BMP", 440, 480},   {"VRKG2.BMP", 440, 480},
      {"VRKG3.BMP", 440, 480},   {"LEVEL1.BMP", 360, 480},  {"LEVEL0.BMP", 440, 480},  {"CONTINU1.BMP", 200, 100},
  };
  return loads;
}

void BM_StartupLoads(benchmark::State& state) {
  StartScreen();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("varnosk-bench-loads-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (const Load& l : StartupLoads()) {
    std::vector<uint32_t> rgb(static_cast<size_t>(l.w) * l.h);
    // Each value is masked to 24 bits, one RGB triple per pixel for the Rgb24 file.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    bmptest::WriteFile((folder / l.name).string(), bmptest::Rgb24(l.w, l.h, rgb));
  }
  // The trailing slash lets each bare file name be appended to the folder path.
  plat::SetProgramFolderOverride(folder.string() + "/");
  size_t loaded = 0;
  for (auto _ : state) {
    // Reset each pass, so the counter reports one pass of 96 rather than a running sum.
    loaded = 0;
    for (const Load& l : StartupLoads()) loaded += zaRizi::LoadObject(l.name, 1) != 0;
    // Releasing is kept out of the timing. It frees every slot from kFirstFreeObject, including
    // objects other benchmarks made, so the next pass loads into free slots.
    state.PauseTiming();
    for (int n = kFirstFreeObject; n < kObjectCount; ++n) ReleaseObject(n);
    state.ResumeTiming();
  }
  // Holds the last pass only; it is 96 when every load returned a nonzero object.
  state.counters["loads"] = static_cast<double>(loaded);
  // Clears the override before removing the folder, so later loads do not look in a deleted path.
  plat::SetProgramFolderOverride("");
  std::filesystem::remove_all(folder);
}

// Args 0 to 2 make the names "BM_BltObjectKeyed/0" to "/2", which main looks up by those exact
// names.
BENCHMARK(BM_BltObjectKeyed)->DenseRange(0, 2);
BENCHMARK(BM_SdlKeyed)->DenseRange(0, 2);
BENCHMARK(BM_SdlKeyedRle)->DenseRange(0, 2);
BENCHMARK(BM_BltObjectHalf);
BENCHMARK(BM_BltObjectAdd);
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);
// Iterations(5) adds "/iterations:5" to the name, which is why main searches for that exact name.
BENCHMARK(BM_StartupLoads)->Unit(benchmark::kMillisecond)->Iterations(5);

// Keeps every run's time per iteration (ns) so the ratios can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Keyed by full benchmark name; a later run with the same name, such as a repetition, overwrites
  // the earlier time.
  std::map<std::string, double> ns;
  void ReportRuns(const std::vector<Run>& runs) override {
    // Aggregate rows (mean, median and the like) and zero-iteration runs are skipped, so only
    // measured runs are stored.
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        ns[r.benchmark_name()] = r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nKeyed BltObject against SDL_BlitSurface with a colour key (ratio = SDL time / ours, goal >= 1.0):\n");
  for (int i = 0; i < 3; ++i) {
    const std::string arg = "/" + std::to_string(i);
    const auto ours = reporter.ns.find("BM_BltObjectKeyed" + arg);
    const auto sdl = reporter.ns.find("BM_SdlKeyed" + arg);
    const auto rle = reporter.ns.find("BM_SdlKeyedRle" + arg);
    // A size is skipped unless both ours and plain SDL ran, for example when a filter left one of
    // them out. The RLE figure is optional.
    if (ours == reporter.ns.end() || sdl == reporter.ns.end()) continue;
    // Above 1 means ours is faster: SDL at 300 ns against ours at 200 ns gives 1.50, "ok".
    const double ratio = sdl->second / ours->second;
    std::printf("  %-8s ours %10.1f ns  SDL %10.1f ns  ratio %.2f %s", kSizes[i].name, ours->second, sdl->second,
                ratio, ratio >= 1.0 ? "ok" : "BELOW");
    if (rle != reporter.ns.end())
      std::printf("   | SDL RLE %10.1f ns  ratio %.2f (the bar to aim for)", rle->second, rle->second / ours->second);
    std::printf("\n");
  }
  if (const auto f = reporter.ns.find("BM_BusyFrame"); f != reporter.ns.end())
    std::printf("Busy frame: %.3f ms (budget 1 ms) %s\n", f->second / 1e6, f->second <= 1e6 ? "ok" : "OVER");
  if (const auto f = reporter.ns.find("BM_StartupLoads/iterations:5"); f != reporter.ns.end())
    std::printf("96 start-up loads: %.1f ms (budget 100 ms) %s\n", f->second / 1e6, f->second < 1e8 ? "ok" : "OVER");
  benchmark::Shutdown();
  // Returns 0 whatever the figures, including a result marked BELOW or OVER.
  return 0;
}
