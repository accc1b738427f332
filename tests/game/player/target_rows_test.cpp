// The game's own target rows, read back through the weapons: boxes met at
// their bounds and missed one pixel past them, on rows of every slot type.
#include <gtest/gtest.h>

#include "game/bosses/boss_body.h"
#include "game/common/game_state.h"
#include "game/enemies/lone_enemies.h"
#include "game/enemies/squads.h"
#include "game/enemies/waves.h"
#include "game/player/bomb.h"
#include "game/player/lock_on.h"
#include "game/player/missiles.h"
#include "game/player/player_shots.h"
#include "game/player/shot_targets.h"
#include "tests/game/player/player_fixture.h"

namespace {

enum Kind { Wide, Centre, L4, R4, L10, R10 };

// Puts a shot in slot 1 of its table so that after its move it lies at (x, y).
void ShotLandingAt(Kind kind, int x, int y) {
  const PlayerShotKind& k = PlayerShotKinds[kind];
  const int vx = k.vx;
  k.table[1] = {x - k.sideways * vx, y + 20 + k.extraRise, vx, 20, 1};
}

struct Target {
  float* x;
  float* y;
  int32_t* hitFlag;  // what the target's Hit sets
};
Target Squad0(EnemySlot* table) { return {&table[0].x, &table[0].y, &table[0].exploding}; }
Target WaveSlot0(WaveSlot* table) { return {&table[0].x, &table[0].y, &table[0].exploding}; }
Target LoneSlot(EnemySlot* table) { return {&table[0].x, &table[0].y, &table[0].exploding}; }
Target BossOf(BossStateRecord& b) { return {&b.X, &b.Y, &b.HitFlag}; }

struct BoxCase {
  const char* what;
  Target (*target)();
  float x, y;  // the target's corner (truncated: ex, ey)
  Kind shot;
  int dx, dy;  // the shot's corner minus (ex, ey)
  bool hit;
  int points;
};

const BoxCase kCases[] = {
    // Zak15 coming in at y -20: every table but the right vx-4 stream, which waits for -3.
    {"Zak15 left stream at y -20", [] { return Squad0(Zak15Table); }, 200, -20, L4, 0, 0, true, 100},
    {"Zak15 right stream at y -20", [] { return Squad0(Zak15Table); }, 200, -20, R4, 0, 0, false, 0},
    {"Zak15 right stream at y -3", [] { return Squad0(Zak15Table); }, 200, -3, R4, 0, 0, true, 100},
    // Zak7Slow gives the wide shot 50, its sisters 150; Zak21 gives 20 to every table.
    {"Zak7Slow wide", [] { return Squad0(Zak7SlowTable); }, 200, 100, Wide, 80, 0, true, 50},
    {"Zak7Fast wide", [] { return Squad0(Zak7FastTable); }, 200, 100, Wide, 80, 0, true, 150},
    {"Zak7Fast wide past", [] { return Squad0(Zak7FastTable); }, 200, 100, Wide, 81, 0, false, 0},
    {"Zak21 centre at 30", [] { return Squad0(Zak21Table); }, 200, 100, Centre, 30, -60, true, 20},
    {"Zak21 centre at 31", [] { return Squad0(Zak21Table); }, 200, 100, Centre, 31, -60, false, 0},
    {"Zak3 y box to +60", [] { return Squad0(Zak3Table); }, 200, 100, Centre, 0, 60, true, 250},
    {"Zak3 y box past", [] { return Squad0(Zak3Table); }, 200, 100, Centre, 0, 61, false, 0},
    // Zak40Dive, wide: x -120..+120, y -60..+50, 250 points.
    {"Zak40Dive wide left", [] { return WaveSlot0(Zak40DiveTable); }, 300.5f, 200.5f, Wide, -120, 0, true, 250},
    {"Zak40Dive wide left - 1", [] { return WaveSlot0(Zak40DiveTable); }, 300.5f, 200.5f, Wide, -121, 0, false, 0},
    {"Zak40Dive wide bottom", [] { return WaveSlot0(Zak40DiveTable); }, 300.5f, 200.5f, Wide, 120, 50, true, 250},
    {"Zak40Dive wide bottom + 1", [] { return WaveSlot0(Zak40DiveTable); }, 300.5f, 200.5f, Wide, 120, 51, false, 0},
    // Zak30Side, side vx 4: 0..+40, 100 points.
    {"Zak30Side right stream at 0", [] { return WaveSlot0(Zak30SideTable); }, 250, 150, R4, 0, -60, true, 100},
    {"Zak30Side right stream at -1", [] { return WaveSlot0(Zak30SideTable); }, 250, 150, R4, -1, -60, false, 0},
    {"Zak30Side left stream at 40", [] { return WaveSlot0(Zak30SideTable); }, 250, 150, L4, 40, 0, true, 100},
    {"Zak30Side left stream at 41", [] { return WaveSlot0(Zak30SideTable); }, 250, 150, L4, 41, 0, false, 0},
    // Zak51, centre: +60..+120, 50 points.
    {"Zak51 centre at 60", [] { return LoneSlot(Zak51Table); }, 200, 100, Centre, 60, 0, true, 50},
    {"Zak51 centre at 59", [] { return LoneSlot(Zak51Table); }, 200, 100, Centre, 59, 0, false, 0},
    {"Zak51 centre at 120", [] { return LoneSlot(Zak51Table); }, 200, 100, Centre, 120, 0, true, 50},
    {"Zak51 centre at 121", [] { return LoneSlot(Zak51Table); }, 200, 100, Centre, 121, 0, false, 0},
    // Zak50Fall, centre: the box from +60 to +20 is never met.
    {"Zak50Fall centre", [] { return LoneSlot(Zak50FallTable); }, 200, 100, Centre, 40, 0, false, 0},
    {"Zak50Fall wide at 20", [] { return LoneSlot(Zak50FallTable); }, 200, 100, Wide, 20, 0, true, 450},
    // Boss5, side vx 4: +50..+270, y +10..+200, 100 points; from Y = 0 on.
    {"Boss5 stream top", [] { return BossOf(Boss5); }, 150, 0, L4, 50, 10, true, 100},
    {"Boss5 stream top - 1", [] { return BossOf(Boss5); }, 150, 0, L4, 50, 9, false, 0},
    {"Boss5 stream right", [] { return BossOf(Boss5); }, 150, 0, R4, 270, 200, true, 100},
    {"Boss5 stream right + 1", [] { return BossOf(Boss5); }, 150, 0, R4, 271, 200, false, 0},
    {"Boss5 entering at Y -0.5", [] { return BossOf(Boss5); }, 150, -0.5f, R4, 100, 100, false, 0},
    // Boss1, side vx 10: +80..+220, no points.
    {"Boss1 vx-10 stream at 220", [] { return BossOf(Boss1); }, 120, 20, R10, 220, 100, true, 0},
    {"Boss1 vx-10 stream at 221", [] { return BossOf(Boss1); }, 120, 20, R10, 221, 100, false, 0},
    // Boss8, wide: -10..+370, 350 points.
    {"Boss8 wide at -10", [] { return BossOf(Boss8); }, 120, 20, Wide, -10, 10, true, 350},
    {"Boss8 wide at -11", [] { return BossOf(Boss8); }, 120, 20, Wide, -11, 10, false, 0},
};

TEST(ShotTargetRows, BoxesMetAtTheirBoundsAndMissedPastThem) {
  for (const BoxCase& c : kCases) {
    SCOPED_TRACE(c.what);
    StartPlay(c.shot == Wide ? 2 : 1);
    const Target t = c.target();
    *t.x = c.x;
    *t.y = c.y;
    ShotLandingAt(c.shot, static_cast<int>(c.x) + c.dx, static_cast<int>(c.y) + c.dy);
    UpdatePlayerShots();
    EXPECT_EQ(*t.hitFlag, c.hit ? 1 : 0);
    EXPECT_EQ(GameState.Score, c.points);
  }
}

TEST(ShotTargetRows, Zak60CountsContactsAndStopsTheWideShot) {
  StartPlay(2);
  Zak60Table[0].x = 200;
  Zak60Table[0].y = 100;
  for (int contact = 1; contact <= 25; ++contact) {
    ShotLandingAt(Wide, 380, 300);  // x +180, y +200: the far corner
    UpdatePlayerShots();
    EXPECT_EQ(WideShotTable[1].active, 0);
  }
  EXPECT_EQ(Zak60Table[0].hitCount, 25);
  EXPECT_EQ(Zak60Table[0].exploding, 1);
  EXPECT_EQ(GameState.Score, 500);
}

TEST(BlastTargetRows, BoxesOfAWaveALoneEnemyAndABoss) {
  struct Case {
    const char* what;
    Target (*target)();
    float x, y;
    int dx, dy;
    bool hit;
  };
  const Case cases[] = {
      {"Zak31Dive at 40", [] { return WaveSlot0(Zak31DiveTable); }, 300, 200, 40, -60, true},
      {"Zak31Dive at 41", [] { return WaveSlot0(Zak31DiveTable); }, 300, 200, 41, -60, false},
      {"Zak52Fall at +40", [] { return LoneSlot(Zak52FallTable); }, 300, 200, 40, 50, true},
      {"Zak52Fall at +39", [] { return LoneSlot(Zak52FallTable); }, 300, 200, 39, 50, false},
      {"Boss4 at +240, +200", [] { return BossOf(Boss4); }, 100, 50, 240, 200, true},
      {"Boss4 at +241", [] { return BossOf(Boss4); }, 100, 50, 241, 200, false},
      {"Zak52DiagL at +80", [] { return Squad0(Zak52DiagLTable); }, 300, 200, 80, 0, true},
      {"Zak52DiagL at +79", [] { return Squad0(Zak52DiagLTable); }, 300, 200, 79, 0, false},
      {"Zak52DiagL at +100", [] { return Squad0(Zak52DiagLTable); }, 300, 200, 100, 0, true},
      {"Zak3 is no blast target", [] { return Squad0(Zak3Table); }, 300, 200, 10, 0, false},
      {"Zak40Dive is no blast target", [] { return WaveSlot0(Zak40DiveTable); }, 300, 200, 10, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartPlay(1);
    const Target t = c.target();
    *t.x = c.x;
    *t.y = c.y;
    BombBlastTable[0] = {.x = static_cast<int>(c.x) + c.dx, .y = static_cast<int>(c.y) + c.dy, .speed = 0, .active = 1};
    UpdateBombBlasts(0);
    EXPECT_EQ(*t.hitFlag, c.hit ? 1 : 0);
    EXPECT_EQ(GameState.Score, c.hit ? 200 : 0);
  }
}

TEST(BlastTargetRows, Zak4IsGuardedAndStillExplodes) {
  StartPlay(1);
  Zak4Table[1].x = 200;
  Zak4Table[1].y = -65;  // its gate
  Zak4Table[1].explosionFrame = 5;
  BombBlastTable[0] = {.x = 265, .y = -15, .speed = 0, .active = 1};  // x +65, y +50
  UpdateBombBlasts(0);
  EXPECT_EQ(Zak4Table[1].hitGuard, 1);
  EXPECT_EQ(Zak4Table[1].explosionFrame, 0);
  EXPECT_EQ(Zak4Table[1].exploding, 1) << "its Hit runs, so the explosion's end clears the guard";
  EXPECT_EQ(GameState.Score, 200);
  UpdateBombBlasts(0);
  EXPECT_EQ(GameState.Score, 200) << "guarded: no second hit";
  // The guard holds the slot out of the shots as well.
  ShotLandingAt(Centre, 200, -65);
  UpdatePlayerShots();
  EXPECT_EQ(GameState.Score, 200);
}

TEST(EnemyLockRows, TheParkedSightLocksNoParkedSlot) {
  StartPlay(1);
  LockOnEnemies();  // sight still at its parked corner after the reset
  for (int t = 0; t < static_cast<int>(LockTarget::Boss1L); ++t)
    for (int i = 0; i < LockTargetSlotCount(static_cast<LockTarget>(t)); ++i)
      EXPECT_EQ(LockMarkerTables[t][i].active, 0) << t << ":" << i;
  // Zak4's lock box is one pixel row high: y +60 only.
  GameState.PlayerX = 200;
  GameState.PlayerY = 300;
  DrawLockSight();  // (170, 120)..(290, 215)
  Zak4Table[0] = {.x = 300 - 60, .y = 215 - 60};
  Zak4Table[1] = {.x = 300 - 60, .y = 216 - 60};
  LockOnEnemies();
  EXPECT_EQ(LockMarkerTable(LockTarget::Zak4)[0].active, 1);
  EXPECT_EQ(LockMarkerTable(LockTarget::Zak4)[1].active, 0);
}

// The boss bodies draw the marks that the lock-on places: both sides count
// what the lock points count, and every point draws a missile from each side.
TEST(BossLockRows, BodiesDrawAndMissilesFlyAsManyAsTheLockPoints) {
  for (int b = 0; b < 7; ++b) {
    SCOPED_TRACE(b);
    const BossRow& body = BossRoster[b];
    EXPECT_EQ(body.markerCount, BossLockRows[b].points);
    EXPECT_EQ(LockTargetSlotCount(body.leftMarkers), BossLockRows[b].points);
    EXPECT_EQ(LockTargetSlotCount(body.rightMarkers), BossLockRows[b].points);
  }
  EXPECT_EQ(BossRoster[7].markerCount, 0) << "Boss8 is never locked";

  StartPlay(1);
  Boss6.X = 100;
  Boss6.Y = 0;
  LockSight = {100 + 40 - 60, 40 - 47};  // centre on the box's top-left corner
  LockOnBosses();
  LaunchHomingMissilesAtBoss6L(0);
  LaunchHomingMissilesAtBoss6R(0);
  for (LockTarget side : {LockTarget::Boss6L, LockTarget::Boss6R}) {
    int flying = 0;
    for (int i = 0; i < LockSlotsMax; ++i) flying += HomingMissileTable(side)[i].active;
    EXPECT_EQ(flying, 9);
  }
}

}  // namespace
