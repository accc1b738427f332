// FluidSynth's error lines as a soundfont's load keeps them: FluidSynth logs from whichever thread
// meets the error (its samples load on OpenMP's threads), so lines logged at once from many
// threads leave one of them whole as the load's reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/mci_internal.h"

namespace {

// fluidsynth.h's FLUID_ERR, which this layer's tests do not include.
constexpr int kFluidError = 1;

TEST(FluidErrors, LinesLoggedFromManyThreadsKeepTheFirstWhole) {
  std::vector<std::string> lines;
  for (int i = 0; i < 8; ++i) lines.push_back("line " + std::to_string(i) + " " + std::string(200, char('a' + i)));
  for (int round = 0; round < 50; ++round) {
    plat::KeepFluidErrors();
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (const std::string& line : lines)
      threads.emplace_back([&go, &line] {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < 200; ++i) plat::FluidErrorLine(kFluidError, line.c_str());
      });
    go = true;
    for (std::thread& t : threads) t.join();
    const std::string kept = plat::StopKeepingFluidErrors();
    ASSERT_NE(std::find(lines.begin(), lines.end(), kept), lines.end()) << "round " << round << ": " << kept;
  }
  // A load that logs nothing has no reason of FluidSynth's.
  plat::KeepFluidErrors();
  EXPECT_EQ(plat::StopKeepingFluidErrors(), "");
}

}  // namespace
