// The weapons against targets placed by the test: the shot pass, the bomb
// and its blasts, the lock scan, the boss lock-on and the homing missiles;
// the death burst with the lives, the respawn blink and the power item.
#include <gtest/gtest.h>

#include <vector>

#include "engine/system/call_record.h"
#include "engine/system/random.h"
#include "game/common/enemy_records.h"
#include "game/common/game_state.h"
#include "game/common/player_records.h"
#include "game/player/bomb.h"
#include "game/player/end_banner.h"
#include "game/player/lock_on.h"
#include "game/player/missiles.h"
#include "game/player/player_ship.h"
#include "game/player/player_shots.h"
#include "game/player/power_item.h"
#include "game/player/shot_targets.h"
#include "tests/game/player/player_fixture.h"

namespace {

EnemySlot TestSquad[3];
BossStateRecord TestBoss;
// Each hit callback only counts its calls per slot, so the expectations read how many times a pass
// reported a hit on a slot or on the boss.
int SquadHits[3];
int BossHits;
void SquadHit(int slot) { ++SquadHits[slot]; }
void BossHit(int) { ++BossHits; }

// Resets every target to one known start: each squad slot is parked through ParkRecord with its
// hit count zeroed, and the boss record is cleared, parked and given 500 hit points, which the
// damage checks subtract from. It does not touch shot tables, shot counts or the score, so a test
// that runs several passes clears those itself.
void PlaceTargets() {
  for (EnemySlot& s : TestSquad) ParkRecord(s);
  for (int& h : SquadHits) h = 0;
  TestBoss = BossStateRecord{};
  TestBoss.X = ParkPosition.x;
  TestBoss.Y = ParkPosition.y;
  TestBoss.HitPoints = 500;
  BossHits = 0;
}

// The squad target spans all three squad slots and reports to SquadHit; the boss target is the
// single boss record and reports to BossHit.
const WeaponTarget SquadTarget{TestSquad, 3, SquadHit};
const WeaponTarget BossTarget{&TestBoss, 1, BossHit};

// A squad row and a boss row shaped like the game's.
const ShotTargetRow SquadShotRow{.target = SquadTarget,
                                 .gate = -30,
                                 .rightSide4Gate = -3,
                                 .cells = {Cell(-120, 70, 150), Cell(-60, 70, 50), Cell(-40, 50, 100)}};
// In the wide-shot test the boss is scored 150 and loses 60 scaled by the frame delta, matching
// the first cell and the first damage entry.
const ShotTargetRow BossShotRowForTest{
    .target = BossTarget,
    .gate = 0,
    .ylo = 10,
    .yhi = 200,
    .cells = {Cell(20, 300, 150), Cell(80, 300, 50), Cell(80, 300, 100), Cell(80, 220)},
    .stopsSideStreams = true,
    .stopsWideShot = true,
    .damage = {60, 40, 20, 70}};

// Writes one active shot into entry 1 of a stream table, the entry every test reads back.
void PlaceShot(PlayerShot* table, int x, int y) { table[1] = {x, y, 4, 20, 1}; }

// ---- Shot pass ----------------------------------------------------------------

struct BoxCase {
  const char* what;
  int dx, dy;  // shot top-left after its move, minus the target's truncated corner
  // Whether the pass is expected to hit slot 2 and score 50 for it.
  bool hit;
};
// Centre stream against the squad row: x -60..+70, y -60..+50.
const BoxCase kBoxCases[] = {
    {"left bound", -60, 0, true},      {"left bound - 1", -61, 0, false},  {"right bound", 70, 0, true},
    {"right bound + 1", 71, 0, false}, {"top bound", 0, -60, true},        {"top bound - 1", 0, -61, false},
    {"bottom bound", 0, 50, true},     {"bottom bound + 1", 0, 51, false},
};

TEST(ShotPass, BoxBoundsAreInclusive) {
  for (const BoxCase& c : kBoxCases) {
    SCOPED_TRACE(c.what);
    StartPlay(1);
    PlaceTargets();
    TestSquad[2].x = 250.7f;  // truncated to 250
    // Truncates to 200, so each case's offsets are measured from the corner (250, 200); for
    // example, "left bound - 1" leaves the moved shot at x 189.
    TestSquad[2].y = 200.9f;
    // The centre shot rises 20 in the pass: start it 20 lower.
    PlaceShot(CentreStreamTable, 250 + c.dx, 200 + c.dy + 20);
    // A fresh StartPlay and PlaceTargets each round keep the score and hit counts at zero, so one
    // case cannot leak into the next.
    RunShotPass({&SquadShotRow, 1});
    EXPECT_EQ(SquadHits[2], c.hit ? 1 : 0);
    // A hit scores 50, the score of the squad row's second cell, which is also where the x range
    // -60..+70 comes from.
    EXPECT_EQ(GameState.Score, c.hit ? 50 : 0);
    EXPECT_EQ(SquadHits[0] + SquadHits[1], 0) << "parked slots are never hit";
  }
}

TEST(ShotPass, GatesPiercingStopsAndCounts) {
  StartPlay(1);
  PlaceTargets();
  // Gate -30: at -31 not tested, at -30 tested; the right vx-4 stream from -3 on.
  TestSquad[0] = {.x = 200, .y = -31};
  TestSquad[1] = {.x = 200, .y = -30};
  PlaceShot(CentreStreamTable, 200, -10);  // rises to -30
  RunShotPass({&SquadShotRow, 1});
  EXPECT_EQ(SquadHits[0], 0);
  EXPECT_EQ(SquadHits[1], 1);
  EXPECT_EQ(CentreStreamTable[1].active, 1) << "without side streams the centre shot pierces";
  // Entry 2 counts the centre shots still held after the pass; the piercing shot is one.
  EXPECT_EQ(GameState.ActiveShotCounts[2], 1);

  // Shot tables and counts survive PlaceTargets, so the centre shot from the first case is cleared
  // by hand; otherwise it would fly and hit again.
  PlaceTargets();
  TestSquad[0] = {.x = 200, .y = -4};
  TestSquad[1] = {.x = 200, .y = -3};
  GameState.ActiveShotCounts[2] = 0;
  CentreStreamTable[1].active = 0;
  // The right vx-4 stream has its own gate of -3, so slot 0 at -4 is skipped even though the shot
  // covers it.
  PlaceShot(SideStreamTableR4, 196, 10);  // to (200, -10)
  RunShotPass({&SquadShotRow, 1});
  EXPECT_EQ(SquadHits[0], 0) << "the right side stream's own gate";
  EXPECT_EQ(SquadHits[1], 1);
  EXPECT_EQ(SideStreamTableR4[1].active, 1) << "side streams pierce a plain squad kind";

  // With sideStreams4 the centre shot stops, and still hits the other slot it overlaps.
  PlaceTargets();
  SideStreamTableR4[1].active = 0;
  // Set directly rather than through a pickup; with it, the centre shot stops on contact but the
  // pass still tests every slot it overlaps, so both slots, 10 apart, are hit.
  PowerItem.sideStreams4 = 1;
  TestSquad[0] = {.x = 200, .y = 100};
  TestSquad[1] = {.x = 210, .y = 100};
  PlaceShot(CentreStreamTable, 200, 120);
  RunShotPass({&SquadShotRow, 1});
  EXPECT_EQ(SquadHits[0], 1);
  EXPECT_EQ(SquadHits[1], 1);
  EXPECT_EQ(CentreStreamTable[1].active, 0);

  // Retired above the screen (-50 to -70) and still hitting in that frame.
  PlaceTargets();
  // Cleared so that the centre shot pierces again; starting at -50, it ends the pass at -70, and
  // slot 0 at -20 is 50 above it, inside the box's -60..+50.
  PowerItem.sideStreams4 = 0;
  TestSquad[0] = {.x = 200, .y = -20};
  PlaceShot(CentreStreamTable, 200, -50);
  GameState.ActiveShotCounts[2] = 0;
  RunShotPass({&SquadShotRow, 1});
  EXPECT_EQ(CentreStreamTable[1].active, 0);
  EXPECT_EQ(SquadHits[0], 1);
  EXPECT_EQ(GameState.ActiveShotCounts[2], 1) << "counted in the frame it is retired";
}

TEST(ShotPass, BossTakesDamageAndStopsEveryShot) {
  // The second argument is the frame delta that damage is scaled by: 60 times 1/16 leaves the boss
  // at 496.25.
  StartPlay(2, 1.0f / 16);
  PlaceTargets();
  TestBoss.X = 100;
  TestBoss.Y = 0;                      // a boss is a target from Y = 0 on
  PlaceShot(WideShotTable, 150, 100);  // rises 22
  RunShotPass({&BossShotRowForTest, 1});
  EXPECT_EQ(BossHits, 1);
  EXPECT_EQ(WideShotTable[1].active, 0);
  EXPECT_EQ(TestBoss.HitPoints, 500 - 60.0f / 16);
  EXPECT_EQ(GameState.Score, 150);
  // The wide shot is counted in entry 1 even though the boss stopped it in this pass.
  EXPECT_EQ(GameState.ActiveShotCounts[1], 1);
  // A new shot is placed because the first was stopped; Y is now half a unit above 0.
  TestBoss.Y = -0.5f;
  PlaceShot(WideShotTable, 150, 100);
  RunShotPass({&BossShotRowForTest, 1});
  EXPECT_EQ(BossHits, 1) << "above Y 0 the boss cannot be hit";
}

TEST(ShotPass, ContactCountingTargetNeedsTwentyFiveContacts) {
  StartPlay(1);
  PlaceTargets();
  ShotTargetRow row{.target = SquadTarget,
                    .gate = -30,
                    .ylo = -60,
                    .yhi = 200,
                    .cells = {Cell(0, 180, 500), Cell(60, 180, 500), Cell(60, 180, 500)},
                    .stopsSideStreams = true,
                    .stopsWideShot = true,
                    .countsContacts = true};
  // Narrows the target to slot 0, so only TestSquad[0] is tested.
  row.target.slots = 1;
  TestSquad[0] = {.x = 100, .y = 100};
  // The first 24 contacts are only counted; contact 25 calls the hit, and so does contact 26, so
  // the hit count there is 2.
  for (int contact = 1; contact <= 26; ++contact) {
    // Every contact stops the side stream, so a new shot is placed each round.
    PlaceShot(SideStreamTableL4, 204, 120);
    RunShotPass({&row, 1});
    EXPECT_EQ(SideStreamTableL4[1].active, 0) << "every contact stops a side stream";
    EXPECT_EQ(SquadHits[0], contact >= 25 ? contact - 24 : 0) << "contact " << contact;
  }
  // Two hits, at contacts 25 and 26, each score the row's 500.
  EXPECT_EQ(GameState.Score, 1000);
}

// ---- Power item ------------------------------------------------------------------

TEST(PowerItem, SpawnFromTheSeedFallPickupAndReward) {
  StartPlay(1);
  varnosk::RandomSeed(1);  // 41, 18467, ...
  SpawnPowerItem();
  EXPECT_EQ(PowerItem.x, 171.0f);
  EXPECT_EQ(PowerItem.fallSpeed, 107.0f);
  EXPECT_EQ(PowerItem.y, -60.0f);
  EXPECT_EQ(PowerItem.spawnCount, 1);
  // With an item already present, a second spawn is ignored and the count stays at 1.
  SpawnPowerItem();
  EXPECT_EQ(PowerItem.spawnCount, 1) << "one item at a time";
  MovePowerItem();
  // The fall in one move is fallSpeed times 1/16, the delta that StartPlay(1) leaves here.
  EXPECT_EQ(PowerItem.y, -60.0f + 107.0f / 16);

  // Pickup box: the item must lie below y 50.
  GameState.PlayerX = 171 + 50;
  // The player sits 50 right of and 30 below the item's edge point, so only the item's y decides
  // the pickup.
  GameState.PlayerY = 50 + 30;
  PowerItem.y = 50.0f;
  // Even with no target rows, the pass still tests the pickup.
  RunShotPass({});
  EXPECT_EQ(PowerItem.taken, 0) << "y exactly 50 cannot be picked up";
  PowerItem.y = 50.5f;
  RunShotPass({});
  EXPECT_EQ(PowerItem.taken, 1);
  EXPECT_EQ(GameState.Score, 100);
  // The reward is granted in DrawPowerItem, not at pickup, so the stock is read before the draw.
  const int bombs = GameState.BombStock;
  DrawPowerItem();
  EXPECT_EQ(GameState.BombStock, bombs + 1);
  EXPECT_EQ(PowerItem.sideStreams4, 1);
  EXPECT_EQ(PowerItem.present, 0);
  // After the reward, the item is parked away from play.
  EXPECT_EQ(PowerItem.x, ParkPosition.x);

  // A death between spawn and pickup: two bombs.
  SpawnPowerItem();
  // Zeroing the spawn count by hand stands for a death between spawn and pickup; the reward is
  // then two bombs, bringing the stock to bombs + 3.
  PowerItem.spawnCount = 0;
  TakePowerItem();
  DrawPowerItem();
  EXPECT_EQ(GameState.BombStock, bombs + 3);

  // Leaving the bottom gives nothing.
  SpawnPowerItem();
  // Half a unit from the bottom, the next move takes the item off screen with no reward.
  PowerItem.y = 480.5f;
  MovePowerItem();
  EXPECT_EQ(PowerItem.present, 0);
  DrawPowerItem();
  EXPECT_EQ(GameState.BombStock, bombs + 3);
}

// ---- Bomb -------------------------------------------------------------------------

struct BombCase {
  int stock;
  // Expected new blasts, frames until the bomb ends, stock left and BombTick at the end.
  int wantSpawns, wantFrames, wantStock, wantTick;
};
const BombCase kBombs[] = {
    {0, 0, 1, 0, 1},     // ends in its first frame, costs nothing
    {1, 150, 48, 0, 0},  // 15 rings of 10
    {2, 150, 48, 1, 0},
};

TEST(Bomb, StockDecidesWhetherItRunsAndWhatItCosts) {
  for (const BombCase& c : kBombs) {
    SCOPED_TRACE(c.stock);
    StartPlay(1);
    GameState.BombStock = c.stock;
    // Raising BombActive by hand starts the timeline; the loop ends when the bomb clears it.
    GameState.BombActive = 1;
    // Both weapons start disabled so the test can see the bomb's end turn them back on.
    GameState.ShotEnabled = GameState.MissileEnabled = 0;
    int spawns = 0, frames = 0;
    // The cap of 100 frames makes a bomb that never ends fail the test instead of hanging it.
    while (GameState.BombActive == 1 && frames < 100) {
      bool before[BombBlastSlots];
      for (int i = 0; i < BombBlastSlots; ++i) before[i] = BombBlastTable[i].active;
      RunBombTimeline(0);
      ++frames;
      // A spawn is a slot that turns active in this frame, so a slot that is reused counts again.
      for (int i = 0; i < BombBlastSlots; ++i) spawns += BombBlastTable[i].active && !before[i];
      RunBlastPass({});
    }
    EXPECT_EQ(spawns, c.wantSpawns);
    EXPECT_EQ(frames, c.wantFrames);
    EXPECT_EQ(GameState.BombStock, c.wantStock);
    EXPECT_EQ(GameState.BombTick, c.wantTick);
    EXPECT_EQ(GameState.ShotEnabled, 1);
    EXPECT_EQ(GameState.MissileEnabled, 1);
  }
}

TEST(Bomb, BlastVectorsAndBounds) {
  StartPlay(1);
  // The expected base (290, 190) is the truncated player position (300, 200) less 10 on each axis,
  // after one pass moves each blast by its vector.
  GameState.PlayerX = 300.9f;
  GameState.PlayerY = 200.2f;
  struct Vector {
    int blast, dx, dy;
  };
  // Blasts 0 and 10 share a vector, and blast 5 has the opposite one.
  const Vector vectors[] = {{0, -11, 27}, {7, 29, 2}, {10, -11, 27}, {5, 11, -27}};
  for (const Vector& v : vectors) SpawnBombBlast(v.blast);
  RunBlastPass({});
  for (const Vector& v : vectors) {
    EXPECT_EQ(BombBlastTable[v.blast].x, 290 + v.dx) << v.blast;
    EXPECT_EQ(BombBlastTable[v.blast].y, 190 + v.dy) << v.blast;
  }
  EXPECT_EQ(GameState.BombBlastCount, 4);

  struct Bound {
    int x, y;
    bool flies;
  };
  // A blast stays in flight for x from -80 to 640 and y from -20 to 480, both ends included.
  const Bound bounds[] = {{640, 100, true}, {641, 100, false}, {-80, 100, true}, {-81, 100, false},
                          {300, -20, true}, {300, -21, false}, {300, 480, true}, {300, 481, false}};
  for (const Bound& b : bounds) {
    // With speed 0, the blast stays on the bound point during the pass.
    BombBlastTable[20] = {.x = b.x, .y = b.y, .speed = 0, .active = 1};
    RunBlastPass({});
    EXPECT_EQ(BombBlastTable[20].active, b.flies ? 1 : 0) << b.x << ", " << b.y;
    if (!b.flies) {
      EXPECT_EQ(BombBlastTable[20].x, ParkX);
    }
  }
}

TEST(Bomb, BlastsHitEveryFrameAndGuardedSlotsStillExplode) {
  StartPlay(1, 1.0f / 16);
  PlaceTargets();
  TestSquad[1] = {.x = 200, .y = 100};
  TestBoss.X = 100;
  TestBoss.Y = 0;
  const BlastTargetRow rows[] = {{SquadTarget, -65, {-80, 65, -60, 50}, true}, {BossTarget, 0, {60, 300, 10, 200}}};
  // Both blasts cover slot 1 and the boss in one pass.
  BombBlastTable[3] = {.x = 230, .y = 110, .speed = 0, .active = 1};
  BombBlastTable[4] = {.x = 230, .y = 110, .speed = 0, .active = 1};
  RunBlastPass(rows);
  EXPECT_EQ(SquadHits[1], 1) << "the first blast guards the slot; its Hit makes it explode";
  EXPECT_EQ(TestSquad[1].hitGuard, 1);
  EXPECT_EQ(BossHits, 2) << "one hit per overlapping blast";
  // Two hits of 50 each, scaled by 1/16, leave the boss at 493.75.
  EXPECT_EQ(TestBoss.HitPoints, 500 - 2 * 50.0f / 16);
  // Three scored hits (one on the squad slot, two on the boss) at 200 each.
  EXPECT_EQ(GameState.Score, 3 * 200);
  // In a second pass the guarded slot is skipped, while the boss is hit by both blasts again.
  RunBlastPass(rows);
  EXPECT_EQ(SquadHits[1], 1) << "guarded from then on";
  EXPECT_EQ(BossHits, 4) << "a blast is never used up";
}

// ---- Death burst, blink and the continue prompt ----------------------------------

// Runs death frames as the stage does (ship draw, then the prompt) until the
// ship revives or the prompt comes up; returns the number of frames.
int RunDeath() {
  // Clearing PlayerAlive starts the burst on the next ship draw.
  GameState.PlayerAlive = 0;
  int frames = 0;
  // The cap of 100 frames stops a burst that never ends.
  while (frames < 100) {
    ++frames;
    // The order the stage uses: the ship draw advances the burst before the prompt checks the
    // lives.
    DrawPlayerShip();
    ShowContinuePrompt();
    if (GameState.ContinuePrompt == 1 || GameState.PlayerAlive == 1) break;
  }
  return frames;
}

void RunBlinkOut() {
  while (GameState.RespawnGrace == 1) DrawPlayerShip();
}

TEST(DeathBurst, SevenDeathsInARowThenThePrompt) {
  StartPlay(1);
  // Each death takes 16 lives, and the seventh leaves -1.
  const int wantLives[7] = {95, 79, 63, 47, 31, 15, -1};
  for (int death = 0; death < 6; ++death) {
    EXPECT_EQ(RunDeath(), 50) << "death " << death + 1;
    EXPECT_EQ(GameState.Lives, wantLives[death]);
    EXPECT_EQ(GameState.RespawnGrace, 1);
    RunBlinkOut();
    EXPECT_EQ(DeathBurstTable[64].active, 0) << "the blink's end resets the fragments";
  }
  // Shots placed in entry 5 show that the prompt clears the centre streams but not the wide shots.
  CentreStreamTable[5] = {200, 100, 0, 20, 1};
  WideShotTable[5] = {200, 100, 0, 20, 1};
  EXPECT_EQ(RunDeath(), 40) << "the last ring takes the lives and the prompt comes up";
  EXPECT_EQ(GameState.Lives, wantLives[6]);
  // When the prompt comes up, the game pauses and input is locked.
  EXPECT_EQ(GameState.Paused, 1);
  EXPECT_EQ(InputLock, 1);
  EXPECT_EQ(CentreStreamTable[5].active, 0);
  EXPECT_EQ(CentreStreamTable[5].x, ParkX);
  EXPECT_EQ(WideShotTable[5].active, 1) << "wide shots fly on";
}

TEST(DeathBurst, FirstRingAimsOneFragmentAtTheCornerPoint) {
  StartPlay(1, 1.0f / 16);
  GameState.PlayerX = 20;
  GameState.PlayerY = 300;  // straight below (20, 20): aimX 0, aimY < 0
  GameState.PlayerAlive = 0;
  DrawPlayerShip();
  EXPECT_EQ(DeathBurstTable[0].active, 1);
  EXPECT_EQ(DeathBurstTable[16].active, 0) << "the second ring waits for clock 10";
  // The point lies straight above the ship, so the angle is 3π/2.
  EXPECT_FLOAT_EQ(DeathBurstTable[0].angle, static_cast<float>(Pi / 2 + Pi));
  // The first fragment moves 280 × 1/16 = 17.5 in its first frame, to y 282.5.
  EXPECT_NEAR(DeathBurstTable[0].y, 300 - 280.0f / 16, 1e-3);
  EXPECT_EQ(DeathBurstTable[0].column, 1) << "drawn once, then stepped";
}

TEST(RespawnBlink, ShowsTwoFramesInFiveFor239Frames) {
  StartPlay(1);
  // Any sprite number will do; it only has to yield a draw call the sink can record.
  PlayerSprite = 77;
  std::vector<DrawCall> draws;
  // The draws of each frame are recorded; the sink is cleared at the end so later draws do not
  // write into this vector.
  DrawCallSink = &draws;
  GameState.RespawnGrace = 1;
  std::string shown;
  int endedAt = 0;
  for (int frame = 1; frame <= 240; ++frame) {
    draws.clear();
    if (frame == 12) GameState.PlayerAlive = 0;  // a hit during the blink costs one frame
    DrawPlayerShip();
    // '#' marks a frame that drew the ship and '.' one that did not.
    shown += draws.empty() ? '.' : '#';
    if (GameState.RespawnGrace == 0 && endedAt == 0) endedAt = frame;
  }
  DrawCallSink = nullptr;
  // Frame 12 draws nothing and does not advance the blink, so frame 13 shows what frame 12 would
  // have.
  EXPECT_EQ(shown.substr(0, 16), "##...##...#.#...") << "frame 12 undone: no draw, no step";
  EXPECT_EQ(endedAt, 240) << "239 blink frames and the undone one";
  EXPECT_EQ(GameState.PlayerAlive, 1);
  EXPECT_EQ(GameState.RespawnBlinkTimer, 0);
  EXPECT_EQ(GameState.RespawnBlinkPhase, 4) << "the phase carries over to the next blink";
}

// ---- Lock scan, boss lock-on, missiles -----------------------------------------------

TEST(LockOn, ParkedSightLocksNothingAndTheSightMarksWhatItTouches) {
  StartPlay(1);
  PlaceTargets();
  const EnemyLockRow rows[] = {{LockTarget::Zak3, SquadTarget, {20, 60, 40, 60}}};
  // With the sight still parked, no slot can overlap it.
  RunEnemyLockScan(rows);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(LockMarkerTable(LockTarget::Zak3)[i].active, 0) << "sight still parked";

  GameState.PlayerX = 200;
  GameState.PlayerY = 300;
  DrawLockSight();  // (170, 120), 120 x 95
  EXPECT_EQ(LockSight.x, 170);
  EXPECT_EQ(LockSight.y, 120);
  // The sight's right edge is 170 + 120 = 290; slot 0's box starts at 290 and touches it, while
  // slot 1's starts at 291 and misses.
  TestSquad[0] = {.x = 290 - 20, .y = 150};  // box x from touches the sight's right edge
  TestSquad[1] = {.x = 291 - 20, .y = 150};
  TestSquad[2] = {.x = 200, .y = -31};
  RunEnemyLockScan(rows);
  EXPECT_EQ(LockMarkerTable(LockTarget::Zak3)[0].active, 1);
  EXPECT_EQ(LockMarkerTable(LockTarget::Zak3)[1].active, 0);
  EXPECT_EQ(LockMarkerTable(LockTarget::Zak3)[2].active, 0) << "above y -30 never marked";
}

struct BossLockCase {
  const char* what;
  // The boss record under test, and the two marker tables expected to lock together.
  BossStateRecord* boss;
  LockTarget left, right;
  float x, y;
  int cx, cy;  // sight centre relative to the boss's truncated corner
  bool locks;
};
const BossLockCase kBossLocks[] = {
    {"Boss1 at the low corner", &Boss1, LockTarget::Boss1L, LockTarget::Boss1R, 150, 20, 40, 40, true},
    {"Boss1 left of it", &Boss1, LockTarget::Boss1L, LockTarget::Boss1R, 150, 20, 39, 40, false},
    {"Boss1 above it", &Boss1, LockTarget::Boss1L, LockTarget::Boss1R, 150, 20, 40, 39, false},
    {"Boss1 at the far corner", &Boss1, LockTarget::Boss1L, LockTarget::Boss1R, 150, 20, 400, 320, true},
    {"Boss1 right of it", &Boss1, LockTarget::Boss1L, LockTarget::Boss1R, 150, 20, 401, 320, false},
    {"Boss1 below it", &Boss1, LockTarget::Boss1L, LockTarget::Boss1R, 150, 20, 400, 321, false},
    {"Boss1 at y -10", &Boss1, LockTarget::Boss1L, LockTarget::Boss1R, 150, -10, 100, 100, true},
    {"Boss1 at y -10.5", &Boss1, LockTarget::Boss1L, LockTarget::Boss1R, 150, -10.5f, 100, 100, false},
    {"Boss6 at y -0.5", &Boss6, LockTarget::Boss6L, LockTarget::Boss6R, 150, -0.5f, 100, 100, false},
    {"Boss6 at y 0, far corner", &Boss6, LockTarget::Boss6L, LockTarget::Boss6R, 150, 0, 400, 340, true},
    {"Boss7 far corner", &Boss7, LockTarget::Boss7L, LockTarget::Boss7R, 120, 30, 460, 340, true},
    {"Boss7 past it", &Boss7, LockTarget::Boss7L, LockTarget::Boss7R, 120, 30, 461, 340, false},
};

TEST(BossLockOn, SightCentreAgainstTheBossBoxAtItsBounds) {
  for (const BossLockCase& c : kBossLocks) {
    SCOPED_TRACE(c.what);
    StartPlay(1);
    // Adding 0.75 to X checks that the box is taken from the truncated corner.
    c.boss->X = c.x + 0.75f;
    c.boss->Y = c.y;
    // Y is truncated toward zero, so -10.5 gives -10; that case still fails, because Boss1 takes
    // markers only from Y -10 on.
    const int bx = static_cast<int>(c.x), by = static_cast<int>(c.y + 0.0f);
    // The sight is 120 by 95, so its centre lies 60 right and 47 below its corner; this puts the
    // centre at (bx + cx, by + cy).
    LockSight = {bx + c.cx - 60, by + c.cy - 47};
    LockOnBosses();
    EXPECT_EQ(LockMarkerTable(c.left)[0].active, c.locks ? 1 : 0);
    EXPECT_EQ(LockMarkerTable(c.right)[0].active, c.locks ? 1 : 0);
  }
}

TEST(BossLockOn, ABossWithItsHitGateSetTakesNoMarkers) {
  StartPlay(1);
  Boss1.X = 150;
  Boss1.Y = 20;
  LockSight = {150 + 100 - 60, 20 + 100 - 47};
  Boss1.HitGate = 1;
  LockOnBosses();
  EXPECT_EQ(LockMarkerTable(LockTarget::Boss1L)[0].active, 0);
  EXPECT_EQ(LockMarkerTable(LockTarget::Boss1R)[0].active, 0);
  EXPECT_EQ(LockMarkerTable(LockTarget::Boss1L)[0].x, ParkX) << "no marker placed either";
  Boss1.HitGate = 0;
  LockOnBosses();
  EXPECT_EQ(LockMarkerTable(LockTarget::Boss1L)[0].active, 1);
  EXPECT_EQ(LockMarkerTable(LockTarget::Boss1R)[0].active, 1);
}

TEST(BossLockOn, PlacersWriteTheBossPoints) {
  StartPlay(2);
  Boss1.X = 150.5f;
  Boss1.Y = 20;
  Boss2.X = 300;
  Boss2.Y = 30;
  LockSight = {150 + 100 - 150, 20 + 100 - 120};
  LockOnBosses();
  for (int i = 0; i < 3; ++i) {
    // Each entry of Boss1's R table lands on one point: 190 right and 150 below the truncated
    // corner (150, 20).
    EXPECT_EQ(LockMarkerTable(LockTarget::Boss1R)[i].x, 340);
    EXPECT_EQ(LockMarkerTable(LockTarget::Boss1R)[i].y, 170);
  }
  EXPECT_EQ(LockMarkerTable(LockTarget::Boss2L)[0].active, 0) << "Boss2's box is elsewhere";
  // A hit freed entry 1 of Boss2's R table; relocking moves the whole table.
  LockSight = {300 + 100 - 150, 30 + 100 - 120};
  LockOnBosses();
  // Frees entry 1 by hand, as a missile hit does.
  LockMarkerTable(LockTarget::Boss2R)[1] = {ParkX, ParkY, 0};
  Boss2.X = 310;
  // After Boss2 moves 10 right, the R table has all three entries rewritten at offsets 190, 120
  // and 260, the freed one included.
  LockOnBosses();
  const LockMarker* r = LockMarkerTable(LockTarget::Boss2R);
  EXPECT_EQ(r[0].x, 310 + 190);
  EXPECT_EQ(r[1].x, 310 + 120);
  EXPECT_EQ(r[2].x, 310 + 260);
  EXPECT_EQ(r[1].active, 1);
  EXPECT_EQ(LockMarkerTable(LockTarget::Boss2L)[0].x, 300 + 190) << "the L table was complete: left alone";
}

TEST(HomingMissiles, HitFrameOfAStraightClimbAndTheBombWipe) {
  StartPlay(1, 1.0f / 64);
  PlaceTargets();
  const HomingMissileRow row{.marks = LockTarget::Zak3,
                             .slots = 3,
                             .target = SquadTarget,
                             .speed = 600,
                             .launchDx = 20,
                             .launchDy = 10,
                             .rightBound = 540,
                             .lowestHitDy = 20};
  LockMarker* marks = LockMarkerTable(LockTarget::Zak3);
  HomingMissile* missiles = HomingMissileTable(LockTarget::Zak3);
  marks[2] = {300, 100, 1};
  marks[0] = {300, 490, 1};  // locked but off screen: waits
  GameState.PlayerX = 300;
  GameState.PlayerY = 400;
  // The missile starts at the player plus launchDx and launchDy: (320, 410).
  LaunchHomingMissiles(row);
  EXPECT_EQ(missiles[0].active, 0);
  ASSERT_EQ(missiles[2].active, 1);
  EXPECT_EQ(missiles[2].x, 320.0f);
  EXPECT_EQ(missiles[2].y, 410.0f);
  // Straight up at 9.375 pixels a frame: y - mark y reaches 28.75 in update 30.
  int hitAt = 0;
  // A loop that reaches 40 frames without a hit fails on hitAt instead of running on.
  for (int frame = 1; frame <= 40 && hitAt == 0; ++frame) {
    UpdateHomingMissiles(row);
    if (missiles[2].active == 0) hitAt = frame;
  }
  EXPECT_EQ(hitAt, 30);
  EXPECT_EQ(SquadHits[2], 1);
  EXPECT_EQ(GameState.Score, 300);
  // A hit frees its mark and parks the missile.
  EXPECT_EQ(marks[2].active, 0);
  EXPECT_EQ(marks[2].x, ParkX);
  EXPECT_EQ(missiles[2].x, ParkPosition.x);

  marks[1] = {300, 100, 1};
  LaunchHomingMissiles(row);
  UpdateHomingMissiles(row);
  EXPECT_EQ(missiles[1].active, 1);
  // Raising BombActive by hand makes the next update clear every missile in flight.
  GameState.BombActive = 1;
  UpdateHomingMissiles(row);
  EXPECT_EQ(missiles[1].active, 0) << "a bomb wipes every missile in flight";
}

TEST(HomingMissiles, BossHitTakesKTimesTheFrameDelta) {
  StartPlay(1, 1.0f / 64);
  PlaceTargets();
  const HomingMissileRow row{.marks = LockTarget::Boss2L,
                             .slots = 3,
                             .target = BossTarget,
                             .speed = 400,
                             .launchDx = -20,
                             .launchDy = 10,
                             .rightBound = 540,
                             .lowestHitDy = 20,
                             .bossDamage = 150};
  LockMarkerTable(LockTarget::Boss2L)[0] = {300, 100, 1};
  HomingMissile& m = HomingMissileTable(LockTarget::Boss2L)[0];
  // With speed 0 and angle π/2, the missile stays 20 right of and 25 below the mark, close enough
  // to hit on the first update.
  m = {.x = 320, .y = 125, .active = 1, .angle = static_cast<float>(Pi / 2), .speed = 0};
  UpdateHomingMissiles(row);
  EXPECT_EQ(BossHits, 1);
  // The bossDamage of 150, times the frame delta of 1/64, is what the boss loses.
  EXPECT_EQ(TestBoss.HitPoints, 500 - 150.0f / 64);
}

}  // namespace
