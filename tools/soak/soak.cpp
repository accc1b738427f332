// The soak run: the game headless for an hour of game time at 1/60 s frames
// with random keys (Esc aside) and Y at every continue prompt, in the sanitizer
// build. The sanitizers stop it at the first fault; at every stage change it
// notes the process's peak and resident memory, its heap in use and what the
// pictures' span tables hold of it. At the end the run fails if, from the end
// of the first stage to the last stage change, the heap in use less the span
// tables has grown by more than 128 kB, and where it saw fewer than two
// stage changes, so compared nothing. The span tables grow as each later
// stage draws pictures for the first time, up to what its pictures need (the
// second pass through the stages adds nothing), so they are no leak. The
// sanitizer counts every live block of the program and its libraries
// exactly; the peak is only shown, as it also holds the sanitizer's shadow
// and its allocator's slack, which grow with any growth of the heap (by a
// fifth of the span tables' growth over the first pass). (Built with
// VARNOSK_SOAK_PLANTED_LEAK=N the run keeps N bytes more each frame, a leak
// the check must catch.) A length too short for the first two stages to end
// is refused before the first frame, with status 2 (soak_check.h).
//   varnosk-soak [SECONDS [SEED]]     (default 3600 seconds, seed 1)
#include <sanitizer/allocator_interface.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/draw/objects.h"
#include "engine/system/system_state.h"
#include "platform/headless/headless_system.h"
#include "platform/keys.h"
#include "tools/sim/runner.h"
#include "tools/soak/soak_check.h"

namespace {

using soak::IsStage;
using soak::Mark;
using soak::Memory;

// The span tables of the pictures: taken when a picture loads, and their
// packed pixels at its first wide draw, so they grow as later stages draw
// pictures for the first time; each is bounded by its picture.
long SpanTablesKb() {
  size_t bytes = 0;
  for (const KeySpanTable& t : ObjectSpanTables)
    bytes += t.rowFirst.capacity() * sizeof(uint32_t) + t.spans.capacity() * sizeof(KeySpan) +
             t.rows.capacity() * sizeof(RowRun) + t.packed.capacity() * sizeof(uint16_t);
  return static_cast<long>(bytes / 1024);
}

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
  m.heapKb = static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
  m.spansKb = SpanTablesKb();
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
    {plat::kKeyLeft, 12},
    {plat::kKeyRight, 12},
    {plat::kKeyUp, 12},
    {plat::kKeyDown, 12},
    {'Z', 10},
    {plat::kKeyShift, 6},
    {'X', 6},
    {plat::kKeyControl, 4},
    {'S', 1},
    {'Y', 2},
    {'N', 1},
    {plat::kKeyReturn, 3},
    {plat::kKeyF5, 2},
    {plat::kKeyF6, 2},
    {plat::kKeyF1, 3},
    {plat::kKeyF1 + 1, 1},  // F2
    {plat::kKeyF1 + 2, 1},  // F3
    {plat::kKeySpace, 2},
    {'B', 1},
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

}  // namespace

int main(int argc, char** argv) {
  soak::Arguments args;
  std::string error;
  if (!soak::ParseArguments(std::vector<std::string>(argv + 1, argv + argc), &args, &error)) {
    std::fprintf(stderr, "varnosk-soak: %s\nusage: varnosk-soak [SECONDS [SEED]]\n", error.c_str());
    return 2;
  }
  sim::Options o;
  o.dtMs = 1000.0 / 60.0;
  o.frames = static_cast<int>(args.seconds * 60.0);
  o.seed = args.seed;
  o.keys = RandomKeys(o.frames, args.seed);
  o.answerContinue = true;

  // The peak at the end of the first stage played, and at each stage change.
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
      std::printf(
          "frame %7d  scene %2d -> %2d  peak %7ld kB  resident %7ld kB  heap in use %7ld kB  span tables %6ld kB\n", k,
          m.from, m.to, m.memory.peakKb, m.memory.residentKb, m.memory.heapKb, m.memory.spansKb);
      std::fflush(stdout);
    }
    scene = now;
#ifdef VARNOSK_SOAK_PLANTED_LEAK
    static std::vector<std::unique_ptr<char[]>> kept;
    if (kept.capacity() == 0) kept.reserve(static_cast<size_t>(o.frames) + 1);
    kept.push_back(std::make_unique<char[]>(VARNOSK_SOAK_PLANTED_LEAK));
#endif
    // The headless backend keeps every call it logs for tests to read; an hour
    // of them is the backend's memory, not the game's.
    plat::headless::ClearCallLog();
  };
  const sim::RunReport report = sim::RunSimulation(o, hooks);
  std::printf("%d frames (%.0f s of game time), %zu scenes entered%s\n", report.framesRun, report.framesRun / 60.0,
              report.sceneLog.size(), report.quit ? ", quit early" : "");

  const soak::Verdict verdict = soak::Judge(marks, report.framesRun, report.quit, report.stalled);
  for (const std::string& line : verdict.lines) std::printf("%s\n", line.c_str());
  return verdict.ok ? 0 : 1;
}
