// The whole game against its recorded runs: every run in the golden folder
// (NAME.args, an argument file of the runner) is played in-process; every
// frame's trace line is compared with the one in NAME.trace, and the weapon
// rows the run reaches with NAME.rows. A difference names the first frame and
// the first column that differ. The runs together must reach every row of the
// weapons' tables but those the stage chain never brings on.
// scripts/golden-traces writes the records anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tools/sim/object_tables.h"
#include "tools/sim/runner.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/trace.h"
#include "tools/sim/weapon_rows.h"

namespace {

constexpr const char* Rerecord = "; a change that is meant is recorded with scripts/golden-traces";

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

std::string GoldenPath(const std::string& name) { return std::string(VARNOSK_GOLDEN_DIR) + "/" + name; }

// The names (without extension) of the golden folder's files of one kind, sorted.
std::vector<std::string> GoldenFiles(const std::string& extension) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(VARNOSK_GOLDEN_DIR, error))
    if (entry.path().extension() == extension) names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> GoldenRuns() { return GoldenFiles(".args"); }

class GoldenTrace : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenTrace, EveryFrameMatchesTheRecordedTrace) {
  const std::string base = GoldenPath(GetParam());
  sim::Options options;
  std::string error;
  ASSERT_TRUE(sim::ParseArguments({"@" + base + ".args"}, &options, &error)) << error;
  const std::vector<std::string> golden = Lines(Read(base + ".trace"));
  ASSERT_FALSE(golden.empty()) << "no trace at " << base << ".trace" << Rerecord;
  ASSERT_EQ(golden[0], sim::TraceHeader()) << "the trace's columns changed" << Rerecord;

  sim::TraceDifference first;
  sim::RunHooks hooks;
  hooks.afterFrame = [&](int frame) {
    if (first.frame != 0) return;
    const std::string expected = static_cast<size_t>(frame) < golden.size() ? golden[frame] : "";
    first = sim::CompareTraceLine(frame, expected, sim::TraceLine(frame));
  };
  const sim::RunReport report = sim::RunSimulation(options, hooks);

  EXPECT_EQ(first.frame, 0) << "first difference at frame " << first.frame << ", column " << first.column
                            << ": recorded " << first.expected << ", now " << first.actual << Rerecord;
  EXPECT_EQ(report.framesRun + 1, static_cast<int>(golden.size())) << "frames run against lines recorded" << Rerecord;
  EXPECT_EQ(sim::ReachedRowsText(report.reachedRows), Read(base + ".rows"))
      << "the weapon rows the run reaches differ from " << base << ".rows" << Rerecord;
}

// The trace finds a one-pixel move of one enemy in the frame it happens, and
// names the column that holds it.
TEST(GoldenTraceCompare, OnePixelOfOneEnemyIsFoundAtItsFrame) {
  const std::string base = GoldenPath("ship1-chain-125ms");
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

// Every run of the folder, named by the letters and digits of its file name.
INSTANTIATE_TEST_SUITE_P(Runs, GoldenTrace, ::testing::ValuesIn(GoldenRuns()), [](const auto& info) {
  std::string name;
  for (char c : info.param)
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
});

// A script without its records is never compared; records without their
// script are left over from a run that is gone.
TEST(GoldenRuns, EveryRunHasItsRecordsAndEveryRecordItsRun) {
  const std::vector<std::string> runs = GoldenRuns();
  ASSERT_FALSE(runs.empty()) << "no runs (*.args) in " << VARNOSK_GOLDEN_DIR;
  const std::set<std::string> known(runs.begin(), runs.end());
  for (const char* extension : {".trace", ".rows"}) {
    const std::vector<std::string> records = GoldenFiles(extension);
    for (const std::string& run : runs)
      EXPECT_TRUE(std::binary_search(records.begin(), records.end(), run))
          << run << ".args has no " << extension << "; scripts/golden-traces records it";
    for (const std::string& record : records)
      EXPECT_TRUE(known.count(record)) << record << extension << " has no " << record << ".args: remove it";
  }
}

// The rows that no golden run can reach, and why. Every other row must be
// reached by one run at least, so that a change of its boxes or points moves
// a recorded trace.
struct NeverReached {
  const char* row;
  const char* why;
};
constexpr const char* NoStageSpawnsZak50Fall =
    "no stage spawns Zak50Fall (its centre and side boxes and its blast box are empty besides)";
constexpr const char* NoStageSpawnsZak60 = "no stage spawns Zak60";
constexpr const char* NoSide10Streams =
    "the vx-10 side streams never fire: the power item switches on the vx-4 streams only";
constexpr const char* NoStage8 = "Boss8 is stage 8's boss, and the stage chain never enters scene 9";
constexpr NeverReached NeverReachedRows[] = {
    {"shot Zak50Fall wide", NoStageSpawnsZak50Fall},
    {"shot Zak50Fall centre", NoStageSpawnsZak50Fall},
    {"shot Zak50Fall side4", NoStageSpawnsZak50Fall},
    {"blast Zak50Fall", NoStageSpawnsZak50Fall},
    {"shot Zak60 wide", NoStageSpawnsZak60},
    {"shot Zak60 centre", NoStageSpawnsZak60},
    {"shot Zak60 side4", NoStageSpawnsZak60},
    {"shot Boss1 side10", NoSide10Streams},
    {"shot Boss2 side10", NoSide10Streams},
    {"shot Boss3 side10", NoSide10Streams},
    {"shot Boss4 side10", NoSide10Streams},
    {"shot Boss5 side10", NoSide10Streams},
    {"shot Boss6 side10", NoSide10Streams},
    {"shot Boss7 side10", NoSide10Streams},
    {"shot Boss8 wide", NoStage8},
    {"shot Boss8 centre", NoStage8},
    {"shot Boss8 side4", NoStage8},
    {"shot Boss8 side10", NoStage8},
    {"blast Boss8", NoStage8},
};

// Read from the recorded rows, which each run's test holds to what the run reaches.
TEST(GoldenRuns, ReachEveryWeaponRowTheStageChainBringsOn) {
  std::set<std::string> reached;
  for (const std::string& run : GoldenRuns())
    for (std::string& row : sim::ReachedRowNames(Read(GoldenPath(run) + ".rows"))) reached.insert(std::move(row));
  const std::vector<std::string>& rows = sim::WeaponRowNames();
  std::set<std::string> never;
  for (const NeverReached& n : NeverReachedRows) {
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), n.row) != rows.end()) << n.row << " is no row of the tables";
    EXPECT_FALSE(reached.count(n.row)) << n.row << " is reached by a golden run, though " << n.why;
    never.insert(n.row);
  }
  std::string unreached;
  for (const std::string& row : rows)
    if (!reached.count(row) && !never.count(row)) unreached += "\n  " + row;
  EXPECT_EQ(unreached, "") << "no golden run reaches these rows; add a run (tests/tools/golden/*.args) that "
                              "does and record it with scripts/golden-traces, or say in NeverReachedRows why "
                              "the stage chain never brings the row on";
}

}  // namespace
