// Speed of the blitter: keyed BltObject on the game's own pictures (the
// generated stand-ins in the program folder) and on round sprites of awkward
// widths, each against SDL_BlitSurface with SDL_RLEACCEL on the same 16-bit
// pixels; a busy stage frame of the game's sprites against the memory copies
// it cannot avoid; the 96 picture loads of the start-up. Each runs at every
// vector tier the CPU has and prints its ratio or its budget per tier, and
// each tier against the tier below it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/best_of_reporter.h"
#include "bench/tiers.h"
#include "bench/headless_screen.h"
#include "engine/draw/blend.h"
#include "engine/draw/blit.h"
#include "engine/draw/bmp_builder.h"
#include "engine/draw/objects.h"
#include "engine/draw/presenter.h"
#include "engine/draw/screen.h"
#include "platform/vector_tier.h"
#include "engine/system/call_record.h"
#include "platform/files.h"

namespace {

void StartScreen() {
  if (bench::StartHeadlessScreen()) {
    SetWaitVBlank(0);
    SetColourKey(0);  // black, as the game's pictures are drawn on
  }
}

// A round sprite on black (the key) with a ring of colours, so its rows mix
// transparent and drawn pixels at every width.
uint16_t SpritePixel(int x, int y, int w, int h) {
  const int dx = 2 * x - w + 1, dy = 2 * y - h + 1;
  if (dx * dx + dy * dy > w * h) return 0;
  return static_cast<uint16_t>(0x0841 * ((x + y) % 31 + 1));
}

int OurSprite(int w, int h) {
  const int n = zaRizi::CreateObject(w, h, 1);
  plat::Surface* s = ObjectSurface(n);
  uint16_t* pixels = nullptr;
  int32_t pitch = 0;
  if (plat::LockSurface(s, &pixels, &pitch) == plat::kVideoOk) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels[y * (pitch / 2) + x] = SpritePixel(x, y, w, h);
    plat::UnlockSurface(s);
  }
  SetObjectColourKey(n, 0);  // as a loaded picture: its key set on its pixels
  return n;
}

// A picture by file name, loaded once for the whole run.
int Picture(const char* name) {
  static std::map<std::string, int> loaded;
  auto [it, fresh] = loaded.try_emplace(name, 0);
  if (fresh) {
    it->second = zaRizi::LoadObject(name, 1);
    if (it->second == 0) std::fprintf(stderr, "%s is missing: build the assets first\n", name);
  }
  return it->second;
}

// What a keyed case draws: a rectangle of a generated picture, or the round
// sprite of a width.
struct KeyedCase {
  const char* label;
  const char* file;  // nullptr: OurSprite(right, bottom)
  int left, top, right, bottom;
  bool small;  // a sprite drawn by the hundred (goal 1.5x), else 1.0x
};
constexpr KeyedCase kKeyed[] = {
    {"SZAK1 60x60", "SZAK1.BMP", 0, 0, 60, 60, true},
    {"SZAK21 90x90", "SZAK21.BMP", 0, 0, 90, 90, true},
    {"bullet VAL11 16x16", "VAL11.BMP", 0, 0, 16, 16, true},
    {"explosion GFBAK1 cell", "GFBAK1.BMP", 180, 0, 240, 60, true},
    {"BOSS11 440x360", "BOSS11.BMP", 0, 0, 440, 360, false},
    {"tile with holes VRKG3", "VRKG3.BMP", 0, 0, 440, 480, false},
    {"round 60x60", nullptr, 0, 0, 60, 60, true},
    {"round 63x63", nullptr, 0, 0, 63, 63, true},
    {"round 70x70", nullptr, 0, 0, 70, 70, true},
    {"round 90x90", nullptr, 0, 0, 90, 90, true},
};
constexpr int kKeyedCount = static_cast<int>(std::size(kKeyed));

int CaseObject(const KeyedCase& c) {
  static std::map<const KeyedCase*, int> made;
  auto [it, fresh] = made.try_emplace(&c, 0);
  if (fresh) it->second = c.file != nullptr ? Picture(c.file) : OurSprite(c.right, c.bottom);
  return it->second;
}

// Destinations spread over the screen, every one wholly inside it.
int PlaceX(int i, int w) { return (i * 37) % (641 - w); }
int PlaceY(int i, int h) { return (i * 53) % (481 - h); }

void BM_BltObjectKeyed(benchmark::State& state) {
  StartScreen();
  const KeyedCase& c = kKeyed[state.range(0)];
  const int n = CaseObject(c);
  const int w = c.right - c.left, h = c.bottom - c.top;
  SetClipRect(0, 0, 640, 480);
  int i = 0;
  for (auto _ : state) {
    BltObject(PlaceX(i, w), PlaceY(i, h), n, c.left, c.top, c.right, c.bottom);
    ++i;
    benchmark::ClobberMemory();
  }
  state.SetLabel(c.label);
}

// The same pixels and key in SDL surfaces, RLE-accelerated.
void BM_SdlKeyedRle(benchmark::State& state) {
  StartScreen();
  const KeyedCase& c = kKeyed[state.range(0)];
  const plat::Surface* ours = ObjectSurface(CaseObject(c));
  if (ours == nullptr) return state.SkipWithError("no picture");
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, ours->width, ours->height, 16, SDL_PIXELFORMAT_RGB565);
  for (int y = 0; y < ours->height; ++y)
    std::memcpy(static_cast<uint8_t*>(src->pixels) + y * src->pitch, ours->pixels + y * (ours->pitch / 2),
                static_cast<size_t>(ours->width) * 2);
  SDL_SetColorKey(src, SDL_TRUE, ours->colourKey);
  SDL_SetSurfaceRLE(src, 1);
  const int w = c.right - c.left, h = c.bottom - c.top;
  int i = 0;
  for (auto _ : state) {
    SDL_Rect from{c.left, c.top, w, h}, to{PlaceX(i, w), PlaceY(i, h), w, h};
    SDL_BlitSurface(src, &from, dst, &to);
    ++i;
    benchmark::ClobberMemory();
  }
  state.SetLabel(c.label);
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}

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

// One screen's worth of memory copied: the unit of the busy frame's floor.
void BM_ScreenMemcpy(benchmark::State& state) {
  std::vector<uint16_t> a(640 * 480, 0x1234), b(640 * 480);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 2);
    benchmark::ClobberMemory();
  }
}

// A stage frame as the stages draw it, from the game's pictures, in the play
// field: the clear, the two scrolling tiles of a background drawn opaque and
// of one drawn keyed, the boss, the enemies, their explosions, the player,
// the bullets, the score, and the present.
struct FrameSprite {
  const char* file;
  int left, top, right, bottom;  // source rectangle; cells step across by its width
  int count, cells;
};
constexpr FrameSprite kFrameSprites[] = {
    {"BOSS11.BMP", 0, 0, 440, 360, 1, 1}, {"SZAK1.BMP", 0, 0, 60, 60, 24, 1},  {"SZAK21.BMP", 0, 0, 90, 90, 8, 1},
    {"SZAK3.BMP", 0, 0, 80, 100, 6, 1},   {"SZAK12.BMP", 0, 0, 80, 100, 4, 1}, {"GFBAK1.BMP", 0, 0, 60, 60, 10, 8},
    {"ZBAK1.BMP", 0, 0, 60, 60, 12, 10},  {"MY.BMP", 0, 0, 60, 70, 1, 7},      {"VAL11.BMP", 0, 0, 16, 16, 120, 1},
    {"VAL12.BMP", 0, 0, 16, 16, 100, 1},  {"VAL1.BMP", 0, 0, 16, 16, 80, 16},  {"VALL20.BMP", 0, 0, 20, 20, 60, 1},
    {"ZAL20.BMP", 0, 0, 20, 20, 60, 1},   {"SUJI09.BMP", 0, 0, 20, 25, 8, 10},
};

void DrawBusyFrame(int frame, int opaqueTile, int keyedTile) {
  ClearScreen();
  const int scroll = frame % 480;
  BltObjectOpaque(100, scroll - 480, opaqueTile, 0, 0, 440, 480);
  BltObjectOpaque(100, scroll, opaqueTile, 0, 0, 440, 480);
  BltObject(100, scroll / 2 - 480, keyedTile, 0, 0, 440, 480);
  BltObject(100, scroll / 2, keyedTile, 0, 0, 440, 480);
  int k = 0;
  for (const FrameSprite& f : kFrameSprites) {
    const int n = Picture(f.file), w = f.right - f.left, h = f.bottom - f.top;
    for (int i = 0; i < f.count; ++i, ++k) {
      const int cell = (i + frame) % f.cells;
      const int x = 100 - w / 2 + (k * 37 + frame * (1 + k % 3)) % 440;
      const int y = -h / 2 + (k * 53 + frame * (1 + k % 5)) % 480;
      BltObject(x, y, n, f.left + cell * w, f.top, f.right + cell * w, f.bottom);
    }
  }
  PresentFrame();
}

// The pixels a busy frame must write at the least, in screens: the clear,
// two tiles, the drawn (not key) pixels of every keyed draw after clipping,
// and the present's two screen copies (back buffer to display, display to
// the captured frame). Averaged over the frames the benchmark ran through.
double g_busyFloorScreens = 0;
double BusyFrameFloorScreens(int frames) {
  const int opaqueTile = Picture("BBACK1.BMP"), keyedTile = Picture("VRKG3.BMP");
  std::vector<DrawCall> calls;
  DrawCallSink = &calls;
  double pixels = 0;
  for (int frame = 0; frame < frames; ++frame) {
    calls.clear();
    DrawBusyFrame(frame, opaqueTile, keyedTile);
    pixels += 640.0 * 480 * 3 + 440.0 * 480;  // clear, present (2), the opaque tile's visible rows
    for (DrawCall c : calls) {
      if (!ClipBlit(ClipRect, &c.x, &c.y, &c.left, &c.top, &c.right, &c.bottom)) continue;
      const plat::Surface* s = ObjectSurface(c.object);
      for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x) pixels += s->pixels[y * (s->pitch / 2) + x] != s->colourKey;
    }
  }
  DrawCallSink = nullptr;
  return pixels / frames / (640.0 * 480);
}

void BM_BusyFrame(benchmark::State& state) {
  StartScreen();
  const int opaqueTile = Picture("BBACK1.BMP"), keyedTile = Picture("VRKG3.BMP");
  SetClipRect(100, 0, 540, 480);
  int frame = 0;
  for (auto _ : state) DrawBusyFrame(frame++, opaqueTile, keyedTile);
  g_busyFloorScreens = BusyFrameFloorScreens(std::min(frame, 480));
  SetClipRect(0, 0, 640, 480);
}

// The 96 loads of the start-up, in order, at the stand-in sizes.
struct Load {
  const char* name;
  int w, h;
};
const std::vector<Load>& StartupLoads() {
  static const std::vector<Load> loads = {
      {"ZBAK1.BMP", 600, 60},   {"ZBAK2.BMP", 640, 80},    {"ZBAK3.BMP", 800, 80},    {"ZBAK4.BMP", 800, 80},
      {"ZBAK5.BMP", 64, 64},    {"ZBAK6.BMP", 320, 40},    {"BBAK1.BMP", 640, 160},   {"GFBAK1.BMP", 480, 120},
      {"OPMY1.BMP", 64, 64},    {"FBOM1.BMP", 80, 80},     {"MYMY.BMP", 224, 80},     {"MYEND.BMP", 64, 64},
      {"MYENDF.BMP", 64, 64},   {"MYGOODN.BMP", 300, 100}, {"SUJI09.BMP", 200, 25},   {"SFLH1.BMP", 60, 60},
      {"SFLH2.BMP", 60, 60},    {"SFLH3.BMP", 60, 60},     {"FLHST.BMP", 70, 36},     {"FLHST2.BMP", 70, 36},
      {"FLW1.BMP", 120, 60},    {"SPOWER1.BMP", 60, 60},   {"FBAK1.BMP", 64, 64},     {"SZAK1.BMP", 60, 60},
      {"SZAK3.BMP", 80, 100},   {"SZAK4.BMP", 100, 120},   {"SZAK2.BMP", 80, 80},     {"SZAK5.BMP", 64, 64},
      {"SZAK6.BMP", 80, 80},    {"SZAK7.BMP", 80, 80},     {"SZAK8.BMP", 64, 64},     {"SZAK9.BMP", 80, 80},
      {"SZAK10.BMP", 70, 80},   {"SZAK12.BMP", 80, 100},   {"SZAK13.BMP", 80, 60},    {"SZAK14.BMP", 64, 64},
      {"SZAK15.BMP", 60, 80},   {"SZAK16.BMP", 100, 60},   {"SZAK21.BMP", 90, 90},    {"SZAK22.BMP", 90, 90},
      {"SZAK23.BMP", 90, 90},   {"SZAK24.BMP", 90, 90},    {"SZAK30.BMP", 500, 100},  {"SZAK31.BMP", 500, 100},
      {"SZAK32.BMP", 500, 100}, {"SZAK33.BMP", 500, 100},  {"SZAK40.BMP", 600, 120},  {"SZAK41.BMP", 600, 120},
      {"SZAK50.BMP", 200, 160}, {"SZAK51.BMP", 240, 220},  {"SZAK52.BMP", 200, 160},  {"SZAK53.BMP", 200, 160},
      {"SZAK54.BMP", 200, 160}, {"SZAK55.BMP", 64, 64},    {"SZAK60.BMP", 300, 300},  {"VAL11.BMP", 16, 16},
      {"VAL12.BMP", 16, 16},    {"VAL13.BMP", 16, 16},     {"VAL1.BMP", 256, 16},     {"VAL2.BMP", 256, 16},
      {"VAL3.BMP", 256, 16},    {"TPANEL3.BMP", 120, 95},  {"TPANEL2.BMP", 300, 240}, {"FLZ01.BMP", 20, 60},
      {"ROCK1.BMP", 60, 60},    {"BOSS11.BMP", 440, 360},  {"BOSS21.BMP", 440, 380},  {"BOSS31.BMP", 460, 380},
      {"BOSS41.BMP", 380, 480}, {"BOSS51.BMP", 380, 460},  {"BOSS61.BMP", 440, 400},  {"BOSS71.BMP", 500, 400},
      {"BOS111.BMP", 480, 480}, {"BOS511.BMP", 480, 480},  {"VALL20.BMP", 20, 20},    {"VAL201.BMP", 140, 20},
      {"VAL401.BMP", 200, 40},  {"VAL402.BMP", 200, 40},   {"VAL402.BMP", 200, 40},   {"ZAL20.BMP", 20, 20},
      {"ZFIRE1.BMP", 400, 70},  {"BBACK1.BMP", 440, 480},  {"BBACK2.BMP", 440, 480},  {"BBACK3.BMP", 440, 480},
      {"BBACK4.BMP", 440, 480}, {"BBACK5.BMP", 440, 480},  {"BBACK6.BMP", 440, 480},  {"BBACK7.BMP", 440, 480},
      {"BACKSD.BMP", 50, 120},  {"TITLE.BMP", 380, 300},   {"VRKG1.BMP", 440, 480},   {"VRKG2.BMP", 440, 480},
      {"VRKG3.BMP", 440, 480},  {"LEVEL1.BMP", 360, 480},  {"LEVEL0.BMP", 440, 480},  {"CONTINU1.BMP", 200, 100},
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
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    bmptest::WriteFile((folder / l.name).string(), bmptest::Rgb24(l.w, l.h, rgb));
  }
  plat::SetProgramFolderOverride(folder.string() + "/");
  size_t loaded = 0;
  for (auto _ : state) {
    loaded = 0;
    for (const Load& l : StartupLoads()) loaded += zaRizi::LoadObject(l.name, 1) != 0;
    state.PauseTiming();
    for (int n = kFirstFreeObject; n < kObjectCount; ++n) ReleaseObject(n);
    state.ResumeTiming();
  }
  state.counters["loads"] = static_cast<double>(loaded);
  plat::SetProgramFolderOverride("");
  std::filesystem::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
  // Ours at every tier the CPU runs and SDL's taking turns for each case,
  // in short rounds, so that a load that comes and goes meets them alike.
  const std::vector<plat::VectorTier> tiers = bench::TiersToMeasure();
  for (int i = 0; i < kKeyedCount; ++i) {
    const std::string n = std::to_string(i);
    for (int round = 0; round < bench::kRounds; ++round) {
      const auto sdl = [&] {
        benchmark::RegisterBenchmark(("BM_SdlKeyedRle/" + n).c_str(), BM_SdlKeyedRle)->Arg(i)->MinTime(0.03);
      };
      if (round % 2 == 1) sdl();
      for (const plat::VectorTier tier : bench::InRound(tiers, round))
        bench::RegisterAtTier("BM_BltObjectKeyed/" + n, tier, BM_BltObjectKeyed)->Arg(i)->MinTime(0.03);
      if (round % 2 == 0) sdl();
    }
  }
  const std::pair<const char*, void (*)(benchmark::State&)> blends[] = {{"BM_BltObjectHalf", BM_BltObjectHalf},
                                                                        {"BM_BltObjectAdd", BM_BltObjectAdd}};
  for (const auto& [name, fn] : blends)
    for (int round = 0; round < bench::kRounds; ++round)
      for (const plat::VectorTier tier : bench::InRound(tiers, round))
        bench::RegisterAtTier(name, tier, fn)->MinTime(0.03);
  // The busy frame's floor in memory copies, measured in the same rounds.
  for (int round = 0; round < bench::kRounds; ++round) {
    benchmark::RegisterBenchmark("BM_ScreenMemcpy", BM_ScreenMemcpy)->Unit(benchmark::kMicrosecond)->MinTime(0.05);
    for (const plat::VectorTier tier : bench::InRound(tiers, round))
      bench::RegisterAtTier("BM_BusyFrame", tier, BM_BusyFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.05);
  }
  // The start-up loads come last: they release every loaded picture.
  for (int round = 0; round < bench::kRounds; ++round)
    for (const plat::VectorTier tier : bench::InRound(tiers, round))
      bench::RegisterAtTier("BM_StartupLoads", tier, BM_StartupLoads)->Unit(benchmark::kMillisecond)->Iterations(2);
  benchmark::Initialize(&argc, argv);
  bench::BestOfReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double copy = reporter.Get("BM_ScreenMemcpy");
  for (const plat::VectorTier tier : tiers) {
    const auto at = [tier](const std::string& name) { return bench::AtTier(name, tier); };
    std::printf(
        "\n%s tier:\nKeyed BltObject against SDL_BlitSurface with SDL_RLEACCEL (best times of %d rounds; ratio = SDL "
        "time / ours; [least-most] of the rounds' ratios):\n",
        plat::VectorTierName(tier), bench::kRounds);
    for (int i = 0; i < kKeyedCount; ++i) {
      const std::string oursName = at("BM_BltObjectKeyed/" + std::to_string(i)),
                        sdlName = "BM_SdlKeyedRle/" + std::to_string(i);
      const double ours = reporter.Get(oursName), sdl = reporter.Get(sdlName);
      const bench::RoundRatios q = bench::RatiosByRound(reporter, sdlName, oursName);
      if (ours <= 0 || sdl <= 0 || q.rounds == 0) continue;
      // The vector tiers aim higher on the small sprites than the plain one.
      const double goal = !kKeyed[i].small ? 1.0 : tier == plat::VectorTier::kPlain ? 1.0 : 1.5;
      std::printf("  %-24s ours %9.1f ns  SDL RLE %9.1f ns  ratio %5.2f [%.2f-%.2f] (goal %.1f) %s\n", kKeyed[i].label,
                  ours, sdl, sdl / ours, q.least, q.most, goal, bench::AsShown(sdl / ours, 2) >= goal ? "ok" : "BELOW");
    }
    for (const char* name : {"BM_BltObjectHalf", "BM_BltObjectAdd"})
      if (const double t = reporter.Get(at(name)); t > 0) std::printf("  %-24s %9.1f ns per 80x80 draw\n", name + 3, t);
    const double frame = reporter.Get(at("BM_BusyFrame"));
    if (frame > 0 && copy > 0 && g_busyFloorScreens > 0) {
      const double screens = g_busyFloorScreens;
      // The plain tier's goal is looser: 16-byte vectors only.
      const double goal = tier == plat::VectorTier::kPlain ? 2.5 : 2.0;
      std::printf(
          "Busy frame: %.3f ms (%s tier), against\n"
          "  one 640x480x2 memcpy (%.1f us):                   %6.2fx\n"
          "  the floor of its writes (%.2f screens of memcpy): %6.2fx (goal <= %.1f) %s\n",
          frame / 1e6, plat::VectorTierName(tier), copy / 1e3, frame / copy, screens, frame / (copy * screens), goal,
          bench::AsShown(frame / (copy * screens), 2) <= goal ? "ok" : "OVER");
    }
    if (const double f = reporter.Get(at("BM_StartupLoads")); f > 0)
      std::printf("96 start-up loads: %.1f ms (budget 100 ms) %s\n", f / 1e6,
                  bench::AsShown(f / 1e6, 1) < 100 ? "ok" : "OVER");
  }
  std::printf("\n");
  std::vector<std::string> names;
  for (int i = 0; i < kKeyedCount; ++i) names.push_back("BM_BltObjectKeyed/" + std::to_string(i));
  for (const char* n : {"BM_BltObjectHalf", "BM_BltObjectAdd", "BM_BusyFrame", "BM_StartupLoads"}) names.push_back(n);
  bench::PrintTierRatios(reporter, names);
  benchmark::Shutdown();
  return reporter.ExitStatus();
}
