// The fans of Zak6L and Zak6R: the group times by Volley call count, the
// spread, the box, the bomb, the ship's hit box, drawing and the reset.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/game/enemies/squad_shot_fixture.h"

namespace {

using FanShotTest = SquadShotTest;

// A fan's name, its 25-record table, the owner's slot table and its Volley, Move and Draw entry
// points.
struct Fan {
  const char* name;
  TimedFanShot* table;
  EnemySlot* owner;
  void (*volley)(int);
  void (*move)(int);
  void (*draw)(int);
};
const Fan kFans[] = {
    {"Zak6LFan", Zak6LFanTable, Zak6LTable, Zak6LFanVolley, Zak6LFanMove, Zak6LFanDraw},
    {"Zak6RFan", Zak6RFanTable, Zak6RTable, Zak6RFanVolley, Zak6RFanMove, Zak6RFanDraw},
};

// Copies are taken at static initialisation, before any fixture resets the tables; the 50 records
// are the two fans of 25.
const std::vector<TimedFanShot> kAtStart = RecordsOf<TimedFanShot>(TimedFanSets);

TEST(FanShotStart, EveryRecordIsIdleAndParkedBeforeTheFirstReset) {
  ASSERT_EQ(kAtStart.size(), 50u);
  for (const TimedFanShot& b : kAtStart) {
    EXPECT_EQ(b.active, 0);
    EXPECT_EQ(b.tick, 0);
    EXPECT_EQ(b.x, -500.0f);
    EXPECT_EQ(b.y, 500.0f);
  }
}

// The groups that became active in this call; the fan is then emptied again.
std::vector<int> FiredGroups(const Fan& f) {
  std::vector<int> groups;
  // Records 5g to 5g+4 form group g, and a group counts as fired only when all five are active.
  for (int g = 0; g < 5; ++g) {
    int active = 0;
    for (int e = 5 * g; e < 5 * g + 5; ++e) active += f.table[e].active;
    if (active == 5) groups.push_back(g);
    EXPECT_TRUE(active == 0 || active == 5) << "a group leaves together";
  }
  // Parking all 25 afterwards means the next call's check sees only what that call armed.
  for (int e = 0; e < 25; ++e) ParkRecord(f.table[e]);
  return groups;
}

// Groups 0 to 4 fire 40 Volley calls apart, starting at call 40. The cycle is 250 calls, so group
// 0 returns at 290 and again at 540.
TEST_F(FanShotTest, GroupsFireOnTheirVolleyCallsOfTheCycleOf250) {
  for (const Fan& f : kFans) {
    SCOPED_TRACE(f.name);
    PlaceEnemy(f.owner[0], 200, 100);
    std::vector<std::pair<int, int>> fired;  // (call, group)
    // 541 calls cover two full cycles and the first group of the third.
    for (int call = 1; call <= 541; ++call) {
      f.volley(0);
      for (int g : FiredGroups(f)) fired.emplace_back(call, g);
    }
    const std::vector<std::pair<int, int>> want = {{40, 0},  {80, 1},  {120, 2}, {160, 3}, {200, 4}, {290, 0},
                                                   {330, 1}, {370, 2}, {410, 3}, {450, 4}, {540, 0}};
    EXPECT_EQ(fired, want);
  }
}

TEST_F(FanShotTest, ANewWindowGoesOnWithTheCycleAndAFlyingRecordLeavesAGap) {
  PlaceEnemy(Zak6LTable[0], 200, 100);
  // These 30 calls count toward the cycle. The 40th Volley call fires group 0, so 9 more leave it
  // idle and one more fires it.
  for (int i = 0; i < 30; ++i) Zak6LFanVolley(0);
  // The window closes; frames without Volley calls do not count.
  for (int i = 0; i < 50; ++i) Zak6LFanDraw(0);
  // x 1 marks record 2, so it can be seen to be left untouched.
  Zak6LFanTable[2].active = 1;  // still flying from earlier
  Zak6LFanTable[2].x = 1;
  for (int i = 0; i < 9; ++i) Zak6LFanVolley(0);
  EXPECT_EQ(Zak6LFanTable[0].active, 0);
  Zak6LFanVolley(0);
  for (int e : {0, 1, 3, 4}) EXPECT_EQ(Zak6LFanTable[e].active, 1) << "record " << e;
  EXPECT_EQ(Zak6LFanTable[2].x, 1.0f) << "the flying record is passed by";
  EXPECT_EQ(Zak6LFanTable[5].active, 0) << "no other record takes its place";
}

TEST_F(FanShotTest, AGroupSpreadsTwelveDegreesAroundTheAimFromSlotZero) {
  // 2π/30 rad is 12 degrees.
  constexpr double deg12 = 2.0 * std::numbers::pi / 30.0;
  struct Case {
    const char* name;
    float aimDx, aimDy;
    double centre;
  };
  // Angles run with y pointing down: straight below is π/2 and straight above is 3π/2. An aim of
  // zero length gives 3π/2, the same as above.
  const Case cases[] = {
      {"below", 0, 100, std::numbers::pi / 2},           {"above", 0, -100, 3 * std::numbers::pi / 2},
      {"on the muzzle", 0, 0, 3 * std::numbers::pi / 2}, {"down right", 100, 100, std::numbers::pi / 4},
      {"up left", -100, -100, 5 * std::numbers::pi / 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetFanShotSets();
    PlaceEnemy(Zak6RTable[0], 300, 50);
    // Records 0 to 4 must still carry slot 0's muzzle and aim despite this second owner.
    PlaceEnemy(Zak6RTable[1], 100, 400);  // only slot 0 fires
    // The muzzle is the owner plus (32, 40), here (332, 90), and the aim point is the ship plus
    // (20, 20), so the aim offset comes out as exactly aimDx, aimDy.
    GameState.PlayerX = 300 + 32 - 20 + c.aimDx;
    GameState.PlayerY = 50 + 40 - 20 + c.aimDy;
    for (int i = 0; i < 40; ++i) Zak6RFanVolley(0);
    for (int p = 0; p < 5; ++p) {
      const TimedFanShot& b = Zak6RFanTable[p];
      EXPECT_EQ(b.x, 332.0f);
      EXPECT_EQ(b.y, 90.0f);
      EXPECT_EQ(b.speed, 180.0f);
      EXPECT_EQ(b.dx, c.aimDx);
      EXPECT_EQ(b.dy, c.aimDy);
      // Places 0 to 4 sit at -24, -12, 0, +12 and +24 degrees around the centre.
      EXPECT_NEAR(b.angle, c.centre + (p - 2) * deg12, 1e-5) << "place " << p;
    }
    // A dead ship skips the hit test, so the Move only flies the records.
    GameState.PlayerAlive = 0;
    Zak6RFanMove(0);
    const TimedFanShot& middle = Zak6RFanTable[2];
    ASSERT_TRUE(std::isfinite(middle.x) && std::isfinite(middle.y));
    // At dt 1/16 one Move covers 180 / 16 = 11.25 px along the angle.
    EXPECT_NEAR(std::hypot(middle.x - 332.0f, middle.y - 90.0f), 180.0f / 16, 1e-3);
  }
}

TEST_F(FanShotTest, MoveFreesOutsideItsBoxWhoseRightEdgeIs640AndUnderTheBomb) {
  // dt 0 holds the records still, so only the given position is tested.
  SystemState.FrameDelta = 0.0f;
  GameState.PlayerAlive = 0;
  struct Case {
    float x, y;
    int bomb;
    bool stays;
  };
  // The box runs from -16 to 640 in x and -16 to 480 in y, edges included. Being 0.0625 past any
  // edge frees a record, and an active bomb frees one inside the box.
  const Case cases[] = {
      {640, 200, 0, true},        {640.0625f, 200, 0, false}, {-16, 200, 0, true},
      {-16.0625f, 200, 0, false}, {300, 480, 0, true},        {300, 480.0625f, 0, false},
      {300, -16, 0, true},        {300, -16.0625f, 0, false}, {300, 200, 1, false},
  };
  for (const Fan& f : kFans)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
      GameState.BombActive = c.bomb;
      f.table[7] = {.x = c.x, .y = c.y, .active = 1, .speed = 180};
      f.move(0);
      EXPECT_EQ(f.table[7].active, c.stays ? 1 : 0);
      if (!c.stays) {
        EXPECT_EQ(f.table[7].x, -500.0f);
      }
    }
}

TEST_F(FanShotTest, OnlyFlyingBulletsTestTheShipsHitBoxAndAHitLeavesThemFlying) {
  SystemState.FrameDelta = 0.0f;
  struct Case {
    float dx, dy;
    int active;
    bool hits;
  };
  // Bullet offsets from the ship: a hit needs dx 14 to 30 and dy 24 to 30, inclusive. The inactive
  // row sits inside that box and still does not hit.
  const Case cases[] = {
      {14, 24, 1, true}, {30, 30, 1, true}, {13.9f, 24, 1, false}, {30, 30.1f, 1, false}, {20, 27, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy) + " active " + std::to_string(c.active));
    GameState.PlayerAlive = 1;
    Zak6LFanTable[24] = {
        .x = GameState.PlayerX + c.dx, .y = GameState.PlayerY + c.dy, .active = c.active, .speed = 180};
    Zak6LFanMove(0);
    EXPECT_EQ(GameState.PlayerAlive, c.hits ? 0 : 1);
    EXPECT_EQ(Zak6LFanTable[24].active, c.active);
  }
}

TEST_F(FanShotTest, DrawShowsEveryRecordAndStepsEveryFrame) {
  // Cells are 16 px wide: frame 15 draws 240 to 256 and wraps to 0, while idle record 4 at frame 6
  // draws 96 to 112 and steps to 7.
  Zak6RFanTable[3] = {.frame = 15, .x = 220.5f, .y = 30.25f, .active = 1};
  Zak6RFanTable[4].frame = 6;
  Zak6RFanDraw(0);
  const std::vector<DrawCall> cells = DrawsOf(SpriteHandles.VAL1);
  ASSERT_EQ(cells.size(), 25u) << "idle records are drawn at the park position";
  EXPECT_EQ(cells[3], (DrawCall{DrawKind::Keyed, 220, 30, SpriteHandles.VAL1, 240, 0, 256, 16}));
  EXPECT_EQ(cells[4], (DrawCall{DrawKind::Keyed, -500, 500, SpriteHandles.VAL1, 96, 0, 112, 16}));
  EXPECT_EQ(Zak6RFanTable[3].frame, 0);
  EXPECT_EQ(Zak6RFanTable[4].frame, 7);
}

TEST_F(FanShotTest, ResetParksEveryRecordAndRestartsTheCycle) {
  for (const Fan& f : kFans)
    for (int e = 0; e < 25; ++e) f.table[e] = {.frame = 9, .x = 1, .y = 2, .tick = 123, .active = 1, .speed = 180};
  // The values the generator gives next are compared after the reset, showing it took none.
  const std::vector<int> next = RandValues(3, 1);
  ResetFanShotSets();
  EXPECT_EQ(varnosk::RandomNext(), next[0]) << "the fans draw no random value";
  for (const Fan& f : kFans)
    for (int e = 0; e < 25; ++e) {
      EXPECT_EQ(f.table[e].tick, 0);
      EXPECT_EQ(f.table[e].active, 0);
      EXPECT_EQ(f.table[e].frame, 0);
      EXPECT_EQ(f.table[e].x, -500.0f);
      EXPECT_EQ(f.table[e].y, 500.0f);
    }
}

}  // namespace
