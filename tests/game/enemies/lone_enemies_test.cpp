// Lone enemies: the entry draws, the phase scripts by Move call (distance per
// leg, the standing phase with its Fire, the climb or dive, the restart), the
// fall, the explosions and Zak60's hit count at spawn.
#include <string>

#include "engine/system/random.h"
#include "game/enemies/drop_sets.h"
#include "game/enemies/lone_enemies.h"
#include "waves_fixture.h"

namespace {

// The 1/64 dt set after the base SetUp is what the per-call distances in these tables assume.
class LoneTest : public waves_test::EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    SystemState.FrameDelta = 1.0f / 64.0f;
  }
};

// Seed 1 draws 41, 18467, 6334, 26500, ...
struct EntryCase {
  const char* kind;
  void (*spawn)();
  EnemySlot* slot;
  float x, y, vx, vy;
  int nextRandom;  // the draw after Spawn's own
};
// nextRandom shows how many draws a Spawn takes from seed 1: 26500 after three, 18467 after one,
// 41 after none. The falling kinds and Zak51 enter at x 141, 100 past the first draw of 41; the
// side kinds enter at y 91, 50 past it.
const EntryCase kEntries[] = {
    {"Zak50Fall", Zak50FallSpawn, Zak50FallTable, 141, -120, 0, 94, 26500},
    {"Zak51", Zak51Spawn, Zak51Table, 141, -220, 0, 94, 26500},
    {"Zak52Fall", Zak52FallSpawn, Zak52FallTable, 141, -160, 0, 94, 26500},
    {"Zak53L", Zak53LSpawn, Zak53LTable, -100, 91, 180, 280, 18467},
    {"Zak53R", Zak53RSpawn, Zak53RTable, 540, 91, 180, 280, 18467},
    {"Zak50L", Zak50LSpawn, Zak50LTable, -100, 91, 180, 280, 18467},
    {"Zak50R", Zak50RSpawn, Zak50RTable, 560, 91, 180, 280, 18467},
    {"Zak54L", Zak54LSpawn, Zak54LTable, -100, -150, 180, 280, 41},
    {"Zak54R", Zak54RSpawn, Zak54RTable, 540, -150, 180, 280, 41},
    {"Zak60", Zak60Spawn, Zak60Table, 141, -300, 0, 0, 18467},
};

TEST_F(LoneTest, SpawnDrawsTheEntryInOrderAndStartsTheScript) {
  for (const EntryCase& c : kEntries) {
    SCOPED_TRACE(c.kind);
    *c.slot = EnemySlot{.explosionLoop = 2,
                        .explosionFrame = 5,
                        .animFrame = 3,
                        .phaseCount = 9,
                        .hitCount = 30,
                        .x = -500,
                        .y = 500,
                        .hitGuard = 0,
                        .active = 0,
                        .exploding = 1};
    varnosk::RandomSeed(1);
    c.spawn();
    EXPECT_EQ(varnosk::RandomNext(), c.nextRandom);
    const EnemySlot& s = *c.slot;
    EXPECT_EQ(s.x, c.x);
    EXPECT_EQ(s.y, c.y);
    EXPECT_EQ(s.vx, c.vx);
    EXPECT_EQ(s.vy, c.vy);
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.exploding + s.explosionFrame + s.animFrame, 0);
    EXPECT_EQ(s.explosionLoop, 2) << "left as it was";
    // Kinds with a phase script restart phaseCount at 0, while the falling kinds and Zak51 keep
    // the old 9.
    const bool phased = std::string(c.kind).find("Fall") == std::string::npos && std::string(c.kind) != "Zak51";
    EXPECT_EQ(s.phaseCount, phased ? 0 : 9);
    EXPECT_EQ(s.hitCount, std::string(c.kind) == "Zak60" ? 0 : 30);
    // A marked x on the still active slot shows a second Spawn does nothing.
    c.slot->x = 77.0f;
    c.spawn();
    EXPECT_EQ(c.slot->x, 77.0f) << "an active enemy is not spawned again";
  }
}

// Four draws taken before the Spawn, which then draws 19169, 15724, 11478:
// each range leaves its own remainder (300: 269, 200: 169, 240: 209, 140: 129,
// 50: 19, 60 of 11478: 18), and a vy of 78 shows the unused draw was taken.
struct RangeCase {
  const char* kind;
  void (*spawn)();
  EnemySlot* slot;
  float x, y, vy;
};
// With 19169 as the first draw, Zak50Fall's x is 269 + 100 = 369, Zak53L's y is 19 + 50 = 69 and
// Zak60's x is 129 + 100 = 229, the same offsets that gave 141 and 91 from 41.
const RangeCase kRanges[] = {
    {"Zak50Fall", Zak50FallSpawn, Zak50FallTable, 369, -120, 78}, {"Zak51", Zak51Spawn, Zak51Table, 269, -220, 78},
    {"Zak52Fall", Zak52FallSpawn, Zak52FallTable, 309, -160, 78}, {"Zak53L", Zak53LSpawn, Zak53LTable, -100, 69, 280},
    {"Zak50R", Zak50RSpawn, Zak50RTable, 560, 69, 280},           {"Zak60", Zak60Spawn, Zak60Table, 229, -300, 0},
};

TEST_F(LoneTest, EachRandomEntryUsesItsOwnRange) {
  for (const RangeCase& c : kRanges) {
    SCOPED_TRACE(c.kind);
    *c.slot = EnemySlot{.x = -500, .y = 500};
    varnosk::RandomSeed(1);
    // Skipping four draws makes 19169 the Spawn's first.
    for (int i = 0; i < 4; ++i) varnosk::RandomNext();
    c.spawn();
    EXPECT_EQ(c.slot->x, c.x);
    EXPECT_EQ(c.slot->y, c.y);
    // The falling kinds' vy of 78 is 18 + 60 from the third draw; likewise 94 in kEntries is 34 +
    // 60 from 6334.
    EXPECT_EQ(c.slot->vy, c.vy);
  }
}

// A still enemy at a point, one Move: strict bounds, each kind its own box.
struct BoxCase {
  const char* kind;
  void (*move)();
  EnemySlot* slot;
  float x, y;
  bool freed;
};
// Each bound is inclusive: on it the enemy stays, half a pixel past it frees. Zak50R's right bound
// is 560 where Zak53R's is 540. Zak51 at x -900 is kept, and Zak60's corner (-200, -300) is inside
// its box.
const BoxCase kBoxes[] = {
    {"Zak51 wide of the field", Zak51Move, Zak51Table, -900, 480, false},
    {"Zak51 below", Zak51Move, Zak51Table, 200, 480.5f, true},
    {"Zak53R on the right bound", Zak53RMove, Zak53RTable, 540, 100, false},
    {"Zak53R past it", Zak53RMove, Zak53RTable, 540.5f, 100, true},
    {"Zak50R inside its wider box", Zak50RMove, Zak50RTable, 560, 100, false},
    {"Zak50R past it", Zak50RMove, Zak50RTable, 560.5f, 100, true},
    {"Zak50L on the left bound", Zak50LMove, Zak50LTable, -100, -160, false},
    {"Zak50L past it", Zak50LMove, Zak50LTable, -100.5f, 100, true},
    {"Zak54L past the bottom", Zak54LMove, Zak54LTable, 200, 480.5f, true},
    {"Zak54R above the top", Zak54RMove, Zak54RTable, 200, -160.5f, true},
    {"Zak60 on its far corner", Zak60Move, Zak60Table, -200, -300, false},
    {"Zak60 past its left", Zak60Move, Zak60Table, -200.5f, 100, true},
    {"Zak60 past its top", Zak60Move, Zak60Table, 100, -300.5f, true},
};

TEST_F(LoneTest, MoveFreesAnEnemyOnlyStrictlyOutsideItsKindsBox) {
  for (const BoxCase& c : kBoxes) {
    SCOPED_TRACE(c.kind);
    // Standing in the first leg of the script with nothing to move it.
    *c.slot = EnemySlot{.phaseCount = 200, .x = c.x, .y = c.y, .active = 1};
    c.move();
    EXPECT_EQ(c.slot->active, c.freed ? 0 : 1);
  }
}

// The explosion copies: strip and offset from the truncated position, in
// drawing order.
struct Copy {
  char strip;  // '2' for "ZBAK2.BMP", '3' for "ZBAK3.BMP"
  int dx, dy;
};
// Offsets are from the truncated (200, 100). The first four copies match across kinds; the last
// four differ in strip or by a pixel.
const std::vector<Copy> kEight = {{'3', -25, 35}, {'3', 135, 35},  {'3', 55, -45}, {'3', 55, 115},
                                  {'2', -2, -22}, {'2', 112, -22}, {'2', -2, 92},  {'3', 112, 92}};
const std::vector<Copy> kZak51 = {{'3', -25, 35}, {'3', 135, 35},  {'3', 55, -45}, {'3', 55, 115},
                                  {'3', -2, -22}, {'3', 112, -22}, {'3', -2, 92},  {'3', 112, 92}};
const std::vector<Copy> kZak54R = {{'3', -25, 35}, {'3', 135, 35},  {'3', 55, -45}, {'3', 55, 115},
                                   {'2', -3, -23}, {'2', 113, -23}, {'2', -3, 93},  {'3', 113, 93}};
// Zak60 draws the kZak54R eight, then the same eight shifted by (100, 100): -25 becomes 75 and -3
// becomes 97.
std::vector<Copy> Zak60Copies() {
  std::vector<Copy> all = kZak54R;
  for (const Copy& k : std::vector<Copy>{{'3', 75, 135},
                                         {'3', 235, 135},
                                         {'3', 155, 55},
                                         {'3', 155, 215},
                                         {'2', 97, 77},
                                         {'2', 213, 77},
                                         {'2', 97, 193},
                                         {'3', 213, 193}})
    all.push_back(k);
  return all;
}

TEST_F(LoneTest, EachKindDrawsItsExplosionCopiesAtTheirOffsetsInOrder) {
  struct Case {
    const char* kind;
    void (*hit)();
    void (*draw)();
    EnemySlot* slot;
    std::vector<Copy> copies;
  };
  const Case cases[] = {
      {"Zak50Fall", Zak50FallHit, Zak50FallDraw, Zak50FallTable, kEight},
      {"Zak51", Zak51Hit, Zak51Draw, Zak51Table, kZak51},
      {"Zak52Fall", Zak52FallHit, Zak52FallDraw, Zak52FallTable, kEight},
      {"Zak53R", Zak53RHit, Zak53RDraw, Zak53RTable, kEight},
      {"Zak50L", Zak50LHit, Zak50LDraw, Zak50LTable, kEight},
      {"Zak54L", Zak54LHit, Zak54LDraw, Zak54LTable, kEight},
      {"Zak54R", Zak54RHit, Zak54RDraw, Zak54RTable, kZak54R},
      {"Zak60", Zak60Hit, Zak60Draw, Zak60Table, Zak60Copies()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    *c.slot = EnemySlot{.explosionFrame = 2, .x = 200.75f, .y = 100.25f, .active = 1};
    c.hit();
    draws.clear();
    c.draw();
    std::vector<DrawCall> want;
    for (const Copy& k : c.copies)
      want.push_back({DrawKind::Keyed, 200 + k.dx, 100 + k.dy,
                      k.strip == '2' ? SpriteHandles.ZBAK2 : SpriteHandles.ZBAK3, 160, 0, 240, 80});
    EXPECT_EQ(draws, want);
  }
}

// The state after a number of Move calls at dt 1/64 from the spawn:
// 2·vx·dt = 5.625, vy·dt = 4.375, 170·dt = 2.65625, 130·dt = 2.03125,
// 60·dt = 0.9375 px per call.
struct Checkpoint {
  int call;
  float dx, dy;  // from the entry point
  int32_t phaseCount;
  float vx;
  bool armed;  // the drop set's slot 0 is active
  bool freed = false;
};
struct ScriptCase {
  const char* kind;
  void (*spawn)();
  void (*move)();
  EnemySlot* slot;
  StraightShot* drops;
  // Checkpoints run in call order. Zak54L's 40 calls make 40 × 5.625 = 225 and 40 × 2.65625 =
  // 106.25. Zak60 falls 20 × 2.03125 = 40.625, stands until call 50, then sinks 10 × 0.9375 to 50.
  // Its count then restarts at 8, and 12 calls of 2.03125 bring it to 74.375, standing again at
  // count 21.
  std::vector<Checkpoint> points;
};
// Zak53L runs 50 calls at 5.625 to reach 281.25, then call 51 stops and arms the set. Calls 71 to
// 120 climb 4.375 each to -218.75, and call 121 restarts the count. The restarted first leg moves
// nothing because vx stays 0, so call 198 is seven climbing steps on at -249.375. From y 91 that
// is -158.375, and the next step, -162.75, is past -160 and frees the enemy.
const ScriptCase kScripts[] = {
    {"Zak53L",
     Zak53LSpawn,
     Zak53LMove,
     Zak53LTable,
     Zak53LShotTable,
     {{1, 5.625f, 0, 1, 180, false},
      {50, 281.25f, 0, 50, 180, false},
      {51, 281.25f, 0, 51, 0, true},
      {70, 281.25f, 0, 70, 0, true},
      {71, 281.25f, -4.375f, 71, 0, true},
      {120, 281.25f, -218.75f, 120, 0, true},
      {121, 281.25f, -218.75f, 0, 0, true},
      {171, 281.25f, -218.75f, 50, 0, true},
      {198, 281.25f, -249.375f, 77, 0, true},
      {199, 0, 0, 78, 0, true, true}}},  // above y -160: freed
    {"Zak53R",
     Zak53RSpawn,
     Zak53RMove,
     Zak53RTable,
     Zak53RShotTable,
     {{50, -281.25f, 0, 50, 180, false}, {51, -281.25f, 0, 51, 0, true}, {80, -281.25f, -43.75f, 80, 0, true}}},
    {"Zak50R",
     Zak50RSpawn,
     Zak50RMove,
     Zak50RTable,
     Zak50RShotTable,
     {{1, -5.625f, 0, 1, 180, false}, {51, -281.25f, 0, 51, 0, true}}},
    {"Zak54L",
     Zak54LSpawn,
     Zak54LMove,
     Zak54LTable,
     Zak54LShotTable,
     {{40, 225, 106.25f, 40, 180, false},
      {41, 225, 106.25f, 41, 0, true},
      {71, 225, 110.625f, 71, 0, true},
      {120, 225, 325, 120, 0, true},
      {121, 225, 325, 0, 0, true},
      {122, 225, 327.65625f, 1, 0, true}}},
    {"Zak54R", Zak54RSpawn, Zak54RMove, Zak54RTable, Zak54RShotTable, {{40, -225, 106.25f, 40, 180, false}}},
    {"Zak60",
     Zak60Spawn,
     Zak60Move,
     Zak60Table,
     Zak60ShotTable,
     {{20, 0, 40.625f, 20, 0, false},
      {21, 0, 40.625f, 21, 0, true},
      {50, 0, 40.625f, 50, 0, true},
      {51, 0, 41.5625f, 51, 0, true},
      {60, 0, 50, 60, 0, true},
      {61, 0, 50, 8, 0, true},
      {62, 0, 52.03125f, 9, 0, true},
      {73, 0, 74.375f, 20, 0, true},
      {74, 0, 74.375f, 21, 0, true}}},
};

TEST_F(LoneTest, PhaseScriptsRunByMoveCallAndStartAgain) {
  for (const ScriptCase& c : kScripts) {
    SCOPED_TRACE(c.kind);
    varnosk::RandomSeed(1);
    c.spawn();
    const float x0 = c.slot->x, y0 = c.slot->y;
    int call = 0;
    for (const Checkpoint& p : c.points) {
      // Move is called until the checkpoint's call count is reached.
      while (call < p.call) {
        c.move();
        ++call;
      }
      SCOPED_TRACE("after call " + std::to_string(call));
      const EnemySlot& s = *c.slot;
      EXPECT_EQ(s.phaseCount, p.phaseCount);
      EXPECT_EQ(s.vx, p.vx);
      EXPECT_EQ(c.drops[0].active, p.armed ? 1 : 0);
      if (p.freed) {
        EXPECT_EQ(s.active, 0);
        EXPECT_EQ(s.x, -500.0f);
        EXPECT_EQ(s.y, 500.0f);
      } else {
        EXPECT_EQ(s.active, 1);
        EXPECT_EQ(s.x - x0, p.dx);
        EXPECT_EQ(s.y - y0, p.dy);
      }
    }
  }
}

// A Zak50L hit right after its spawn still reaches 281.25 and arms the set on call 51, as the
// unhit script does.
TEST_F(LoneTest, AnExplodingPhaseEnemyGoesOnMovingAndFiring) {
  varnosk::RandomSeed(1);
  Zak50LSpawn();
  Zak50LHit();
  for (int i = 0; i < 51; ++i) Zak50LMove();
  EXPECT_EQ(Zak50LTable[0].x, -100.0f + 281.25f);
  EXPECT_EQ(Zak50LShotTable[0].active, 1);
}

TEST_F(LoneTest, FallingEnemiesFallAtTheirSpeedExplodingOrNotAndLeaveBelow480) {
  varnosk::RandomSeed(1);
  Zak51Spawn();  // vy 94: 1.46875 px per call
  Zak51Hit();
  for (int i = 0; i < 16; ++i) Zak51Move();
  // 16 × 1.46875 = 23.5, while x stays at 141.
  EXPECT_EQ(Zak51Table[0].y, -220.0f + 23.5f);
  EXPECT_EQ(Zak51Table[0].x, 141.0f);
  Zak51Table[0].y = 478.53125f;
  Zak51Move();
  // 478.53125 + 1.46875 lands exactly on 480.
  EXPECT_EQ(Zak51Table[0].y, 480.0f);
  EXPECT_EQ(Zak51Table[0].active, 1) << "exactly on 480 stays";
  // The next step reaches 481.46875 and frees the enemy.
  Zak51Move();
  EXPECT_EQ(Zak51Table[0].active, 0);
  EXPECT_EQ(Zak51Table[0].y, 500.0f);
  EXPECT_EQ(Zak51Table[0].exploding, 1) << "the explosion finishes out of sight";
}

// Hit, then 32 Draws of every copy with cells 0..7 four times; the last frees.
struct ExplosionCase {
  const char* kind;
  void (*hit)();
  void (*draw)();
  EnemySlot* slot;
  // copies is the number of draws per Draw call; sounds is the number of BomWav plays per Hit, two
  // for Zak51 and Zak52Fall.
  size_t copies;
  size_t sounds;
};
const ExplosionCase kExplosions[] = {
    {"Zak51", Zak51Hit, Zak51Draw, Zak51Table, 8, 2},
    {"Zak52Fall", Zak52FallHit, Zak52FallDraw, Zak52FallTable, 8, 2},
    {"Zak53L", Zak53LHit, Zak53LDraw, Zak53LTable, 8, 1},
    {"Zak54R", Zak54RHit, Zak54RDraw, Zak54RTable, 8, 1},
    {"Zak60", Zak60Hit, Zak60Draw, Zak60Table, 16, 1},
};

TEST_F(LoneTest, AHitShowsThirtyTwoStepsOfEveryExplosionCopyThenFreesTheEnemy) {
  for (const ExplosionCase& c : kExplosions) {
    SCOPED_TRACE(c.kind);
    *c.slot = EnemySlot{.x = 200.75f, .y = 100.25f, .active = 1};
    plays.clear();
    c.hit();
    EXPECT_EQ(plays, std::vector<PlayCall>(c.sounds, PlayCall{BomWav, -1}));
    for (int n = 0; n < 32; ++n) {
      ASSERT_EQ(c.slot->active, 1) << "draw " << n;
      draws.clear();
      c.draw();
      ASSERT_EQ(draws.size(), c.copies) << "draw " << n;
      for (const DrawCall& d : draws) {
        EXPECT_TRUE(d.object == SpriteHandles.ZBAK2 || d.object == SpriteHandles.ZBAK3);
        EXPECT_EQ(d.kind, DrawKind::Keyed);
        // Draw n shows cell n % 8, so 32 draws run the 8 cells four times.
        EXPECT_EQ(d.left, 80 * (n % 8));
      }
    }
    EXPECT_EQ(c.slot->active + c.slot->exploding + c.slot->explosionFrame + c.slot->explosionLoop, 0);
    EXPECT_EQ(c.slot->x, -500.0f);
    draws.clear();
    // Two hits on the freed slot, then one Draw: every copy is still drawn, and explosionFrame is
    // 1 after that single Draw.
    c.hit();
    c.hit();
    c.draw();
    EXPECT_EQ(draws.size(), c.copies) << "hits on a free enemy explode it out of sight";
    EXPECT_EQ(c.slot->explosionFrame, 1) << "a second hit restarts nothing";
  }
}

TEST_F(LoneTest, AnEnemyNotExplodingDrawsItsSpriteWhole) {
  struct Case {
    void (*draw)();
    EnemySlot* slot;
    // A pointer to member picks which handle of SpriteHandles each case expects.
    int32_t SpriteHandleSet::*sprite;
    int w, h;
  };
  const Case cases[] = {
      {Zak50FallDraw, Zak50FallTable, &SpriteHandleSet::SZAK50, 140, 120},
      {Zak50LDraw, Zak50LTable, &SpriteHandleSet::SZAK50, 200, 160},
      {Zak51Draw, Zak51Table, &SpriteHandleSet::SZAK51, 240, 220},
      {Zak60Draw, Zak60Table, &SpriteHandleSet::SZAK60, 300, 300},
  };
  for (const Case& c : cases) {
    *c.slot = EnemySlot{.x = -10.5f, .y = 30.9f, .active = 1};
    draws.clear();
    c.draw();
    // The source is the whole sprite from (0, 0) to (w, h); -10.5 truncates toward zero to -10 and
    // 30.9 to 30.
    EXPECT_EQ(draws, (std::vector<DrawCall>{{DrawKind::Keyed, -10, 30, SpriteHandles.*c.sprite, 0, 0, c.w, c.h}}));
  }
}

TEST_F(LoneTest, ResetZeroesEveryFieldAndParks) {
  for (const LoneEnemyRow* e : LoneEnemies) {
    *e->slot = EnemySlot{1, 2, 3, 4, 5, 6.0f, 7.0f, 8.0f, 9.0f, 1, 1, 1};
    ResetLoneEnemy(*e);
    const EnemySlot& s = *e->slot;
    EXPECT_EQ(s.explosionLoop + s.explosionFrame + s.animFrame + s.phaseCount + s.hitCount + s.hitGuard + s.active +
                  s.exploding,
              0)
        << e->name;
    EXPECT_EQ(s.vx + s.vy, 0.0f) << e->name;
    EXPECT_EQ(s.x, -500.0f) << e->name;
    EXPECT_EQ(s.y, 500.0f) << e->name;
  }
}

}  // namespace
