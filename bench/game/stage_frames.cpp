// Speed of the stage frames of the whole game, played through the runner as
// the chain test plays it (125 ms frames, every stage to its boss's time-out):
// the heaviest stage frame (most enemies and bullets alive) and the mean stage
// frame, each as a share of the 16.7 ms that one frame of 60 a second may take.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <chrono>
#include <cstdio>

#include "bench/best_of_reporter.h"
#include "engine/system/system_state.h"
#include "tools/sim/chain.h"
#include "tools/sim/runner.h"

namespace {

constexpr double FrameBudgetNs = 1e9 / 60.0;

struct ChainTimes {
  int heaviestFrame = 0, heaviestScene = 0, heaviestLive = -1;
  double heaviestNs = 0, stageNs = 0;
  int stageFrames = 0;
  int slowestFrame = 0;  // for comparison: the stage frame that took longest
  double slowestNs = 0;
};
ChainTimes g_best;
double g_bestMeanNs = 1e300;

bool IsStage(int scene) { return scene >= 2 && scene <= 9; }

// One chain run, each frame timed from the end of the one before: the runner's
// own work between frames (the clock step, the queued keys) is in it too.
ChainTimes TimeChain() {
  using Clock = std::chrono::steady_clock;
  ChainTimes t;
  int scene = 0;
  Clock::time_point last = Clock::now();
  sim::RunHooks hooks;
  hooks.afterFrame = [&](int k) {
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - last).count();
    if (IsStage(scene)) {
      t.stageNs += ns;
      ++t.stageFrames;
      const int live = sim::CountLive().Hostile();
      if (live > t.heaviestLive) {
        t.heaviestFrame = k;
        t.heaviestScene = scene;
        t.heaviestLive = live;
        t.heaviestNs = ns;
      }
      if (ns > t.slowestNs) {
        t.slowestFrame = k;
        t.slowestNs = ns;
      }
    }
    scene = SystemState.SceneId;  // the scene that the next frame runs
    last = Clock::now();
  };
  sim::RunSimulation(sim::ChainOptions(125.0, sim::ChainFramesAt125Ms), hooks);
  return t;
}

void BM_HeaviestStageFrame(benchmark::State& state) {
  for (auto _ : state) {
    const ChainTimes t = TimeChain();
    state.SetIterationTime(t.heaviestNs / 1e9);
    // The best of the runs, for each figure on its own (the machine may be shared).
    const double mean = t.stageNs / t.stageFrames;
    if (g_best.heaviestLive < 0 || t.heaviestNs < g_best.heaviestNs) g_best = t;
    if (mean < g_bestMeanNs) g_bestMeanNs = mean;
    state.counters["frame"] = t.heaviestFrame;
    state.counters["live"] = t.heaviestLive;
    state.counters["mean_us"] = mean / 1e3;
  }
}
BENCHMARK(BM_HeaviestStageFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  // One core: the measurement is of the game's own single thread.
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  sched_setaffinity(0, sizeof one, &one);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (g_best.heaviestLive >= 0) {
    const double ratio = g_best.heaviestNs / FrameBudgetNs;
    const double mean = g_bestMeanNs;
    std::printf(
        "\nHeaviest stage frame: frame %d (scene %d, %d enemies and bullets alive): %.3f ms = %.3f of the "
        "16.7 ms frame budget (goal < 0.12) %s\n",
        g_best.heaviestFrame, g_best.heaviestScene, g_best.heaviestLive, g_best.heaviestNs / 1e6, ratio,
        bench::AsShown(ratio, 3) < 0.12 ? "ok" : "OVER");
    std::printf("Mean stage frame: %.3f ms = %.3f of the budget\n", mean / 1e6, mean / FrameBudgetNs);
    std::printf("Slowest stage frame of that run: frame %d, %.3f ms\n", g_best.slowestFrame, g_best.slowestNs / 1e6);
  }
  benchmark::Shutdown();
  return 0;
}
