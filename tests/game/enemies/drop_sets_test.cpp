// Drop sets: arming and re-arming at the muzzles, the fall with the spread
// applied once per active pass, the freeing below the field and under the
// bomb, the ship test, the animation (a reset start cell past the strip
// wraps to 0 after one draw) and the reset; and a row of the bosses' kind.
#include <string>

#include "engine/system/random.h"
#include "game/enemies/drop_sets.h"
#include "game/enemies/lone_enemies.h"
#include "waves_fixture.h"

namespace {

using DropTest = waves_test::EnemyFixture;

// One row per drop set: the owner's name, its Fire and Move entry points, its shot table and owner
// slot, the slot count, the fall speed in px/s and the x drift each slot shows after one Move.
struct SetCase {
  const char* owner;
  void (*fire)(int);
  void (*move)(int);
  StraightShot* table;
  EnemySlot* slot;
  int slots;
  // Expected vy of every armed slot; one Move at dt 1/16 lowers each slot by fall / 16, so 140
  // gives 8.75 px.
  float fall;
  float drift[6];  // px per call at dt 1/16 with every slot active
};
// Four-slot rows give four drift values and leave the other two at zero, which the loops never
// reach because they stop at slots. Zak60's drift runs opposite to Zak54's, so its slot 0 moves
// left by 10.5 px.
const SetCase kSets[] = {
    {"Zak53L", Zak53LShotFire, Zak53LShotMove, Zak53LShotTable, Zak53LTable, 4, 140, {0, 0, 0, 0}},
    {"Zak53R", Zak53RShotFire, Zak53RShotMove, Zak53RShotTable, Zak53RTable, 4, 140, {0, 0, 0, 0}},
    {"Zak50L", Zak50LShotFire, Zak50LShotMove, Zak50LShotTable, Zak50LTable, 4, 150, {5, 0, 0, -5}},
    {"Zak50R", Zak50RShotFire, Zak50RShotMove, Zak50RShotTable, Zak50RTable, 4, 140, {5, 0, 0, -5}},
    {"Zak54L",
     Zak54LShotFire,
     Zak54LShotMove,
     Zak54LShotTable,
     Zak54LTable,
     6,
     150,
     {10.5f, 5.25f, 0, 0, -5.25f, -10.5f}},
    {"Zak54R",
     Zak54RShotFire,
     Zak54RShotMove,
     Zak54RShotTable,
     Zak54RTable,
     6,
     150,
     {10.5f, 5.25f, 0, 0, -5.25f, -10.5f}},
    {"Zak60", Zak60ShotFire, Zak60ShotMove, Zak60ShotTable, Zak60Table, 6, 180, {-10.5f, -5.25f, 0, 0, 5.25f, 10.5f}},
};

struct Muzzle {
  float dx, dy;
};
// Offsets from the owner for four-slot sets: slots 0 and 1 sit in the right column at dx 120 and
// slots 2 and 3 in the left at dx 60, with rows 90, 120, 120, 90, so slot 3 mirrors slot 0.
const Muzzle kFour[4] = {{120, 90}, {120, 120}, {60, 120}, {60, 90}};

// Six-slot sets put slots 0 to 2 in the right column at rows 60, 105, 120 and slots 3 to 5 in the
// left column with the rows reversed. Zak60 slot 4 gives (40, rows[1]) = (40, 105); Zak54L slot 4
// gives (60, 105).
Muzzle MuzzleOf(const SetCase& c, int slot) {
  if (c.slots == 4) return kFour[slot];
  const float right = std::string(c.owner) == "Zak60" ? 240.0f : 120.0f;
  const float left = std::string(c.owner) == "Zak60" ? 40.0f : 60.0f;
  const float rows[3] = {60, 105, 120};
  return slot < 3 ? Muzzle{right, rows[slot]} : Muzzle{left, rows[5 - slot]};
}

// Owner at (200, 50): the first Fire arms every slot at owner plus muzzle. A Fire while every slot
// is busy changes nothing, and a Fire after one slot is idled places the whole set again.
TEST_F(DropTest, FireArmsTheWholeSetAtItsMuzzlesAndMovesItOnlyWhenASlotWasIdle) {
  for (const SetCase& c : kSets) {
    SCOPED_TRACE(c.owner);
    c.slot->x = 200.0f;
    c.slot->y = 50.0f;
    c.fire(0);
    for (int i = 0; i < c.slots; ++i) {
      EXPECT_EQ(c.table[i].active, 1);
      EXPECT_EQ(c.table[i].x, 200.0f + MuzzleOf(c, i).dx) << "slot " << i;
      EXPECT_EQ(c.table[i].y, 50.0f + MuzzleOf(c, i).dy) << "slot " << i;
    }
    // One Move takes the slots off their muzzles, so any later re-placing shows in y.
    c.move(0);
    const float y1 = c.table[1].y;
    c.fire(0);
    EXPECT_EQ(c.table[1].y, y1) << "no idle slot: nothing changes";
    // Idling slot 2 lets the next Fire run, and slot 1, still falling, is then expected back at
    // its muzzle as well.
    c.table[2].active = 0;
    c.fire(0);
    EXPECT_EQ(c.table[2].active, 1);
    EXPECT_EQ(c.table[1].y, 50.0f + MuzzleOf(c, 1).dy) << "arming one slot puts the falling ones back";
  }
}

TEST_F(DropTest, EachActivePassSpreadsOnceAndEverySlotFallsAtTheSetsSpeed) {
  for (const SetCase& c : kSets) {
    SCOPED_TRACE(c.owner);
    c.slot->x = 200.0f;
    c.slot->y = 50.0f;
    c.fire(0);
    float x0[6], y0[6];
    // Start points are taken right after arming, so the differences below come from exactly one
    // Move.
    for (int i = 0; i < c.slots; ++i) x0[i] = c.table[i].x, y0[i] = c.table[i].y;
    c.move(0);
    for (int i = 0; i < c.slots; ++i) {
      EXPECT_EQ(c.table[i].x - x0[i], c.drift[i]) << "slot " << i;
      // Zak60 at 180 px/s moves 11.25 px down per call.
      EXPECT_EQ(c.table[i].y - y0[i], c.fall / 16.0f) << "slot " << i;
      EXPECT_EQ(c.table[i].vy, c.fall);
    }
    // With half the slots gone the spread runs in half the passes.
    for (int i = 0; i < c.slots; i += 2) ParkRecord(c.table[i]);
    // Only x is taken again; parked slots are checked too, which shows a parked slot drifts with
    // the spread.
    for (int i = 0; i < c.slots; ++i) x0[i] = c.table[i].x;
    c.move(0);
    // In a four-slot set slots 1 and 3 stay active, so Zak50L's slot 0 drifts 2.5 instead of 5.
    for (int i = 0; i < c.slots; ++i) EXPECT_EQ(c.table[i].x - x0[i], c.drift[i] / 2) << "slot " << i;
    for (int i = 0; i < c.slots; ++i) ParkRecord(c.table[i]);
    c.move(0);
    for (int i = 0; i < c.slots; ++i) EXPECT_EQ(c.table[i].x, -500.0f) << "no active slot, no spread";
  }
}

// Slot 0 of Zak53L's set, falling 140 px/s: 8.75 px per call at dt 1/16.
struct FallCase {
  const char* what;
  float x, y;
  // bomb and alive go into GameState before the Move; shipX and shipY place the ship; freed and
  // hit are the expected outcomes.
  int32_t bomb, alive;
  float shipX, shipY;
  bool freed, hit;
};
// After the fall the shot sits at (300, 108.75). From 471.25 it lands exactly on 480 and stays;
// from 471.5 it lands on 480.25 and is freed, so the bound is strict. The ship rows put the shot
// 10 to 30 px right of and 20 to 30 px below the ship's corner, while 9.5 and 30.5 fall just
// outside that inclusive box.
const FallCase kFalls[] = {
    {"falls", 300, 100, 0, 1, 2000, 2000, false, false},
    {"y 480 after the fall stays", 300, 471.25f, 0, 1, 2000, 2000, false, false},
    {"past 480 is freed", 300, 471.5f, 0, 1, 2000, 2000, true, false},
    {"the bomb frees it", 300, 100, 1, 1, 2000, 2000, true, false},
    {"box corner 10, 20 hits", 300, 100, 0, 1, 290, 88.75f, false, true},
    {"box corner 30, 30 hits", 300, 100, 0, 1, 270, 78.75f, false, true},
    {"9.5 misses", 300, 100, 0, 1, 290.5f, 88.75f, false, false},
    {"30.5 misses", 300, 100, 0, 1, 270, 78.25f, false, false},
    {"a dead ship is not tested", 300, 100, 0, 0, 290, 88.75f, false, false},
};

TEST_F(DropTest, MoveFreesBelowTheFieldOrUnderTheBombAndTestsTheShip) {
  for (const FallCase& c : kFalls) {
    SCOPED_TRACE(c.what);
    ResetDropSets();
    Zak53LShotTable[0] = {.x = c.x, .y = c.y, .active = 1};
    GameState.BombActive = c.bomb;
    GameState.PlayerAlive = c.alive;
    GameState.PlayerX = c.shipX;
    GameState.PlayerY = c.shipY;
    Zak53LShotMove(0);
    const StraightShot& s = Zak53LShotTable[0];
    EXPECT_EQ(s.active, c.freed ? 0 : 1);
    // A freed shot is expected parked at y 500; one still falling has moved 8.75 px.
    EXPECT_EQ(s.y, c.freed ? 500.0f : c.y + 8.75f);
    // A hit clears PlayerAlive but leaves the shot falling, since every hit row expects freed
    // false.
    EXPECT_EQ(GameState.PlayerAlive, c.hit || c.alive == 0 ? 0 : 1);
  }
}

TEST_F(DropTest, TheOwnersStandingWindowReArmsTheSetOnceItHasFallenAway) {
  // Seed 1 fixes the owner's random entry, and the owner's script advances per Move call at this
  // dt.
  SystemState.FrameDelta = 1.0f / 64.0f;
  varnosk::RandomSeed(1);
  Zak54LSpawn();
  int armings = 0;
  for (int frame = 0; frame < 300 && Zak54LTable[0].active == 1; ++frame) {
    // An arming counts when slot 5 goes from idle to active within one frame.
    const int before = Zak54LShotTable[5].active;
    Zak54LMove();
    Zak54LShotMove(0);
    Zak54LShotDraw(0);
    if (before == 0 && Zak54LShotTable[5].active == 1) ++armings;
    if (frame == 80) {
      // Fallen out of the field since: the next standing window arms again.
      for (StraightShot& s : Zak54LShotTable) ParkRecord(s);
    }
  }
  // One arming comes from the first standing window and one after the parking at frame 80.
  EXPECT_EQ(armings, 2);
}

TEST_F(DropTest, DrawBlitsEverySlotAndAResetCellPastTheStripWrapsToZero) {
  // frame is the start cell, wantLeft the left edge of the source rectangle, and wantNext the cell
  // after the Draw.
  struct Case {
    int32_t frame;
    int wantLeft, wantNext;
  };
  // A reset start of 7 to 9 is drawn once (as cell 0, never past the
  // picture) and wraps straight to 0, as the step from 6 does.
  const Case cases[] = {{0, 0, 1}, {6, 120, 0}, {7, 0, 0}, {9, 0, 0}};
  for (const Case& c : cases) {
    ResetDropSets();
    // The position 150.5, 20.9 is expected drawn at 150, 20, with both coordinates truncated.
    Zak60ShotTable[2] = {.frame = c.frame, .x = 150.5f, .y = 20.9f, .active = 1};
    draws.clear();
    Zak60ShotDraw(0);
    ASSERT_EQ(draws.size(), 6u) << "free slots are drawn too";
    EXPECT_EQ(draws[2], (DrawCall{DrawKind::Keyed, 150, 20, SpriteHandles.VAL201, c.wantLeft, 0, c.wantLeft + 20, 20}))
        << "frame " << c.frame;
    EXPECT_EQ(Zak60ShotTable[2].frame, c.wantNext);
  }
}

TEST_F(DropTest, ResetParksEverySlotWithARandomStartCellInSlotOrder) {
  Zak53LShotTable[0] = {1, 2, 3.0f, 4.0f, 5.0f, 6.0f, 1};
  varnosk::RandomSeed(1);
  ResetDropSets();
  // Seed 1 draws 41 first, so slot 0 takes 41 % 10 and slot 1 the second draw; start cells are
  // drawn in slot order.
  EXPECT_EQ(Zak53LShotTable[0].frame, 41 % 10);
  EXPECT_EQ(Zak53LShotTable[1].frame, 18467 % 10);
  const StraightShot& s = Zak53LShotTable[0];
  EXPECT_EQ(s.tick + s.active, 0);
  EXPECT_EQ(s.vx + s.vy, 0.0f);
  EXPECT_EQ(s.x, -500.0f);
  EXPECT_EQ(s.y, 500.0f);
}

// The bosses' drop emitters are rows of the same routines: one muzzle, only
// the armed slot placed, the spread in every pass, a still 16-pixel picture.
StraightShot BossLikeTable[3];
// A row handed straight to the shared DropSet routines. Its origin points at Boss1's X and Y and
// is read at Fire time; it has one muzzle at (212, 200); slot 0 drifts -24 px/s and slot 2 +24
// px/s in each pass; and its single 16-px cell means the frame is not stepped.
const DropSetRow BossLikeDrop{.name = "BossLikeDrop",
                              .table = BossLikeTable,
                              .slots = 3,
                              .originX = &Boss1.X,
                              .originY = &Boss1.Y,
                              .oneMuzzle = true,
                              .muzzles = {{{212.0f, 200.0f}}},
                              .fall = 220.0f,
                              .spreadCount = 2,
                              .spread = {{0, -24.0f}, {2, 24.0f}},
                              .spreadEveryPass = true,
                              .picture = &SpriteHandleSet::VAL12,
                              .cellSize = 16,
                              .cells = 1,
                              .box = ShipBox16};

TEST_F(DropTest, ABossRowPlacesOnlyTheArmedSlotAndSpreadsInEveryPass) {
  Boss1.X = 100.0f;
  Boss1.Y = 0.0f;
  BossLikeTable[1] = {.x = 7.0f, .y = 9.0f, .active = 1};
  DropSetFire(BossLikeDrop);
  // Boss at (100, 0) plus muzzle (212, 200) gives (312, 200) for the idle slots.
  EXPECT_EQ(BossLikeTable[0].x, 312.0f);
  EXPECT_EQ(BossLikeTable[2].y, 200.0f);
  EXPECT_EQ(BossLikeTable[1].x, 7.0f) << "a falling slot is left alone";
  ParkRecord(BossLikeTable[1]);
  ParkRecord(BossLikeTable[2]);
  // Only slot 0 is active, yet with spreadEveryPass each of the three passes applies the spread: 3
  // × -24 / 16 = -4.5.
  DropSetMove(BossLikeDrop);
  EXPECT_EQ(BossLikeTable[0].x, 312.0f - 4.5f) << "three passes of -24 / 16";
  EXPECT_EQ(BossLikeTable[2].x, -500.0f + 4.5f) << "a free slot drifts too";
  // Frame 5 lies past the single cell, and the Draw still shows 0 to 16.
  BossLikeTable[0].frame = 5;
  draws.clear();
  DropSetDraw(BossLikeDrop);
  EXPECT_EQ(draws[0].left, 0);
  EXPECT_EQ(draws[0].right, 16);
  EXPECT_EQ(BossLikeTable[0].frame, 5) << "a still picture leaves the frame alone";
}

}  // namespace
