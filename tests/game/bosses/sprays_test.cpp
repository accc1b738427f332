// The bosses' spray emitters: the arc and the spread, the ship boxes of the small and big forms, and the cells drawn.
#include <string>
#include <utility>
#include <vector>

#include "game/bosses/sprays.h"
#include "tests/game/bosses/emitter_fixture.h"

namespace {

// A name missing from the roster adds a test failure and falls back to the first row, so a
// misspelled case fails instead of reading past the array.
const SprayEmitter& Emitter(const std::string& name) { return FindEmitter(SprayEmitters, name); }

class SprayTest : public EmitterTest {
 protected:
  // Calling the volley e.step times from a fresh reset arms group 0 (places 0 to 4) and leaves
  // slot 5 idle, as the next test checks.
  static void ArmGroup0(const SprayEmitter& e) {
    for (int call = 0; call < e.step; ++call) SprayVolley(e);
  }
};

// The reset ran in EmitterTest::SetUp from seed 1, so each start cell comes from that seed and
// must lie in 0 to 9.
TEST_F(SprayTest, ResetParksEverySlotWithAStartCellFrom0To9) {
  for (const SprayEmitter* e : SprayEmitters)
    for (int i = 0; i < SpraySlots; ++i) {
      const StraightShot& s = e->table[i];
      EXPECT_EQ(s.active, 0);
      EXPECT_EQ(s.tick, 0);
      EXPECT_EQ(s.x, -500.0f);
      EXPECT_EQ(s.y, 500.0f);
      EXPECT_EQ(s.vx, 0.0f);
      EXPECT_EQ(s.vy, 0.0f);
      EXPECT_GE(s.frame, 0);
      EXPECT_LE(s.frame, 9);
    }
}

// A group armed with the boss at (100, 40), then one second of Move calls.
TEST_F(SprayTest, AGroupArmsInOneColumnOnTheArcAndOpensAsItFalls) {
  struct Case {
    const char* emitter;
    // Sixteen Move calls of 1/16 s make one second, so each value is also that place's sideways
    // rate in px/s; for Boss3SprayA place 0 drifts -100 px and place 2 stays on the muzzle.
    float spread[5];  // x after one second minus the muzzle x
  };
  const Case cases[] = {
      {"Boss3SprayA", {-100, -50, 0, 50, 100}},    {"Boss2SprayA", {-80, -40, 0, 40, 80}},
      {"Boss2SprayB", {-10, 40, 90, 140, 190}},    {"Boss5SprayD", {0, 50, 100, 150, 200}},
      {"Boss5SprayE", {-200, -150, -100, -50, 0}}, {"Boss6SprayB", {-100, -50, 0, 50, 100}},
      {"Boss4SprayC", {-130, -80, -30, 20, 70}},
  };
  for (const Case& c : cases) {
    const SprayEmitter& e = Emitter(c.emitter);
    // The fixture puts every boss at (0, 0); each case moves only the boss its emitter reads.
    e.boss->X = 100.0f;
    e.boss->Y = 40.0f;
    ArmGroup0(e);
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(e.table[k].active, 1);
      EXPECT_EQ(e.table[k].x, 100.0f + e.mx);
      // All five places start in one column at the muzzle x and differ only by their SprayArc
      // height.
      EXPECT_EQ(e.table[k].y, 40.0f + e.y0 + SprayArc[k]) << c.emitter << " place " << k;
    }
    EXPECT_EQ(e.table[5].active, 0);
    for (int call = 0; call < 16; ++call) SprayMove(e);
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(e.table[k].x, 100.0f + e.mx + c.spread[k]) << c.emitter << " place " << k;
      // After one second every place has fallen by the emitter's vy, so the arc keeps its shape
      // while the column opens sideways.
      EXPECT_EQ(e.table[k].y, 40.0f + e.y0 + SprayArc[k] + e.vy) << c.emitter << " place " << k;
    }
  }
}

TEST_F(SprayTest, Boss1SprayALineGroupsKeepTheirXWhileItsColumnGroupsSpread) {
  Boss1.X = 100.0f;
  // 150 volley calls arm groups 0 to 4; slots 0 to 4 form a line group and slots 20 to 24 a column
  // group.
  for (int call = 0; call < 150; ++call) Boss1SprayAVolley(0);  // groups 0..4
  const float lineX[5] = {110, 150, 210, 270, 310};
  for (int call = 0; call < 16; ++call) Boss1SprayAMove(0);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(Boss1SprayATable[k].x, 100.0f + lineX[k]) << "line group, place " << k;
    // The column group spreads 50 px per place around 310, from 210 at place 0 to 410 at place 4.
    EXPECT_EQ(Boss1SprayATable[20 + k].x, 310.0f + (k - 2) * 50.0f) << "column group, place " << k;
  }
}

TEST_F(SprayTest, ASlotStillInFlightKeepsItsXButIsPutBackOnTheArc) {
  const SprayEmitter& e = Emitter("Boss3SprayA");
  ArmGroup0(e);
  // Only place 2 stays in flight, moved off its arc to (333, 444) before the group's next turn.
  for (int i = 0; i < 5; ++i)
    if (i != 2) ParkRecord(e.table[i]);
  e.table[2].x = 333.0f;
  e.table[2].y = 444.0f;
  // A full period of volley calls brings group 0 round again; Fire keeps the flying slot's x but
  // writes its y back onto the arc at y0 + 30, while parked place 4 goes to the muzzle x with the
  // boss at 0.
  for (int call = 0; call < e.period; ++call) SprayVolley(e);
  EXPECT_EQ(e.table[2].x, 333.0f);
  EXPECT_EQ(e.table[2].y, e.y0 + 30.0f);
  EXPECT_EQ(e.table[4].x, e.mx);
}

TEST_F(SprayTest, BulletsLeaveBelow480AndUnderTheBomb) {
  // Place 2 of Boss3SprayA falls 230 px/s, 14.375 a call.
  const SprayEmitter& e = Emitter("Boss3SprayA");
  // Slot 12 is place 2 of group 2; ExpectLeaves starts it 14.375 px above each target, so one Move
  // lands it on 480 (kept), on 480.0625 (freed) or anywhere with the bomb on (freed).
  ExpectLeaves(e.table[12], 14.375f, {{200, 480, 0, true}, {200, 480.0625f, 0, false}, {200, 100, 1, false}},
               [&] { SprayMove(e); });
  // A group armed under the bomb is parked by that frame's Move.
  GameState.BombActive = 1;
  // The reset clears what ExpectLeaves left so that group 0 arms again from call 1.
  ResetSprayEmitters();
  ArmGroup0(e);
  SprayMove(e);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(e.table[k].active, 0);
}

// Place 2 of a group neither spreads nor drifts.
TEST_F(SprayTest, TheShipBoxesOfTheSmallAndBigFormsIncludeTheirEdges) {
  // The small form hits from 10 to 30 px right of the ship's corner and from 20 px down, both
  // edges included; the big form below hits from 0 to 20 px on both axes.
  ExpectShipBox(Boss3SprayATable[2], 230.0f / 16.0f,
                {{10, 30, true}, {30, 20, true}, {9.5f, 30, false}, {30.5f, 30, false}, {10, 19.5f, false}},
                [] { Boss3SprayAMove(0); });
  ExpectShipBox(Boss6SprayBTable[2], 120.0f / 16.0f,
                {{20, 20, true}, {0, 0, true}, {20.5f, 20, false}, {-0.5f, 0, false}, {0, 20.5f, false}},
                [] { Boss6SprayBMove(0); });
  // With the ship already down nothing tests it.
  GameState.PlayerAlive = 0;
  Boss6SprayBTable[2] = StraightShot{0, 0, 200.0f, 300.0f - 7.5f, 0, 0, 1};
  // With PlayerAlive at 0 the Move runs no hit test: the ship stays down and the bullet keeps
  // flying.
  Boss6SprayBMove(0);
  EXPECT_EQ(GameState.PlayerAlive, 0);
  EXPECT_EQ(Boss6SprayBTable[2].active, 1);
}

TEST_F(SprayTest, BigBulletsShowTheCellOfTheirPlaceFromTheirOwnObject) {
  std::vector<DrawCall> draws;
  DrawCallSink = &draws;
  // Each of these two big forms draws all 50 of its slots, parked ones at (-500, 500) included,
  // from its own object: 81, then 82.
  Boss5SprayADraw(0);
  Boss8SprayBDraw(0);
  ASSERT_EQ(draws.size(), 100u);
  for (int i = 0; i < 100; ++i) {
    const DrawCall& d = draws[i];
    EXPECT_EQ(d.object, i < 50 ? 81 : 82);
    // The 40 px cell follows the place in the group: place 3 shows 120 to 160.
    EXPECT_EQ(d.left, 40 * (i % 5)) << "slot " << i % 50;
    EXPECT_EQ(d.right, 40 * (i % 5) + 40);
    EXPECT_EQ(d.top, 0);
    EXPECT_EQ(d.bottom, 40);
    EXPECT_EQ(d.x, -500);
    EXPECT_EQ(d.y, 500);
  }
}

TEST_F(SprayTest, SmallFormsDrawTheirCellAndOnlyTheAnimatedOneSteps) {
  ExpectCells(
      SprayEmitters,
      {
          {"Boss4SprayB", 3, {DrawKind::Keyed, 150, 7, 79, 60, 0, 80, 20}, 4},
          {"Boss4SprayB", 6, {DrawKind::Keyed, 150, 7, 79, 120, 0, 140, 20}, 0},
          // A start cell past the strip left by the reset starts it over.
          {"Boss7SprayA", 9, {DrawKind::Keyed, 150, 7, 79, 0, 0, 20, 20}, 0},
          {"Boss8SprayA", 9, {DrawKind::Keyed, 150, 7, 78, 0, 0, 20, 20}, 9},
          {"Boss1SprayA", 4, {DrawKind::Keyed, 150, 7, 83, 0, 0, 20, 20}, 4},
      },
      [](const SprayEmitter& e) {
        // The fractions show the draw position is cut to whole pixels: (150.75, 7.5) is drawn at
        // (150, 7).
        e.table[0].x = 150.75f;
        e.table[0].y = 7.5f;
      },
      SprayDraw);
}

TEST_F(SprayTest, NoDrawAfterAResetReachesPastItsPicture) {
  std::vector<DrawCall> draws;
  DrawCallSink = &draws;
  // Eight sprays of 50 slots each give 400 draws, and none may reach past the 140 px strip of
  // seven 20 px cells, whatever start cell the reset left.
  Boss4SprayBDraw(0), Boss4SprayCDraw(0), Boss5SprayDDraw(0), Boss5SprayEDraw(0);
  Boss5SprayFDraw(0), Boss5SprayGDraw(0), Boss6SprayADraw(0), Boss7SprayADraw(0);
  ASSERT_EQ(draws.size(), 400u);
  for (const DrawCall& d : draws) {
    EXPECT_GE(d.left, 0);
    EXPECT_LE(d.right, 140);
  }
}

}  // namespace
