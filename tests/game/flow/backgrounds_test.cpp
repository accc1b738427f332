// Background speeds by StageClock, the scroll pass and the falling streaks.
#include <gtest/gtest.h>

#include "engine/system/random.h"
#include "engine/system/system_state.h"
#include "game/common/game_state.h"
#include "game/flow/backgrounds.h"
#include "game/flow/game_reset.h"
#include "game/flow/world_reset.h"

namespace {

struct SpeedCase {
  int background;
  float clock;
  float speed;
};

// The ranges are closed: a shared bound adds both neighbours' speeds.
const SpeedCase kSpeeds[] = {
    {1, -100, 120}, {1, 0, 120},      {1, 5000, 120}, {2, -0.5f, 0},   {2, 0, 150},     {2, 499.9f, 150},
    {2, 500, 350},  {2, 500.1f, 200}, {2, 530, 500},  {2, 650, 1300},  {2, 1000, 1060}, {2, 1149, 360},
    {2, 1150, 560}, {2, 1151, 200},   {3, 500, 350},  {7, 1500, 200},  {4, 0, 150},     {4, 400, 350},
    {4, 650, 1000}, {4, 1000, 910},   {4, 1150, 540}, {4, 9000, 180},  {5, 999, 700},   {5, 1000, 1300},
    {5, 1100, 600}, {5, 1150, 1100},  {5, 1200, 500}, {6, 600, 350},   {6, 900, 910},   {6, 1000, 360},
    {6, 1150, 640}, {6, 1151, 280},   {8, 0, 490},    {8, 12345, 490},
};

// Background 2 uses 150 up to 500 and 200 from 500, so the clock at exactly 500 gives 150 + 200 =
// 350. At -0.5 no range holds the clock and the speed is 0. Background 8 is 490 at every clock.
TEST(BackgroundSpeed, SumsEveryClosedRangeHoldingTheClock) {
  for (const SpeedCase& c : kSpeeds)
    EXPECT_EQ(BackgroundSpeed(c.background, c.clock), c.speed) << "background " << c.background << " at " << c.clock;
}

class ScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameRecords();
    GameState.StageClock = 0.0f;
    SystemState.FrameDelta = 0.5f;
  }
  // Tables are numbered from 1 by background, so table(n) reads index n - 1.
  BackgroundTileTable& table(int n) { return BackgroundTileTables[n - 1]; }
};

// ResetNewGame stacks background 2's tiles at y = -480 × i. At clock 0 its speed of 150 px/s over
// 0.5 s adds 75.
TEST_F(ScrollTest, FirstPassAfterNewGameMovesTheColumnIntoTheField) {
  ResetNewGame();
  ScrollStageBackground2();
  for (int i = 0; i < BackgroundTilesPerTable; ++i) {
    EXPECT_EQ(table(2).tiles[i].X, 100.0f);
    EXPECT_EQ(table(2).tiles[i].Y, -480.0f * i + 75.0f);  // 150 px/s for 0.5 s
  }
  EXPECT_EQ(table(3).tiles[0].X, -500.0f) << "other backgrounds stay where they were";
}

TEST_F(ScrollTest, ZeroDeltaMovesNothing) {
  ResetNewGame();
  SystemState.FrameDelta = 0.0f;
  ScrollStageBackground1();
  // -1920 is tile 4's stacked start, -480 × 4.
  EXPECT_EQ(table(1).tiles[4].Y, -1920.0f);
}

// Tile 4 starts at -1920 + 1900 = -20. Background 8 moves 490 × 10 = 4900 px, and the restack puts
// the column back at -480 × i without carrying the overshoot.
TEST_F(ScrollTest, RestackWhenTheLastTileReachesTheTopEvenAfterALongFrame) {
  for (int i = 0; i < BackgroundTilesPerTable; ++i) table(8).tiles[i] = {100.0f, -480.0f * i + 1900.0f};
  SystemState.FrameDelta = 10.0f;  // 4900 px in one frame
  ScrollStageBackground8();
  for (int i = 0; i < BackgroundTilesPerTable; ++i) {
    EXPECT_EQ(table(8).tiles[i].X, 100.0f);
    EXPECT_EQ(table(8).tiles[i].Y, -480.0f * i);
  }
}

TEST_F(ScrollTest, RestackEndsThePassAtOnce) {
  // Tile 4 already at 0 from the start: the pass moves tile 0 and restacks.
  for (int i = 0; i < BackgroundTilesPerTable; ++i) table(1).tiles[i] = {100.0f, 0.0f};
  ScrollStageBackground1();
  for (int i = 0; i < BackgroundTilesPerTable; ++i) EXPECT_EQ(table(1).tiles[i].Y, -480.0f * i);
}

struct StreakCase {
  // A respawned streak gets a VY from base to base + range - 1.
  int range, base;
};
const StreakCase kStreaks[] = {{80, 80}, {120, 120}, {200, 150}, {220, 200}, {700, 500}};

TEST_F(ScrollTest, RespawnedStreaksStartAtTheTopWithinTheirSpeedRange) {
  for (const StreakCase& c : kStreaks) {
    // Reseeding per case keeps the random respawns repeatable. The checks read the fields as Kind,
    // X, Y and VY.
    varnosk::RandomSeed(7);
    for (StreakParticle& s : Streaks) s = {0, 300.0f, 479.0f, 100.0f};  // each leaves this pass
    SystemState.FrameDelta = 0.02f;
    UpdateFallingStreaks(c.range, c.base);
    for (const StreakParticle& s : Streaks) {
      EXPECT_GE(s.Kind, 0);
      EXPECT_LE(s.Kind, 6);
      EXPECT_GE(s.X, 100.0f);
      EXPECT_LE(s.X, 639.0f);
      EXPECT_LE(s.Y, 0.0f);
      EXPECT_GE(s.Y, -49.0f);
      EXPECT_GE(s.VY, static_cast<float>(c.base));
      EXPECT_LE(s.VY, static_cast<float>(c.base + c.range - 1));
    }
  }
}

TEST_F(ScrollTest, StreakOutsideTheFieldSidewaysRestartsAndOneInsideFalls) {
  varnosk::RandomSeed(3);
  for (StreakParticle& s : Streaks) s = {2, 300.0f, 100.0f, 100.0f};
  Streaks[0].X = 600.0f;  // respawned right of the field last pass
  SystemState.FrameDelta = 0.1f;
  UpdateFallingStreaks(80, 80);
  EXPECT_LE(Streaks[0].Y, 0.0f);
  // Streak 1 falls 100 × 0.1 = 10 px, from y 100 to 110, and keeps its kind.
  EXPECT_EQ(Streaks[1].Y, 110.0f);
  EXPECT_EQ(Streaks[1].Kind, 2);
}

}  // namespace
