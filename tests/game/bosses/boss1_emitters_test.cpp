// Boss1's trio and aimed emitters: beats, arming, flight, culling, hit boxes,
// draws and reset.
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "game/bosses/boss1_emitters.h"
#include "game/bosses/boss_reset.h"
#include "tests/game/bosses/boss_fixture.h"

namespace {

using Boss1Emitters = BossTest;

// One emitter seen through what every family has: its slots and operations.
struct Emitter {
  // Used only as the SCOPED_TRACE label, so a failure names the family whose case broke.
  const char* name;
  // Each calls the family's function with argument 0, the only one these tests use.
  std::function<void()> volley, move, draw;
  // Returns a reference into the live table, so a test can arm or free a slot in place as well as
  // read it.
  std::function<int32_t&(int)> active;
  std::function<float&(int)> x, y;
  std::function<int32_t&(int)> tick;
  int slots;
};

// Wraps a family's three functions and its table in one Emitter; each accessor lambda captures the
// table pointer, so Record needs fields active, x, y and tick and every call sees the current
// table.
template <typename Record>
Emitter Make(const char* name, void (*volley)(int), void (*move)(int), void (*draw)(int), Record* table, int slots) {
  return {name,
          [volley] { volley(0); },
          [move] { move(0); },
          [draw] { draw(0); },
          [table](int i) -> int32_t& { return table[i].active; },
          [table](int i) -> float& { return table[i].x; },
          [table](int i) -> float& { return table[i].y; },
          [table](int i) -> int32_t& { return table[i].tick; },
          slots};
}

// Built once at namespace scope; the tables they point into are reset by the fixture and by
// ResetFamiliesForStage, not copied.
const Emitter TrioA = Make("Boss1TrioA", Boss1TrioAVolley, Boss1TrioAMove, Boss1TrioADraw, Boss1TrioATable, TrioSlots);
const Emitter TrioB = Make("Boss1TrioB", Boss1TrioBVolley, Boss1TrioBMove, Boss1TrioBDraw, Boss1TrioBTable, TrioSlots);
const Emitter Aimed = Make("Boss1Aimed", Boss1AimedVolley, Boss1AimedMove, Boss1AimedDraw, Boss1AimedTable, 20);
const Emitter FanA = Make("Boss1FanA", Boss1FanAVolley, Boss1FanAMove, Boss1FanADraw, Boss1FanATable, 25);
const Emitter FanB = Make("Boss1FanB", Boss1FanBVolley, Boss1FanBMove, Boss1FanBDraw, Boss1FanBTable, 35);

// One Volley call that armed slots: its 1-based call number, the first slot armed and how many;
// the defaulted == lets whole vectors be compared in one EXPECT_EQ.
struct Fired {
  int call, first, count;
  bool operator==(const Fired&) const = default;
};

// Which slots each Volley call arms, from ticks at 0; every bullet is taken
// back after each call so that every group is idle when its trigger comes.
TEST_F(Boss1Emitters, VolleyBeats) {
  struct Case {
    const Emitter& e;
    int calls;
    std::vector<Fired> fired;
  };
  std::vector<Fired> trio;
  // Group g fires at call 60(g+1) on slots 3g to 3g+2: g 0 at call 60 on slots 0-2, g 9 at call
  // 600 on slots 27-29.
  for (int g = 0; g < 10; ++g) trio.push_back({60 * (g + 1), 3 * g, 3});
  trio.push_back({860, 0, 3});  // the tick wraps at 800, before the tests
  const Case cases[] = {
      {TrioA, 860, trio},
      {TrioB, 860, trio},
      {Aimed, 730, {{100, 0, 4}, {200, 4, 4}, {300, 8, 4}, {440, 12, 4}, {500, 16, 4}, {730, 0, 4}}},
      {FanA, 300, {{40, 0, 5}, {80, 5, 5}, {120, 10, 5}, {160, 15, 5}, {200, 20, 5}, {300, 0, 5}}},
      // FanB's fifth group fires as its tick reaches 150, then the tick wraps.
      {FanB, 180, {{30, 0, 7}, {60, 7, 7}, {90, 14, 7}, {120, 21, 7}, {150, 28, 7}, {180, 0, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.e.name);
    // Puts every tick back to 0, so call counts in the cases are counted from a fresh table.
    ResetFamiliesForStage();
    std::vector<Fired> fired;
    for (int call = 1; call <= c.calls; ++call) {
      c.e.volley();
      int first = -1, count = 0;
      // Scans all slots after each call; clearing active here is what lets a group be armed again
      // when its trigger comes round.
      for (int i = 0; i < c.e.slots; ++i)
        if (c.e.active(i)) {
          if (first < 0) first = i;
          ++count;
          c.e.active(i) = 0;
        }
      // Calls that armed nothing are left out, so only the beats appear in the list.
      if (count) fired.push_back({call, first, count});
    }
    EXPECT_EQ(fired, c.fired);
    // Checked after the last call: every slot's tick must equal slot 0's.
    for (int i = 1; i < c.e.slots; ++i) EXPECT_EQ(c.e.tick(i), c.e.tick(0)) << "all ticks move together";
  }
}

TEST_F(Boss1Emitters, TrioArmsAGroupOnItsArc) {
  Boss1.X = 100.5f;
  Boss1.Y = 10;
  // Ticks at 59 make this call the 60th, the trigger of the first group, slots 0 to 2.
  for (StraightShot& s : Boss1TrioATable) s.tick = 59;
  for (StraightShot& s : Boss1TrioBTable) s.tick = 59;
  // Slot 1 is flying, so the call must not rearm it and must leave its x.
  Boss1TrioATable[1] = StraightShot{.tick = 59, .x = 5, .y = 5, .active = 1};  // still in flight
  Boss1TrioAVolley(0);
  Boss1TrioBVolley(0);
  struct Case {
    const StraightShot& s;
    float x, y;
    int32_t active;
  };
  // Boss1 at (100.5, 10): TrioA's outer places land at x 100.5 + 90 = 190.5, TrioB's at 100.5 +
  // 330 = 430.5; y is 10 + 90 = 100 and 10 + 120 = 130; slot 3, of the next group, stays at its
  // parked place.
  const Case cases[] = {
      {Boss1TrioATable[0], 190.5f, 100, 1}, {Boss1TrioATable[1], 5, 123, 1},  // not armed again, but back on the arc
      {Boss1TrioATable[2], 190.5f, 130, 1}, {Boss1TrioATable[3], -500, 500, 0},
      {Boss1TrioBTable[0], 430.5f, 100, 1}, {Boss1TrioBTable[2], 430.5f, 130, 1},
  };
  for (const Case& c : cases) {
    // The case's index in the array, as the trace label.
    SCOPED_TRACE(&c - cases);
    EXPECT_EQ(c.s.x, c.x);
    EXPECT_EQ(c.s.y, c.y);
    EXPECT_EQ(c.s.active, c.active);
  }
}

// At 1/16 s: places 0, 1, 2 spread 1.875, 3.75, 5.625 (three passes of 10, 20
// and 30 px/s), parked slots too; the flying ones fall 7.5.
TEST_F(Boss1Emitters, TrioFallsAndSpreads) {
  struct Case {
    StraightShot* table;
    int slot;
    StraightShot before;
    float x, y;
    int32_t active;
  };
  const Case cases[] = {
      {Boss1TrioATable, 0, {.x = 100, .y = 50, .active = 1}, 101.875f, 57.5f, 1},
      {Boss1TrioATable, 4, {.x = 100, .y = 50, .active = 1}, 103.75f, 57.5f, 1},
      {Boss1TrioATable, 8, {.x = 100, .y = 50, .active = 1}, 105.625f, 57.5f, 1},
      {Boss1TrioBTable, 2, {.x = 100, .y = 50, .active = 1}, 94.375f, 57.5f, 1},
      {Boss1TrioATable, 3, {.x = -500, .y = 500, .active = 0}, -498.125f, 500, 0},
      {Boss1TrioATable, 6, {.x = 100, .y = 472.5f, .active = 1}, 101.875f, 480, 1},  // at 480 it stays
      {Boss1TrioATable, 9, {.x = 100, .y = 472.625f, .active = 1}, -500, 500, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    ResetFamiliesForStage();
    GameState.BombActive = 1;  // the trios ignore the bomb
    GameState.PlayerAlive = 0;
    // Writes the slot over a table just reset, so no other slot is in flight.
    c.table[c.slot] = c.before;
    // The place in the group is slot mod 3, so slots 0, 4 and 8 are the three places; TrioB moves
    // them to the left, 100 - 5.625 = 94.375.
    if (c.table == Boss1TrioATable)
      Boss1TrioAMove(0);
    else
      Boss1TrioBMove(0);
    EXPECT_EQ(c.table[c.slot].x, c.x);
    EXPECT_EQ(c.table[c.slot].y, c.y);
    EXPECT_EQ(c.table[c.slot].active, c.active);
    // A fall of 7.5 in 1/16 s is 120 px/s; vy is checked only for slots still flying.
    if (c.active) {
      EXPECT_EQ(c.table[c.slot].vy, 120.0f);
    }
  }
}

// 20-pixel bullets hit when 10 <= x - PlayerX <= 30 and 20 <= y - PlayerY <= 30.
// Boss1Aimed's bullet is used up by its hit; the others fly on.
TEST_F(Boss1Emitters, ShipHitBoxEdges) {
  struct Offset {
    float dx, dy;
    bool hit;
  };
  const Offset offsets[] = {
      {10, 20, true},      {30, 30, true},       {10, 30, true},       {30, 20, true},
      {9.875f, 25, false}, {30.125f, 25, false}, {20, 19.875f, false}, {20, 30.125f, false},
  };
  for (const Emitter* e : {&TrioA, &TrioB, &Aimed, &FanA, &FanB}) {
    for (const Offset& o : offsets) {
      SCOPED_TRACE(std::string(e->name) + " at " + std::to_string(o.dx) + ", " + std::to_string(o.dy));
      ResetFamiliesForStage();
      SystemState.FrameDelta = 0;  // the bullets stand where they are put
      GameState.PlayerX = 200;
      GameState.PlayerY = 200;
      // Slot 0 is put at the offset from the ship at (200, 200), so one move decides the hit.
      e->active(0) = 1;
      e->x(0) = 200 + o.dx;
      e->y(0) = 200 + o.dy;
      e->move();
      EXPECT_EQ(GameState.PlayerAlive, o.hit ? 0 : 1);
      // Only Boss1Aimed gives up its slot on a hit.
      EXPECT_EQ(e->active(0), (o.hit && e == &Aimed) ? 0 : 1);
      if (o.hit && e == &Aimed) {
        // The freed slot is moved to ParkPosition, not just marked idle.
        EXPECT_EQ(e->x(0), ParkPosition.x);
      }
    }
  }
  // A ship already hit is not tested again.
  ResetFamiliesForStage();
  SystemState.FrameDelta = 0;
  // With the ship already down the Aimed bullet keeps its slot, which shows no hit was counted.
  GameState.PlayerAlive = 0;
  Boss1AimedTable[0] = Boss1AimedShot{{.x = 10, .y = 20, .active = 1}};
  Boss1AimedMove(0);
  EXPECT_EQ(Boss1AimedTable[0].active, 1);
}

TEST_F(Boss1Emitters, AimedBulletsLeaveTheFieldOrMeetTheBomb) {
  struct Case {
    float x, y;
    int32_t bomb;
    bool freed;
  };
  // Edges at x 640 and -20 and y -20 and 480 still hold a bullet; 1/8 px past any edge frees it,
  // and an active bomb frees one well inside the field.
  const Case cases[] = {
      {640, 100, 0, false},     {640.125f, 100, 0, true}, {-20, 100, 0, false},
      {-20.125f, 100, 0, true}, {100, -20, 0, false},     {100, -20.125f, 0, true},
      {100, 480, 0, false},     {100, 480.125f, 0, true}, {300, 200, 1, true},
  };
  for (const Emitter* e : {&Aimed, &FanA, &FanB}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(e->name) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
      ResetFamiliesForStage();
      SystemState.FrameDelta = 0;
      // No ship, so a hit cannot free the slot instead of the edge or bomb.
      GameState.PlayerAlive = 0;
      GameState.BombActive = c.bomb;
      // Slot 3, so the test does not rest on the first slot alone.
      e->active(3) = 1;
      e->x(3) = c.x;
      e->y(3) = c.y;
      e->move();
      EXPECT_EQ(e->active(3), c.freed ? 0 : 1);
      EXPECT_EQ(e->x(3), c.freed ? ParkPosition.x : c.x);
    }
  }
}

TEST_F(Boss1Emitters, AimedFlightAlongItsAngle) {
  // Speed 160 over 1/16 s moves 10 px: angle 0 along +x, pi/2 along +y.
  Boss1AimedTable[5] = Boss1AimedShot{{.x = 100, .y = 100, .angle = 0, .speed = 160, .active = 1}};
  Boss1FanATable[5] = Boss1AimedShot{
      {.x = 100, .y = 100, .angle = static_cast<float>(std::numbers::pi / 2), .speed = 160, .active = 1}};
  GameState.PlayerAlive = 0;
  Boss1AimedMove(0);
  Boss1FanAMove(0);
  EXPECT_EQ(Boss1AimedTable[5].x, 110.0f);
  EXPECT_EQ(Boss1AimedTable[5].y, 100.0f);
  // FLOAT_EQ because the cosine of the float nearest pi/2 is not exactly 0.
  EXPECT_FLOAT_EQ(Boss1FanATable[5].x, 100.0f);
  EXPECT_EQ(Boss1FanATable[5].y, 110.0f);
}

// Seed 1: 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358. Each bullet draws
// a value nobody reads, then its speed 180 + rand() % 30.
TEST_F(Boss1Emitters, AimedVolleyPlacesTheGroupAndAimsEachBullet) {
  Boss1.X = 100;
  Boss1.Y = 0;
  GameState.PlayerX = 290;
  GameState.PlayerY = 210;
  // Ticks at 99 make this call the 100th, the first group's trigger, slots 0 to 3.
  for (Boss1AimedShot& s : Boss1AimedTable) s.tick = 99;
  varnosk::RandomSeed(1);
  Boss1AimedVolley(0);
  struct Case {
    float x, y, speed;
  };
  // Muzzles sit at Boss1 + (150, 100), (270, 100), (90, 150), (330, 150); speeds 180 + 18467 % 30
  // = 197, 26500 % 30 → 190, 15724 % 30 → 184, 29358 % 30 → 198.
  const Case cases[] = {{250, 100, 197}, {370, 100, 190}, {190, 150, 184}, {430, 150, 198}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const Boss1AimedShot& s = Boss1AimedTable[k];
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.x, cases[k].x);
    EXPECT_EQ(s.y, cases[k].y);
    EXPECT_EQ(s.speed, cases[k].speed);
    // The aim point is the ship plus (20, 20): 290 + 20 = 310 and 210 + 20 = 230.
    EXPECT_EQ(s.dx, 310 - cases[k].x);
    EXPECT_EQ(s.dy, 230 - cases[k].y);
    EXPECT_EQ(s.angle, AimAngle(s.dx, s.dy)) << "each aimed on its own, no spread";
  }
}

TEST_F(Boss1Emitters, AimedFlyingSlotIsPutBackAtItsMuzzle) {
  Boss1.X = 100;
  Boss1.Y = 0;
  for (Boss1AimedShot& s : Boss1AimedTable) s.tick = 99;
  Boss1AimedTable[1] = Boss1AimedShot{{.tick = 99, .x = 5, .y = 5, .angle = 1, .speed = 50, .active = 1}};
  varnosk::RandomSeed(1);
  Boss1AimedVolley(0);
  // The flying slot is moved to its muzzle, Boss1 + (270, 100).
  EXPECT_EQ(Boss1AimedTable[1].x, 370.0f);
  EXPECT_EQ(Boss1AimedTable[1].y, 100.0f);
  EXPECT_EQ(Boss1AimedTable[1].angle, 1.0f) << "it flies on with its old course";
  EXPECT_EQ(Boss1AimedTable[1].speed, 50.0f);
  // Slot 0 takes values 41 and 18467, slot 2 takes 6334 and 26500, so slot 1 consumed none.
  EXPECT_EQ(Boss1AimedTable[0].speed, 197.0f);
  EXPECT_EQ(Boss1AimedTable[2].speed, 190.0f) << "the flying slot draws no random values";
  EXPECT_EQ(Boss1AimedTable[3].speed, 184.0f);

  // Every slot of the group flying: nothing moves and nothing is drawn.
  for (int k = 0; k < 4; ++k) {
    // Slots 0, 2 and 3 are still active from the call above and slot 1 was never freed, so the
    // whole group is flying; x 1 marks any move.
    Boss1AimedTable[k].x = 1;
    Boss1AimedTable[k].tick = 99;
  }
  varnosk::RandomSeed(1);
  Boss1AimedVolley(0);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Boss1AimedTable[k].x, 1.0f);
  // 41 is the first value after seed 1, so the call drew no random value.
  EXPECT_EQ(varnosk::RandomNext(), 41);
}

TEST_F(Boss1Emitters, AimedStraightDownOrUpWhenLevelInX) {
  struct Case {
    float playerY;
    double angle;
  };
  // Aim y is player y + 20 against a muzzle y of 100: 220 lies below, giving pi/2; 100 is level,
  // and a dy of 0 is taken as up, 3pi/2, like 20 above.
  const Case cases[] = {{200, std::numbers::pi / 2}, {80, 3 * std::numbers::pi / 2}, {0, 3 * std::numbers::pi / 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerY);
    ResetFamiliesForStage();
    Boss1.X = 100;
    Boss1.Y = 0;
    GameState.PlayerX = 230;  // aim x 250: the muzzle of place 0
    GameState.PlayerY = c.playerY;
    for (Boss1AimedShot& s : Boss1AimedTable) s.tick = 99;
    Boss1AimedVolley(0);
    EXPECT_EQ(Boss1AimedTable[0].dx, 0.0f);
    EXPECT_FLOAT_EQ(Boss1AimedTable[0].angle, static_cast<float>(c.angle));
  }
}

// The fans leave from Boss1 + (210, 130) with their middle bullet at the aim
// point and the others 12 degrees apart; aimed to the left they turn by pi.
TEST_F(Boss1Emitters, FanDirections) {
  struct Case {
    const Emitter& e;
    Boss1AimedShot* table;
    int trigger, groupSize;
    float speed;
    float playerX;
    double turn;
  };
  const Case cases[] = {
      {FanA, Boss1FanATable, 40, 5, 220, 400, 0},
      {FanA, Boss1FanATable, 40, 5, 220, 100, std::numbers::pi},
      {FanB, Boss1FanBTable, 30, 7, 200, 400, 0},
      {FanB, Boss1FanBTable, 30, 7, 200, 100, std::numbers::pi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.e.name) + (c.turn ? " to the left" : " to the right"));
    ResetFamiliesForStage();
    Boss1.X = 100;
    Boss1.Y = 0;
    GameState.PlayerX = c.playerX;
    GameState.PlayerY = 110;  // aim y 130: level with the muzzle
    // One tick before the trigger, so this call fires the first group.
    for (int i = 0; i < c.e.slots; ++i) c.e.tick(i) = c.trigger - 1;
    c.e.volley();
    for (int k = 0; k < c.groupSize; ++k) {
      const Boss1AimedShot& s = c.table[k];
      EXPECT_EQ(s.x, 310.0f);
      EXPECT_EQ(s.y, 130.0f);
      EXPECT_EQ(s.speed, c.speed);
      // The middle bullet is place 0: five bullets give places -2 to 2, seven give -3 to 3, each
      // 2pi/30, 12 degrees, apart.
      const int place = k - c.groupSize / 2;
      EXPECT_FLOAT_EQ(s.angle, static_cast<float>(place * 2 * std::numbers::pi / 30 + c.turn)) << "slot " << k;
    }
    // The slot after the group stays idle.
    EXPECT_EQ(c.table[c.groupSize].active, 0) << "only the first group";
  }
}

TEST_F(Boss1Emitters, FanSkipsItsFlyingSlots) {
  for (Boss1AimedShot& s : Boss1FanATable) s.tick = 39;
  // Slot 2 is flying: it must keep its place and course while the others are armed.
  Boss1FanATable[2] = Boss1AimedShot{{.tick = 39, .x = 7, .y = 8, .angle = 2, .speed = 9, .active = 1}};
  Boss1FanAVolley(0);
  EXPECT_EQ(Boss1FanATable[2].x, 7.0f);
  EXPECT_EQ(Boss1FanATable[2].angle, 2.0f);
  for (int k : {0, 1, 3, 4}) EXPECT_EQ(Boss1FanATable[k].speed, 220.0f);
}

TEST_F(Boss1Emitters, DrawsPerEmitter) {
  Boss1AimedTable[2] = Boss1AimedShot{{.x = 20.75f, .y = -3.5f, .active = 1}};
  Boss1FanATable[0].frame = 5;
  Boss1FanBTable[1].x = 33.5f;
  Boss1TrioBTable[4].x = -0.5f;
  Boss1TrioBTable[4].y = 7;

  Boss1AimedDraw(0);
  // 20.75 and -3.5 are drawn at 20 and -3, cut toward zero, with the whole 20 by 20 cell of
  // VALL20.
  EXPECT_EQ(draws, (std::vector<DrawCall>{{DrawKind::Keyed, 20, -3, SpriteHandles.VALL20, 0, 0, 20, 20}}))
      << "only flying bullets";

  draws.clear();
  for (int i = 0; i < 3; ++i) Boss1FanADraw(0);
  ASSERT_EQ(draws.size(), 75u) << "every slot, idle ones too";
  for (int call = 0; call < 3; ++call) {
    // FanA's frame goes up on each draw and wraps at 7: from 5 the cells are 5, 6, 0, and the
    // source x is 20 times the cell.
    const int cell = (5 + call) % 7;
    EXPECT_EQ(draws[25 * call],
              (DrawCall{DrawKind::Keyed, -500, 500, SpriteHandles.VAL201, 20 * cell, 0, 20 * cell + 20, 20}));
  }
  EXPECT_EQ(Boss1FanATable[0].frame, 1) << "six, then back to 0, then 1";

  draws.clear();
  Boss1FanBDraw(0);
  ASSERT_EQ(draws.size(), 35u);
  // FanB's idle slot 1 still parked at y 500 is drawn, x 33.5 cut to 33, with the plain VALL20
  // cell.
  EXPECT_EQ(draws[1], (DrawCall{DrawKind::Keyed, 33, 500, SpriteHandles.VALL20, 0, 0, 20, 20}));

  draws.clear();
  Boss1TrioBDraw(0);
  ASSERT_EQ(draws.size(), 30u);
  // -0.5 is drawn at 0, cut toward zero, not floored to -1.
  EXPECT_EQ(draws[4], (DrawCall{DrawKind::Keyed, 0, 7, SpriteHandles.VALL20, 0, 0, 20, 20}));
}

// Trios first, then the aimed family, each slot in order: with seed 1 the first
// values go to the trios' frames (rand() % 10) and the 61st to Boss1Aimed's
// first frame (rand() % 7).
TEST_F(Boss1Emitters, ResetParksAndDealsStartCells) {
  // Nonzero fields in flying slots, so the reset is seen to clear each one.
  for (Boss1AimedShot& s : Boss1FanBTable) s = Boss1AimedShot{{.tick = 5, .dx = 1, .speed = 3, .active = 1}};
  for (StraightShot& s : Boss1TrioATable) s = StraightShot{.tick = 5, .vx = 1, .vy = 2, .active = 1};
  varnosk::RandomSeed(1);
  ResetBossTables();
  // Seed 1 gives 41 % 10 = 1, 18467 % 10 = 7, 6334 % 10 = 4 for the first three trio slots.
  EXPECT_EQ(Boss1TrioATable[0].frame, 1);
  EXPECT_EQ(Boss1TrioATable[1].frame, 7);
  EXPECT_EQ(Boss1TrioATable[2].frame, 4);
  EXPECT_EQ(Boss1AimedTable[0].frame, 3);
  EXPECT_EQ(Boss1AimedTable[1].frame, 4);
  for (const StraightShot* t : {Boss1TrioATable, Boss1TrioBTable})
    for (int i = 0; i < TrioSlots; ++i) {
      EXPECT_LT(t[i].frame, 10);
      EXPECT_EQ(t[i].tick, 0);
      EXPECT_EQ(t[i].active, 0);
      EXPECT_EQ(t[i].x, -500.0f);
      EXPECT_EQ(t[i].y, 500.0f);
      EXPECT_EQ(t[i].vx, 0.0f);
      EXPECT_EQ(t[i].vy, 0.0f);
    }
  // Walks every aimed family through its row of table and slot count.
  for (const Boss1AimedRow& e : Boss1AimedEmitters)
    for (int i = 0; i < e.slots; ++i) {
      const Boss1AimedShot& s = e.table[i];
      EXPECT_GE(s.frame, 0);
      EXPECT_LT(s.frame, 7) << "within FanA's seven cells";
      EXPECT_EQ(s.tick, 0);
      EXPECT_EQ(s.active, 0);
      EXPECT_EQ(s.x, -500.0f);
      EXPECT_EQ(s.y, 500.0f);
      EXPECT_EQ(s.dx, 0.0f);
      EXPECT_EQ(s.speed, 0.0f);
      // Idle aimed slots are reset to ResetAngle, not to 0.
      EXPECT_EQ(s.angle, ResetAngle);
    }
}

}  // namespace
