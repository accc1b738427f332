// Volley guns: which group fires on which Volley call, the aim and spread of
// fans and rings, origins and speeds, the flight with its cull box, bomb and
// ship test, the animation and the reset; and a row of the bosses' kind.
#include <cmath>
#include <string>

#include "engine/system/random.h"
#include "game/enemies/lone_enemies.h"
#include "game/enemies/volley_guns.h"
#include "waves_fixture.h"

namespace {

using VolleyTest = waves_test::EnemyFixture;

// Converts degrees to radians for the expected spreads.
constexpr double kDeg = Pi / 180.0;

// Calls the given Volley routine calls times with index 0.
void Volleys(void (*volley)(int), int calls) {
  for (int i = 0; i < calls; ++i) volley(0);
}

// The owner stands at (200, 100); the aim point is (PlayerX + 20, PlayerY + 20).
struct AimCase {
  const char* what;
  void (*volley)(int);
  AimedShot* table;
  EnemySlot* owner;
  // The muzzle offset is added to the owner's (200, 100), and speed is stored unchanged in each
  // armed slot.
  float muzzleX, muzzleY, speed;
  int calls;        // Volley calls until the group fires
  int first, size;  // the group's slots
  // The aim point the ship is placed for. The test sets PlayerX and PlayerY to 20 less than these.
  float aimX, aimY;
  double base;         // the aimed direction
  double step;         // between neighbouring slots of the group
  double firstOffset;  // the group's first slot's offset
};
// The angle of slot k is base + firstOffset + k * step, so a fan of five spans -24 to +24 degrees
// around the aim. The second ring group starts 2π on and is not reduced modulo a turn.
const AimCase kAims[] = {
    {"fan, ship level to the right", Zak51Fan1Volley, Zak51Fan1Table, Zak51Table, 112, 70, 150, 60, 0, 5, 400, 170, 0.0,
     12 * kDeg, -24 * kDeg},
    {"fan, ship level to the left", Zak51Fan2Volley, Zak51Fan2Table, Zak51Table, 2, 70, 160, 60, 0, 5, 100, 170, Pi,
     12 * kDeg, -24 * kDeg},
    {"fan, ship straight below", Zak51Fan3Volley, Zak51Fan3Table, Zak51Table, 222, 70, 160, 60, 0, 5, 422, 400, Pi / 2,
     12 * kDeg, -24 * kDeg},
    {"fan, ship straight above, second group", Zak52FallFanVolley, Zak52FallFanTable, Zak52FallTable, 92, 70, 130, 140,
     5, 5, 292, 0, 3 * Pi / 2, 12 * kDeg, -24 * kDeg},
    {"ring of 12, ship straight below", Zak52FallRingVolley, Zak52FallRingTable, Zak52FallTable, 92, 32, 150, 60, 0, 12,
     292, 300, Pi / 2, 30 * kDeg, 0.0},
    {"ring, second group starts a whole turn on", Zak52FallRingVolley, Zak52FallRingTable, Zak52FallTable, 92, 32, 150,
     120, 12, 12, 392, 132, 0.0, 30 * kDeg, 2 * Pi},
    {"ring, diagonal aim", Zak52FallRingVolley, Zak52FallRingTable, Zak52FallTable, 92, 32, 150, 60, 0, 12, 392, 232,
     Pi / 4, 30 * kDeg, 0.0},
};

// Each case starts from a reset, fires the calls - 1 quiet calls, checks the group's first slot is
// still idle, and then makes the triggering call.
TEST_F(VolleyTest, AGroupFiresFromItsMuzzleAimedAtTheShipWithItsSpread) {
  for (const AimCase& c : kAims) {
    SCOPED_TRACE(c.what);
    ResetVolleyGuns();
    c.owner->x = 200.0f;
    c.owner->y = 100.0f;
    GameState.PlayerX = c.aimX - 20.0f;
    GameState.PlayerY = c.aimY - 20.0f;
    Volleys(c.volley, c.calls - 1);
    const int before = c.table[c.first].active;
    c.volley(0);
    EXPECT_EQ(before, 0);
    for (int k = 0; k < c.size; ++k) {
      SCOPED_TRACE("slot " + std::to_string(c.first + k));
      const AimedShot& s = c.table[c.first + k];
      EXPECT_EQ(s.active, 1);
      EXPECT_EQ(s.x, 200.0f + c.muzzleX);
      EXPECT_EQ(s.y, 100.0f + c.muzzleY);
      EXPECT_EQ(s.speed, c.speed);
      // dx and dy hold the raw vector from the muzzle to the aim point, unnormalised. For the
      // first fan that is (88, 0).
      EXPECT_EQ(s.dx, c.aimX - s.x);
      EXPECT_EQ(s.dy, c.aimY - s.y);
      EXPECT_NEAR(s.angle, c.base + c.firstOffset + k * c.step, 1e-5);
    }
    // The slot just after the group stays idle, so one call arms exactly one group.
    EXPECT_EQ(c.table[c.first + c.size].active, 0) << "one group per call";
  }
}

TEST_F(VolleyTest, EachGroupFiresOnItsTickOfTheCycleAndSkipsItsFlyingSlots) {
  std::vector<std::pair<int, int>> fired;  // (call, first slot armed)
  // Slot 7 is marked as already flying, with x 5 telling it apart from newly armed slots.
  Zak51Fan1Table[7].active = 1;
  Zak51Fan1Table[7].x = 5.0f;
  for (int call = 1; call <= 2 * 370; ++call) {
    Zak51Fan1Volley(0);
    for (int i = 0; i < 25; ++i)
      if (Zak51Fan1Table[i].active == 1 && Zak51Fan1Table[i].x != 5.0f) {
        // i / 5 * 5 maps a slot to its group's first slot, and the check adds one entry per group
        // per call.
        if (fired.empty() || fired.back() != std::pair{call, i / 5 * 5}) fired.push_back({call, i / 5 * 5});
        Zak51Fan1Table[i].active = 0;  // free at once, so each trigger finds it idle
        Zak51Fan1Table[i].x = 0.0f;
      }
  }
  // Groups of five fire every 60 calls from call 60 to call 300. The pattern repeats 370 calls
  // later.
  const std::vector<std::pair<int, int>> want = {{60, 0},  {120, 5}, {180, 10}, {240, 15}, {300, 20},
                                                 {430, 0}, {490, 5}, {550, 10}, {610, 15}, {670, 20}};
  EXPECT_EQ(fired, want);
  EXPECT_EQ(Zak51Fan1Table[7].x, 5.0f) << "a flying slot keeps its course";
  // The counter read from the last slot's tick is back to 0 after exactly two periods.
  EXPECT_EQ(Zak51Fan1Table[24].tick, 0) << "740 calls: two whole cycles";
}

// Every gun's own beat over two cycles: group g fires on call trigger[g] and
// again one period later; its slots are freed at once so each trigger finds
// them idle.
struct BeatCase {
  const char* gun;
  void (*volley)(int);
  AimedShot* table;
  int slots, groupSize, period;
  std::vector<int> triggers;
};
const BeatCase kBeats[] = {
    {"Zak51Fan1", Zak51Fan1Volley, Zak51Fan1Table, 25, 5, 370, {60, 120, 180, 240, 300}},
    {"Zak51Fan2", Zak51Fan2Volley, Zak51Fan2Table, 25, 5, 370, {60, 120, 180, 240, 300}},
    {"Zak51Fan3", Zak51Fan3Volley, Zak51Fan3Table, 25, 5, 370, {60, 120, 180, 240, 300}},
    {"Zak52FallFan", Zak52FallFanVolley, Zak52FallFanTable, 25, 5, 430, {70, 140, 210, 280, 350}},
    {"Zak52FallRing",
     Zak52FallRingVolley,
     Zak52FallRingTable,
     120,
     12,
     660,
     {60, 120, 180, 240, 300, 360, 420, 480, 540, 600}},
};

// Every armed slot is parked at once, so each trigger finds its group idle. Each firing must arm a
// run of exactly groupSize consecutive slots.
TEST_F(VolleyTest, EveryGunFiresItsGroupsWholeOnItsOwnBeat) {
  for (const BeatCase& c : kBeats) {
    SCOPED_TRACE(c.gun);
    ResetVolleyGuns();
    std::vector<std::pair<int, int>> fired, want;  // (call, first slot), one per group fired whole
    for (int cycle = 0; cycle < 2; ++cycle)
      for (size_t g = 0; g < c.triggers.size(); ++g)
        want.push_back({cycle * c.period + c.triggers[g], static_cast<int>(g) * c.groupSize});
    for (int call = 1; call <= 2 * c.period; ++call) {
      c.volley(0);
      std::vector<int> armed;
      for (int i = 0; i < c.slots; ++i)
        if (c.table[i].active == 1) {
          armed.push_back(i);
          ParkRecord(c.table[i]);
        }
      if (armed.empty()) continue;
      const int first = armed.front();
      EXPECT_EQ(armed.size(), static_cast<size_t>(c.groupSize)) << "call " << call;
      EXPECT_EQ(armed.back(), first + c.groupSize - 1) << "call " << call;
      fired.push_back({call, first});
    }
    EXPECT_EQ(fired, want);
  }
}

// After the reset the owner stays parked at (-500, 500), so the first group arms at -500 + 112 and
// 500 + 70. A y of 570 lies outside the cull box, so the first Move frees all five without testing
// the ship.
TEST_F(VolleyTest, AVolleyFromAParkedOwnerLandsOutsideTheCullBoxAndIsFreedUnseen) {
  GameState.PlayerX = -400.0f;
  GameState.PlayerY = 550.0f;
  Volleys(Zak51Fan1Volley, 60);
  EXPECT_EQ(Zak51Fan1Table[0].x, -388.0f);
  EXPECT_EQ(Zak51Fan1Table[0].y, 570.0f);
  Zak51Fan1Move(0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Zak51Fan1Table[i].active, 0);
  EXPECT_EQ(GameState.PlayerAlive, 1);
}

// One Move at dt 1/16 of a bullet flying right (angle 0) at 160: 10 px.
struct FlightCase {
  const char* what;
  // An angle of 0 flies right and π flies left, each 10 px per Move.
  float x, y, angle;
  int32_t bomb;
  float shipX, shipY;  // bullet minus ship after the step: ship = bullet - offset
  bool freed;
  bool hit;
};
// The cull box is inclusive from -16 to 640 in x. 630 ends on 640 and stays, while 630.5 ends on
// 640.5 and is freed. The last case puts the freed position inside the ship box, which shows
// culling comes before the hit test.
const FlightCase kFlights[] = {
    {"flies", 100, 100, 0, 0, 2000, 2000, false, false},
    {"x 640 after the step stays", 630, 100, 0, 0, 2000, 2000, false, false},
    {"x 640.5 is freed", 630.5f, 100, 0, 0, 2000, 2000, true, false},
    {"x -16 after the step stays", -6, 100, static_cast<float>(Pi), 0, 2000, 2000, false, false},
    {"x -16.5 is freed", -6.5f, 100, static_cast<float>(Pi), 0, 2000, 2000, true, false},
    {"the bomb frees it", 100, 100, 0, 1, 2000, 2000, true, false},
    {"box corner 14, 24 hits", 100, 100, 0, 0, 110 - 14, 100 - 24, false, true},
    {"box corner 30, 30 hits", 100, 100, 0, 0, 110 - 30, 100 - 30, false, true},
    {"13.5 misses", 100, 100, 0, 0, 110 - 13.5f, 100 - 24, false, false},
    {"30.5 misses", 100, 100, 0, 0, 110 - 30, 100 - 30.5f, false, false},
    {"a bullet freed on the ship does not hit", 630.5f, 100, 0, 0, 640.5f - 20, 100 - 25, true, false},
};

TEST_F(VolleyTest, MoveFliesAlongTheAngleFreesOutsideTheBoxAndTestsTheShip) {
  for (const FlightCase& c : kFlights) {
    SCOPED_TRACE(c.what);
    ResetVolleyGuns();
    // Slot 3 gets the case; the reset leaves the other slots idle.
    Zak51Fan2Table[3] = {.x = c.x, .y = c.y, .angle = c.angle, .speed = 160.0f, .active = 1};
    GameState.BombActive = c.bomb;
    GameState.PlayerX = c.shipX;
    GameState.PlayerY = c.shipY;
    GameState.PlayerAlive = 1;
    Zak51Fan2Move(0);
    const AimedShot& s = Zak51Fan2Table[3];
    EXPECT_EQ(s.active, c.freed ? 0 : 1);
    if (c.freed) {
      EXPECT_EQ(s.x, -500.0f);
      EXPECT_EQ(s.y, 500.0f);
    } else {
      EXPECT_EQ(s.x, c.angle == 0 ? c.x + 10 : c.x - 10);
      EXPECT_EQ(s.y, c.y);
    }
    EXPECT_EQ(GameState.PlayerAlive, c.hit ? 0 : 1);
  }
}

// The ship at (96, 76) puts the bullet's post-step position (110, 100) on the box corner (14, 24).
// The second Move only flies the bullet on to 120.
TEST_F(VolleyTest, OnceTheShipIsHitNoLaterBulletTestsItAndTheHitterFliesOn) {
  GameState.PlayerX = 96.0f;
  GameState.PlayerY = 76.0f;
  Zak51Fan3Table[0] = {.x = 100, .y = 100, .angle = 0, .speed = 160.0f, .active = 1};
  Zak51Fan3Move(0);
  EXPECT_EQ(GameState.PlayerAlive, 0);
  Zak51Fan3Move(0);
  EXPECT_EQ(Zak51Fan3Table[0].x, 120.0f);
  EXPECT_EQ(Zak51Fan3Table[0].active, 1);
  EXPECT_EQ(GameState.PlayerAlive, 0) << "nothing here sets it back";
}

// Draw visits all 25 slots whether active or not. Frame 15 draws at 240 and then wraps to 0, and
// idle slot 1 draws cell 3 at the parked point before stepping to 4.
TEST_F(VolleyTest, DrawBlitsEverySlotWithItsCellAndWrapsAt16) {
  Zak52FallFanTable[0] = {.frame = 15, .x = 300.9f, .y = 40.1f, .active = 1};
  Zak52FallFanTable[1].frame = 3;
  Zak52FallFanDraw(0);
  ASSERT_EQ(draws.size(), 25u) << "idle slots are drawn too";
  EXPECT_EQ(draws[0], (DrawCall{DrawKind::Keyed, 300, 40, SpriteHandles.VAL3, 240, 0, 256, 16}));
  EXPECT_EQ(draws[1], (DrawCall{DrawKind::Keyed, -500, 500, SpriteHandles.VAL3, 48, 0, 64, 16}));
  EXPECT_EQ(Zak52FallFanTable[0].frame, 0);
  EXPECT_EQ(Zak52FallFanTable[1].frame, 4);
}

TEST_F(VolleyTest, ResetParksEverySlotWithARandomStartCellInSlotOrder) {
  // Every field is filled nonzero, so the checks below show the reset clearing them.
  Zak51Fan1Table[0] = {3, 9, 1, 2, 3, 4, 5, 6, 1};
  // The expected frames are the first two values after seed 1, taken mod 7. They are drawn one per
  // slot in slot order.
  varnosk::RandomSeed(1);
  ResetVolleyGuns();
  EXPECT_EQ(Zak51Fan1Table[0].frame, 41 % 7);
  EXPECT_EQ(Zak51Fan1Table[1].frame, 18467 % 7);
  const AimedShot& s = Zak51Fan1Table[0];
  // Sums of the cleared fields, expected to be zero.
  EXPECT_EQ(s.tick + s.active, 0);
  EXPECT_EQ(s.dx + s.dy + s.speed, 0.0f);
  EXPECT_EQ(s.angle, ResetAngle);
  EXPECT_EQ(s.x, -500.0f);
  EXPECT_EQ(s.y, 500.0f);
  // The reset frames of every row stay inside its 7 reset cells.
  for (const VolleyGunRow* g : VolleyGuns)
    for (int i = 0; i < g->slots; ++i) ASSERT_LT(g->table[i].frame, 7) << g->name;
}

// The bosses' rings are rows of the same routines: a boss's x and y as the
// origin, the cull box from -20, 20-pixel bullets of a 7-cell strip.
AimedShot BossLikeTable[24];
// 24 slots in two rings of 12 fire on calls 30 and 60 of a 300-call period. They start at Boss2's
// position plus the muzzle, and the cull box begins at -20.
const VolleyGunRow BossLikeRing{.name = "BossLikeRing",
                                .table = BossLikeTable,
                                .slots = 24,
                                .groupSize = 12,
                                .ring = true,
                                .period = 300,
                                .triggers = {30, 60},
                                .speed = 140.0f,
                                .originX = &Boss2.X,
                                .originY = &Boss2.Y,
                                .muzzleX = 110.0f,
                                .muzzleY = 130.0f,
                                .picture = &SpriteHandleSet::VAL201,
                                .cellSize = 20,
                                .cells = 7,
                                .resetFrames = 10,
                                .cullMin = 20.0f,
                                .box = ShipBox20};

TEST_F(VolleyTest, ABossRowFiresFromTheBossAndCullsAtItsOwnBox) {
  Boss2.X = 100.0f;
  Boss2.Y = 50.0f;
  GameState.PlayerX = 190.0f;
  GameState.PlayerY = 400.0f;
  // The 30th call is the first trigger. The muzzle is at (210, 180) and the aim point at (210,
  // 420), straight below, so the base angle is π/2.
  for (int i = 0; i < 30; ++i) VolleyGunVolley(BossLikeRing);
  EXPECT_EQ(BossLikeTable[0].x, 210.0f);
  EXPECT_EQ(BossLikeTable[0].y, 180.0f);
  EXPECT_NEAR(BossLikeTable[3].angle, Pi / 2 + 3 * 30 * kDeg, 1e-5);
  // Speed 16 at a 1/16 step moves 1 px left per Move. -19 becomes -20, which stays, and then -21,
  // which is freed.
  BossLikeTable[0] = {.x = -19.0f, .y = 100.0f, .angle = static_cast<float>(Pi), .speed = 16.0f, .active = 1};
  VolleyGunMove(BossLikeRing);
  EXPECT_EQ(BossLikeTable[0].active, 1) << "x -20 stays";
  VolleyGunMove(BossLikeRing);
  EXPECT_EQ(BossLikeTable[0].active, 0);
  // Frame 9 is past the 7-cell strip, so Draw shows cell 0 and wraps the frame to 0.
  BossLikeTable[5].frame = 9;  // a reset start cell past the strip
  draws.clear();
  VolleyGunDraw(BossLikeRing);
  EXPECT_EQ(draws[5].left, 0) << "shown as the first cell";
  EXPECT_EQ(draws[5].right, 20);
  EXPECT_EQ(BossLikeTable[5].frame, 0) << "and wrapped as at the strip's end";
}

}  // namespace
