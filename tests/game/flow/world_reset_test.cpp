// ResetWorld and ResetNewGame: which fields each sets and which it keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "engine/system/random.h"
#include "game/common/game_state.h"
#include "game/common/player_records.h"
#include "game/flow/backgrounds.h"
#include "game/flow/game_reset.h"
#include "game/flow/parade.h"
#include "game/flow/world_reset.h"
#include "tools/sim/object_tables.h"

namespace {

// Sentinels written into the fields before each reset; a row marked kKept in kFields expects its
// field to read back one of these two values.
constexpr int32_t kSentinelInt = 77;
constexpr float kSentinelFloat = 7.5f;

// Every field holds a value no reset writes, so "kept" can be told apart.
void FillGameState() {
  // Writes go through this reference, so they land in the global GameState that the resets act on.
  GameStateRecord& g = GameState;
  // Only fields listed here, in the float list below or in the two arrays get a sentinel. A field
  // added to kFields but not filled would be checked against whatever the previous reset left in
  // it.
  int32_t* ints[] = {&g.BankFrame,
                     &g.BankStep,
                     &g.StreamFireTick,
                     &g.WideFireTick,
                     &g.Score,
                     &g.HighScore,
                     &g.Lives,
                     &g.BombActive,
                     &g.BombTick,
                     &g.BombStock,
                     &g.BombBlastCount,
                     &g.PlayerAlive,
                     &g.GameOver,
                     &g.Paused,
                     &g.ContinuePrompt,
                     &g.ContinueDeclined,
                     &g.RespawnGrace,
                     &g.RespawnBlinkTimer,
                     &g.RespawnBlinkPhase,
                     &g.StreakBackground,
                     &g.MuzzleFlash,
                     &g.ShotEnabled,
                     &g.MissileEnabled,
                     &g.ExplosionBlendMode,
                     &g.ShipType};
  for (int32_t* p : ints) *p = kSentinelInt;
  // Each of the three entries in VolleyCounts and ActiveShotCounts gets the int sentinel, although
  // kFields checks only VolleyCounts[2] and ActiveShotCounts[0].
  for (int i = 0; i < 3; ++i) g.VolleyCounts[i] = g.ActiveShotCounts[i] = kSentinelInt;
  // These five float fields must match the names that SentinelFor treats as floats, or a kept
  // field would be compared with the wrong sentinel.
  for (float* p : {&g.PlayerX, &g.PlayerY, &g.PlayerVX, &g.PlayerVY, &g.StageClock}) *p = kSentinelFloat;
  // InputLock lives outside GameState, but it is filled here so that the same table can check that
  // both resets clear it.
  InputLock = kSentinelInt;
}

// The comparisons are exact, so -12345 must never be a value that a reset really writes.
constexpr double kKept = -12345;  // marks a field the reset must leave alone

// Each row reads its field through a lambda that returns a double. That lets int32 and float
// fields share one table, and the sentinels and expected values all convert to double exactly.
struct FieldCase {
  const char* name;
  std::function<double()> read;
  double afterWorld;    // kKept: sentinel stays
  double afterNewGame;  // after ResetWorld then ResetNewGame
};

// One row per field, with both outcomes. For example, Lives keeps 77 through ResetWorld and
// becomes 111 after ResetNewGame, while HighScore keeps 77 through both.
const FieldCase kFields[] = {
    {"BankFrame", [] { return GameState.BankFrame; }, 3, 3},
    {"BankStep", [] { return GameState.BankStep; }, 0, 0},
    {"PlayerX", [] { return GameState.PlayerX; }, kKept, 290},
    {"PlayerY", [] { return GameState.PlayerY; }, kKept, 210},
    {"PlayerVX", [] { return GameState.PlayerVX; }, 0, 0},
    {"PlayerVY", [] { return GameState.PlayerVY; }, 0, 0},
    {"StreamFireTick", [] { return GameState.StreamFireTick; }, 0, 0},
    {"WideFireTick", [] { return GameState.WideFireTick; }, 0, 0},
    {"VolleyCounts[2]", [] { return GameState.VolleyCounts[2]; }, 0, 0},
    {"ActiveShotCounts[0]", [] { return GameState.ActiveShotCounts[0]; }, 0, 0},
    {"Score", [] { return GameState.Score; }, kKept, 0},
    {"HighScore", [] { return GameState.HighScore; }, kKept, kKept},
    {"Lives", [] { return GameState.Lives; }, kKept, 111},
    {"StageClock", [] { return GameState.StageClock; }, 0, 0},
    {"BombActive", [] { return GameState.BombActive; }, 0, 0},
    {"BombTick", [] { return GameState.BombTick; }, 0, 0},
    {"BombStock", [] { return GameState.BombStock; }, kKept, 5},
    {"BombBlastCount", [] { return GameState.BombBlastCount; }, 0, 0},
    {"PlayerAlive", [] { return GameState.PlayerAlive; }, 1, 1},
    {"GameOver", [] { return GameState.GameOver; }, 0, 0},
    {"Paused", [] { return GameState.Paused; }, 0, 0},
    {"ContinuePrompt", [] { return GameState.ContinuePrompt; }, 0, 0},
    {"ContinueDeclined", [] { return GameState.ContinueDeclined; }, 0, 0},
    {"RespawnGrace", [] { return GameState.RespawnGrace; }, 0, 0},
    {"RespawnBlinkTimer", [] { return GameState.RespawnBlinkTimer; }, 0, 0},
    {"RespawnBlinkPhase", [] { return GameState.RespawnBlinkPhase; }, 0, 0},
    {"StreakBackground", [] { return GameState.StreakBackground; }, kKept, kKept},
    {"MuzzleFlash", [] { return GameState.MuzzleFlash; }, 0, 0},
    {"ShotEnabled", [] { return GameState.ShotEnabled; }, 1, 1},
    {"MissileEnabled", [] { return GameState.MissileEnabled; }, 1, 1},
    {"ExplosionBlendMode", [] { return GameState.ExplosionBlendMode; }, kKept, kKept},
    {"ShipType", [] { return GameState.ShipType; }, kKept, kKept},
    {"InputLock", [] { return InputLock; }, 0, 0},
};

// Chooses the sentinel by the field's name: "PlayerX" gives 7.5 and "Score" gives 77. A new float
// field needs its name added here as well as in FillGameState.
double SentinelFor(const FieldCase& c) {
  const std::string name = c.name;
  const bool isFloat =
      name == "PlayerX" || name == "PlayerY" || name == "PlayerVX" || name == "PlayerVY" || name == "StageClock";
  return isFloat ? kSentinelFloat : kSentinelInt;
}

class ResetTest : public ::testing::Test {
 protected:
  // The order is records reset, the random generator seeded with 1, then the sentinels written, so
  // every test starts from the same state.
  void SetUp() override {
    ResetGameRecords();
    varnosk::RandomSeed(1);
    FillGameState();
  }
};

TEST_F(ResetTest, GameStateFieldsAfterEachReset) {
  ResetWorld();
  for (const FieldCase& c : kFields) {
    // A kKept row expects its sentinel back; any other row expects the value it lists.
    const double want = c.afterWorld == kKept ? SentinelFor(c) : c.afterWorld;
    EXPECT_EQ(c.read(), want) << "ResetWorld: " << c.name;
  }
  // The first ResetWorld overwrote the sentinels. Refilling them means the second check starts
  // from sentinels too, rather than from that reset's output.
  FillGameState();
  ResetWorld();
  ResetNewGame();
  for (const FieldCase& c : kFields) {
    const double want = c.afterNewGame == kKept ? SentinelFor(c) : c.afterNewGame;
    EXPECT_EQ(c.read(), want) << "ResetWorld + ResetNewGame: " << c.name;
  }
}

TEST_F(ResetTest, BossesGetStartingHitPointsAndPark) {
  // Starting hit points in BossStates order: BossStates[0] gets 520, and BossStates[4] through
  // BossStates[7] each get 1000.
  const float hitPoints[8] = {520, 600, 600, 800, 1000, 1000, 1000, 1000};
  for (BossStateRecord* b : BossStates) {
    // Every boss field is set to 9, so a zero read after the reset shows that the reset wrote it.
    b->SmokeCycle = b->SmokeFrame = b->AttackCounter = b->HitGate = b->HitFlag = 9;
    b->X = b->Y = b->ScriptClock = b->DefeatClock = b->HitPoints = 9.0f;
  }
  ResetWorld();
  for (int i = 0; i < 8; ++i) {
    const BossStateRecord& b = *BossStates[i];
    SCOPED_TRACE("Boss" + std::to_string(i + 1));
    EXPECT_EQ(b.HitPoints, hitPoints[i]);
    EXPECT_EQ(b.X, -500.0f);
    EXPECT_EQ(b.Y, 500.0f);
    // One sum checks all five counters at once; a failure names the boss through SCOPED_TRACE but
    // not which counter.
    EXPECT_EQ(b.SmokeCycle + b.SmokeFrame + b.AttackCounter + b.HitGate + b.HitFlag, 0);
    EXPECT_EQ(b.ScriptClock, 0.0f);
    EXPECT_EQ(b.DefeatClock, 0.0f);
  }
}

TEST_F(ResetTest, WorldResetLeavesTilesAndNewGameRestacksThem) {
  for (BackgroundTileTable& t : BackgroundTileTables)
    for (BackgroundTile& tile : t.tiles) tile = {100.0f, 33.0f};
  ResetWorld();
  // One sample tile is enough to show that ResetWorld does not move the tiles.
  EXPECT_EQ(BackgroundTileTables[3].tiles[2].Y, 33.0f);
  ResetNewGame();
  for (const BackgroundTileTable& t : BackgroundTileTables)
    for (int i = 0; i < BackgroundTilesPerTable; ++i) {
      EXPECT_EQ(t.tiles[i].X, -500.0f);
      // Tile i is restacked at Y = -480 * i: tile 0 at 0, tile 2 at -960, and each tile at X -500.
      EXPECT_EQ(t.tiles[i].Y, -480.0f * i);
    }
}

// The bounds are inclusive: Kind 0 to 6, X 100 to 639, Y 0 to 479 and VY 100 to 199.
TEST_F(ResetTest, StreaksScatterOverTheWholeField) {
  ResetWorld();
  for (const StreakParticle& s : Streaks) {
    EXPECT_GE(s.Kind, 0);
    EXPECT_LE(s.Kind, 6);
    EXPECT_GE(s.X, 100.0f);
    EXPECT_LE(s.X, 639.0f);
    EXPECT_GE(s.Y, 0.0f);
    EXPECT_LE(s.Y, 479.0f);
    EXPECT_GE(s.VY, 100.0f);
    EXPECT_LE(s.VY, 199.0f);
  }
}

TEST_F(ResetTest, ParadeParksAndForgetsItsSpeed) {
  // Every field starts away from its reset value, so each of the five checks below shows a write.
  for (ParadeEntry& e : ParadeEntries) e = {123, 100.0f, 20.0f, 178.0f, 1};
  ResetWorld();
  for (const ParadeEntry& e : ParadeEntries) {
    EXPECT_EQ(e.Tick, 0);
    EXPECT_EQ(e.X, -500.0f);
    EXPECT_EQ(e.Y, 500.0f);
    EXPECT_EQ(e.Speed, 0.0f);
    EXPECT_EQ(e.Active, 0);
  }
}

TEST_F(ResetTest, PowerItemKeepsSideStreamsBetweenStagesOnly) {
  PowerItem = {200.0f, 100.0f, 150.0f, 1, 1, 1, 1, 4};
  ResetWorld();
  EXPECT_EQ(PowerItem.x, -500.0f);
  EXPECT_EQ(PowerItem.y, 500.0f);
  // The sum is 0.0 when fallSpeed, present and taken are all reset to 0.
  EXPECT_EQ(PowerItem.fallSpeed + PowerItem.present + PowerItem.taken, 0.0f);
  // The side streams and the spawn count survive a stage reset; the checks after ResetNewGame show
  // it clearing them.
  EXPECT_EQ(PowerItem.sideStreams4, 1);
  EXPECT_EQ(PowerItem.spawnCount, 4);
  ResetNewGame();
  EXPECT_EQ(PowerItem.sideStreams4, 0);
  EXPECT_EQ(PowerItem.sideStreams10, 0);
  EXPECT_EQ(PowerItem.spawnCount, 0);
  EXPECT_EQ(PowerItem.x, -500.0f);
}

TEST_F(ResetTest, WeaponTablesPark) {
  CentreStreamTable[5] = {250, 100, 0, 20, 1};
  BombBlastTable[79] = {300, 200, 30, 1, 1.0f, 2.0f, 0.5f};
  DeathBurstTable[3].active = 1;
  DeathBurstTable[3].burstClock = 12;
  LockMarkerTable(LockTarget::Boss6R)[8] = {10, 20, 1};
  HomingMissileTable(LockTarget::Zak41Climb)[4].active = 1;
  LockSight = {250, 50};
  ResetWorld();
  EXPECT_EQ(CentreStreamTable[5].x, -500);
  EXPECT_EQ(CentreStreamTable[5].y, 500);
  EXPECT_EQ(CentreStreamTable[5].active, 0);
  EXPECT_EQ(BombBlastTable[79].x, -500);
  EXPECT_EQ(BombBlastTable[79].active, 0);
  // The reset angle is -3 degrees in radians, about -0.05236. EXPECT_FLOAT_EQ allows the rounding
  // of the float conversion.
  EXPECT_FLOAT_EQ(BombBlastTable[79].angle, static_cast<float>(-3 * M_PI / 180));
  EXPECT_EQ(DeathBurstTable[3].active, 0);
  EXPECT_EQ(DeathBurstTable[3].burstClock, 0);
  EXPECT_EQ(DeathBurstTable[3].x, -500.0f);
  EXPECT_EQ(LockMarkerTable(LockTarget::Boss6R)[8].active, 0);
  EXPECT_EQ(LockMarkerTable(LockTarget::Boss6R)[8].x, -500);
  EXPECT_EQ(HomingMissileTable(LockTarget::Zak41Climb)[4].active, 0);
  EXPECT_EQ(LockSight.x, -500);
  EXPECT_EQ(LockSight.y, 500);
}

// Every slot of every family's roster, the enemies' and bosses' as well as
// the player's: a family left out of the reset would keep its live slots
// into the next stage.
TEST_F(ResetTest, EverySlotOfEveryFamilyIsFreedAndPutOutsideTheField) {
  int tables = 0;
  // The callback runs once per table, with its family, a pointer to its slots and the slot count.
  // The generic lambda needs each table's element type to have active and x members.
  sim::ForEachObjectTable([&](sim::Family, auto* table, int slots) {
    ++tables;
    for (int i = 0; i < slots; ++i) {
      table[i].active = 1;
      table[i].x = 200;
    }
  });
  ResetWorld();
  int left = 0;
  sim::ForEachObjectTable([&](sim::Family family, auto* table, int slots) {
    for (int i = 0; i < slots; ++i)
      if (table[i].active != 0 || table[i].x != -500) {
        // Every leftover slot is counted, but only the first five are reported, so one unreset
        // family does not flood the output.
        if (++left <= 5) ADD_FAILURE() << "family " << static_cast<int>(family) << " slot " << i;
      }
  });
  EXPECT_EQ(left, 0);
  // Without this count, a walk that visited no tables would leave left at 0 and pass.
  EXPECT_GT(tables, 200) << "the rosters are all visited";
}

TEST_F(ResetTest, TwoResetsInARowMatchOneApartFromTheStreaks) {
  ResetWorld();
  ResetNewGame();
  const GameStateRecord once = GameState;
  ResetWorld();
  ResetNewGame();
  // memcmp compares the whole record byte for byte, padding included. The streaks live outside
  // GameState, so their random positions do not enter this comparison.
  EXPECT_EQ(std::memcmp(&once, &GameState, sizeof once), 0);
}

}  // namespace
