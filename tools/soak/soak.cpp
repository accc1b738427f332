// The soak run: the game headless for an hour of game time at 1/60 s frames
// with random keys (Esc aside) and Y at every continue prompt, in the sanitizer
// build. The sanitizers stop it at the first fault; at every stage change it
// notes the process's peak and resident memory and at the end it fails if the
// peak after the first stage has grown by more than 1 MB by the last stage
// change.
//   varnosk-soak [SECONDS [SEED]]     (default 3600 seconds, seed 1)
#include <sanitizer/allocator_interface.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "engine/system/system_state.h"
#include "platform/headless/headless_system.h"
#include "platform/keys.h"
#include "tools/sim/runner.h"

namespace {

struct Memory {
  long peakKb = -1, residentKb = -1;
};

Memory ReadMemory() {
  Memory m;
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return m;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) m.peakKb = std::atol(line + 6);
    if (std::strncmp(line, "VmRSS:", 6) == 0) m.residentKb = std::atol(line + 6);
  }
  std::fclose(f);
  return m;
}

void ResetPeak() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

// Every key the game reads but Esc (which would end the run): the ship's keys
// most often, the stage's and the menus' keys now and then.
struct WeightedKey {
  int key, weight;
};
constexpr WeightedKey Keys[] = {
    {plat::kKeyLeft, 12}, {plat::kKeyRight, 12}, {plat::kKeyUp, 12}, {plat::kKeyDown, 12},
    {'Z', 10},            {plat::kKeyShift, 6},  {'X', 6},           {plat::kKeyControl, 4},
    {'S', 1},             {'Y', 2},              {'N', 1},           {plat::kKeyReturn, 3},
    {plat::kKeyF5, 2},    {plat::kKeyF6, 2},     {plat::kKeyF1, 3},  {plat::kKeyF1 + 1, 1},  // F2
    {plat::kKeyF1 + 2, 1},  // F3
    {plat::kKeySpace, 2}, {'B', 1},
};

// Presses at random frames, each held for 1 to 90 frames, several at a time.
std::vector<sim::KeyEvent> RandomKeys(int frames, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<int> weights;
  for (const WeightedKey& k : Keys) weights.push_back(k.weight);
  std::discrete_distribution<int> pick(weights.begin(), weights.end());
  std::uniform_int_distribution<int> gap(1, 20), hold(1, 90);
  std::vector<sim::KeyEvent> events;
  for (int f = 2; f < frames; f += gap(rng)) {
    const int key = Keys[pick(rng)].key;
    const int up = f + hold(rng);
    events.push_back({f, key, true});
    if (up <= frames) events.push_back({up, key, false});
  }
  return events;
}

bool IsStage(int scene) { return scene >= 2 && scene <= 9; }

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3600.0;
  const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1;
  sim::Options o;
  o.dtMs = 1000.0 / 60.0;
  o.frames = static_cast<int>(seconds * 60.0);
  o.seed = seed;
  o.keys = RandomKeys(o.frames, seed);
  o.answerContinue = true;

  // The peak at the end of the first stage played, and at each stage change.
  struct Mark {
    int frame, from, to;
    Memory memory;
  };
  std::vector<Mark> marks;
  int scene = 0;
  sim::RunHooks hooks;
  hooks.afterFrame = [&](int k) {
    const int now = SystemState.SceneId;
    if (now != scene && (IsStage(scene) || IsStage(now))) {
      // The sanitizer holds every freed block back from reuse (its quarantine,
      // up to 256 MB) so that a late use is caught; the platform's event queue
      // frees and takes a block every few key events, so the quarantine alone
      // grows the resident memory. Draining it here keeps the reading on the
      // program's own memory and still catches a late use within a stage.
      __sanitizer_purge_allocator();
      // The start-up's loads set a peak that play never reaches again; from
      // the first stage on the peak is play's own.
      if (marks.empty()) ResetPeak();
      marks.push_back({k, scene, now, ReadMemory()});
      const Mark& m = marks.back();
      std::printf("frame %7d  scene %2d -> %2d  peak %7ld kB  resident %7ld kB  heap in use %7zu kB\n", k, m.from,
                  m.to, m.memory.peakKb, m.memory.residentKb, __sanitizer_get_current_allocated_bytes() / 1024);
      std::fflush(stdout);
    }
    scene = now;
    // The headless backend keeps every call it logs for tests to read; an hour
    // of them is the backend's memory, not the game's.
    plat::headless::ClearCallLog();
  };
  const sim::RunReport report = sim::RunSimulation(o, hooks);
  std::printf("%d frames (%.0f s of game time), %zu scenes entered%s\n", report.framesRun,
              report.framesRun / 60.0, report.sceneLog.size(), report.quit ? ", quit early" : "");

  // The first mark that leaves a stage closes the first stage.
  const Mark* first = nullptr;
  for (const Mark& m : marks)
    if (IsStage(m.from)) {
      first = &m;
      break;
    }
  if (!first || first == &marks.back()) {
    std::printf("fewer than two stage changes: no memory comparison\n");
    return report.quit ? 1 : 0;
  }
  const long growth = marks.back().memory.peakKb - first->memory.peakKb;
  const bool ok = growth <= 1024 && !report.quit;
  std::printf("peak after the first stage %ld kB, at the last stage change %ld kB: %+ld kB (limit 1024) %s\n",
              first->memory.peakKb, marks.back().memory.peakKb, growth, ok ? "ok" : "FAILED");
  return ok ? 0 : 1;
}
