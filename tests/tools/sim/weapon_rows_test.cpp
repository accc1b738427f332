// The runner's record of the weapon rows a run reaches: one name per row (and
// per shot column) of the game's tables, and a count that each pass bumps for
// the row that hit or locked, and for no row of a table of its own.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/common/player_records.h"
#include "game/enemies/squads.h"
#include "game/player/bomb.h"
#include "game/player/lock_on.h"
#include "game/player/missiles.h"
#include "game/player/shot_targets.h"
#include "tests/game/player/player_fixture.h"
#include "tools/sim/runner.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/weapon_rows.h"

namespace {

TEST(WeaponRows, EveryRowAndShotColumnHasANameOfItsOwnTarget) {
  size_t expected = BlastTargetRows.size() + EnemyLockRows.size() + BossLockRows.size() + HomingMissileRows.size();
  for (const ShotTargetRow& row : ShotTargetRows)
    for (const ShotCell& cell : row.cells) expected += cell.hits ? 1 : 0;
  const std::vector<std::string>& names = sim::WeaponRowNames();
  EXPECT_EQ(names.size(), expected);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "two rows share a name";
  for (const std::string& name : names)
    EXPECT_EQ(name.find(" row "), std::string::npos) << name << ": a target the runner has no name for";
  EXPECT_EQ(names.front(), "shot Zak10 wide");
  EXPECT_EQ(names.back(), "missile Boss7R");
}

using ReachedList = std::vector<std::pair<std::string, int64_t>>;
ReachedList Pairs(const std::vector<sim::ReachedRow>& rows) {
  ReachedList out;
  for (const sim::ReachedRow& r : rows) out.emplace_back(r.name, r.count);
  return out;
}

// One weapon against one target placed in its box, with no frame time: the
// missile stays where it is placed.
struct Case {
  const char* row;
  void (*place)();
  void (*pass)();
};
const Case kCases[] = {
    {"shot Zak10 centre",
     [] {
       CentreStreamTable[1] = {200, 220, 0, 20, 1};
     },
     [] { RunShotPass(ShotTargetRows); }},
    {"shot Zak10 wide",
     [] {
       WideShotTable[1] = {200, 222, 0, 20, 1};
     },
     [] { RunShotPass(ShotTargetRows); }},
    {"blast Zak10", [] { BombBlastTable[0] = {.x = 200, .y = 200, .speed = 0, .active = 1}; },
     [] { RunBlastPass(BlastTargetRows); }},
    {"lock Zak3",
     [] {
       Zak3Table[0].x = 200;
       Zak3Table[0].y = 150;
       LockSight = {170, 120};
     },
     [] { RunEnemyLockScan(EnemyLockRows); }},
    {"boss lock Boss2",
     [] {
       Boss2.X = 300;
       Boss2.Y = 30;
       LockSight = {300 + 100 - 60, 30 + 100 - 47};
     },
     LockOnBosses},
    {"missile Zak3",
     [] {
       LockMarkerTable(LockTarget::Zak3)[0] = {300, 100, 1};
       HomingMissileTable(LockTarget::Zak3)[0] = {.x = 320, .y = 125, .active = 1, .speed = 600};
     },
     [] { UpdateHomingMissiles(*HomingMissileRowOf(LockTarget::Zak3)); }},
};

TEST(WeaponRows, EachPassCountsTheRowThatHitOrLocked) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.row);
    StartPlay(1, 0.0f);
    Zak10Table[0].x = 200;
    Zak10Table[0].y = 200;
    c.place();
    const sim::WeaponRowCount count;
    c.pass();
    EXPECT_EQ(Pairs(count.Reached()), (ReachedList{{c.row, 1}}));
  }
}

TEST(WeaponRows, APassOverATableOfItsOwnOrAfterTheCountIsNotCounted) {
  StartPlay(1, 0.0f);
  Zak10Table[0].x = 200;
  Zak10Table[0].y = 200;
  const ShotTargetRow ownRow = ShotTargetRows[0];
  {
    const sim::WeaponRowCount count;
    CentreStreamTable[1] = {200, 220, 0, 20, 1};
    RunShotPass({&ownRow, 1});
    EXPECT_TRUE(count.Reached().empty()) << "a row outside the game's table";
  }
  CentreStreamTable[1] = {200, 220, 0, 20, 1};
  RunShotPass(ShotTargetRows);  // no count alive: nothing watches
  const sim::WeaponRowCount count;
  EXPECT_TRUE(count.Reached().empty()) << "a new count starts from none";
}

// The runner's --reached-rows file is the record of the run it reports, and
// reads back as its rows: the stage 1 run with its bomb among the Zak4.
TEST(WeaponRows, TheRunnerWritesTheRowsItsRunReached) {
  char pattern[] = "/tmp/varnosk-rows-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  const std::string path = (dir / "run.rows").string();
  sim::Options options;
  std::string error;
  ASSERT_TRUE(sim::ParseArguments(
      {"@" + std::string(VARNOSK_GOLDEN_DIR) + "/ship2-stage1-bomb-60hz.args", "--reached-rows", path}, &options,
      &error))
      << error;
  const sim::RunReport report = sim::RunSimulation(options);
  std::ifstream in(path, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(report.errors.empty());
  EXPECT_EQ(text, sim::ReachedRowsText(report.reachedRows));
  const std::vector<std::string> names = sim::ReachedRowNames(text);
  ASSERT_EQ(names.size(), report.reachedRows.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], report.reachedRows[i].name);
  EXPECT_NE(std::find(names.begin(), names.end(), "blast Zak4"), names.end()) << text;
}

}  // namespace
