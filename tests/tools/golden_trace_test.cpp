// The whole game against its recorded traces: each run's script (an argument
// file of the runner) is played in-process and every frame's trace line is
// compared with the golden one. A difference names the first frame and the
// first column that differ. scripts/golden-traces writes the files anew.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/sim/object_tables.h"
#include "tools/sim/runner.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/trace.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

class GoldenTrace : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenTrace, EveryFrameMatchesTheRecordedTrace) {
  const std::string base = std::string(VARNOSK_GOLDEN_DIR) + "/" + GetParam();
  sim::Options options;
  std::string error;
  ASSERT_TRUE(sim::ParseArguments({"@" + base + ".args"}, &options, &error)) << error;
  const std::vector<std::string> golden = Lines(Read(base + ".trace"));
  ASSERT_FALSE(golden.empty()) << "no trace at " << base << ".trace";
  ASSERT_EQ(golden[0], sim::TraceHeader()) << "the trace's columns changed";

  sim::TraceDifference first;
  sim::RunHooks hooks;
  hooks.afterFrame = [&](int frame) {
    if (first.frame != 0) return;
    const std::string expected = static_cast<size_t>(frame) < golden.size() ? golden[frame] : "";
    first = sim::CompareTraceLine(frame, expected, sim::TraceLine(frame));
  };
  const sim::RunReport report = sim::RunSimulation(options, hooks);

  EXPECT_EQ(first.frame, 0) << "first difference at frame " << first.frame << ", column " << first.column
                            << ": recorded " << first.expected << ", now " << first.actual;
  EXPECT_EQ(report.framesRun + 1, static_cast<int>(golden.size())) << "frames run against lines recorded";
}

// The trace finds a one-pixel move of one enemy in the frame it happens, and
// names the column that holds it.
TEST(GoldenTraceCompare, OnePixelOfOneEnemyIsFoundAtItsFrame) {
  const std::string base = std::string(VARNOSK_GOLDEN_DIR) + "/ship1-chain-125ms";
  sim::Options options;
  std::string error;
  ASSERT_TRUE(sim::ParseArguments({"@" + base + ".args", "--frames", "400"}, &options, &error)) << error;
  const std::vector<std::string> golden = Lines(Read(base + ".trace"));
  ASSERT_GT(golden.size(), 400u);

  int moved = 0;
  sim::TraceDifference first;
  sim::RunHooks hooks;
  hooks.afterFrame = [&](int frame) {
    if (moved == 0 && frame >= 100) {
      sim::ForEachObjectTable([&](sim::Family family, auto* table, int slots) {
        if (family != sim::Family::SquadKinds || moved) return;
        for (int i = 0; i < slots; ++i)
          if (table[i].active) {
            table[i].x += 1.0f;
            moved = frame;
            return;
          }
      });
    }
    if (first.frame == 0) first = sim::CompareTraceLine(frame, golden[frame], sim::TraceLine(frame));
  };
  sim::RunSimulation(options, hooks);
  ASSERT_NE(moved, 0) << "no squad enemy flew in the first 400 frames";
  EXPECT_EQ(first.frame, moved);
  EXPECT_EQ(first.column, "enemies");
}

TEST(GoldenTraceCompare, NamesTheFirstColumnThatDiffers) {
  struct Case {
    const char* expected;
    const char* actual;
    int frame;
    const char* column;
  };
  const Case cases[] = {
      {"7 2 100 111 aaaa bbbb -", "7 2 100 111 aaaa bbbb -", 0, ""},
      {"7 2 100 111 aaaa bbbb -", "7 2 110 111 aaaa bbbc -", 7, "score"},
      {"7 2 100 111 aaaa bbbb -", "7 2 100 111 aaaa bbbc -", 7, "game"},
      {"8 2 100 111 aaaa bbbb 0000 0000 0000 0000 0000 0000 12345678",
       "8 2 100 111 aaaa bbbb 0000 0000 0000 0000 0000 0000 12345679", 8, "screen"},
      {"", "9 2 100 111 aaaa", 9, "line"},
      {"9 2 100 111 aaaa", "", 9, "line"},
  };
  for (const Case& c : cases) {
    const sim::TraceDifference d = sim::CompareTraceLine(c.frame ? c.frame : 1, c.expected, c.actual);
    EXPECT_EQ(d.frame, c.frame) << c.actual;
    EXPECT_EQ(d.column, c.column) << c.actual;
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, GoldenTrace,
                         ::testing::Values("ship1-chain-125ms", "ship2-stages1-3-50ms", "ship1-stage1-60hz"),
                         [](const auto& info) {
                           std::string name;
                           for (const char* c = info.param; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
