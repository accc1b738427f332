// The bosses' drop emitters: arming at the one muzzle, the spread per pass,
// the bottom edge and the bomb, the ship box at its edges, the pictures.
#include <string>
#include <vector>

#include "game/bosses/drop_emitters.h"
#include "tests/game/bosses/emitter_fixture.h"

namespace {

const DropSetRow& Emitter(const std::string& name) { return FindEmitter(DropEmitters, name); }

class DropTest : public EmitterTest {
 protected:
  void SetUp() override {
    EmitterTest::SetUp();
    for (BossStateRecord* boss : BossStates) {
      boss->X = 100.0f;
      boss->Y = 40.0f;
    }
  }
};

TEST_F(DropTest, ResetParksEverySlotWithAStartCellFrom0To9) {
  int slots = 0;
  for (const DropSetRow* e : DropEmitters)
    for (int i = 0; i < e->slots; ++i, ++slots) {
      const StraightShot& s = e->table[i];
      EXPECT_EQ(s.active, 0);
      EXPECT_EQ(s.x, -500.0f);
      EXPECT_EQ(s.y, 500.0f);
      EXPECT_EQ(s.vy, 0.0f);
      EXPECT_GE(s.frame, 0);
      EXPECT_LE(s.frame, 9);
    }
  EXPECT_EQ(slots, 9 + 15 + 21 + 5 * 25);  // Boss1, Boss2, Boss3, then Boss4 to Boss8
}

TEST_F(DropTest, FireArmsOnlyIdleSlotsAndPlacesOnlyThose) {
  for (const DropSetRow* e : DropEmitters) {
    DropSetFire(*e);
    for (int i = 0; i < e->slots; ++i) {
      EXPECT_EQ(e->table[i].active, 1) << e->name;
      EXPECT_EQ(e->table[i].x, 100.0f + e->muzzles.at[0].dx) << e->name;
      EXPECT_EQ(e->table[i].y, 40.0f + e->muzzles.at[0].dy) << e->name;
    }
  }
  // One idle slot among falling ones: only it is placed.
  Boss4DropDTable[0].x = 11.0f, Boss4DropDTable[0].y = 22.0f;
  Boss4DropDTable[2].x = 33.0f, Boss4DropDTable[2].y = 44.0f;
  ParkRecord(Boss4DropDTable[1]);
  Boss4DropDFire(0);
  EXPECT_EQ(Boss4DropDTable[0].x, 11.0f);
  EXPECT_EQ(Boss4DropDTable[2].y, 44.0f);
  EXPECT_EQ(Boss4DropDTable[1].active, 1);
  EXPECT_EQ(Boss4DropDTable[1].x, 282.0f);
  EXPECT_EQ(Boss4DropDTable[1].y, 240.0f);
}

// One Fire and one Move of 1/16 s: each slot has moved sideways at its rate
// times the slot count, and fallen at the emitter's speed.
TEST_F(DropTest, TheSpreadRunsOncePerSlotInEveryMove) {
  struct Case {
    const char* emitter;
    std::vector<float> sideways;  // px/s, slot 0 / 1 / ...
    float fall;
  };
  const Case cases[] = {
      {"Boss5DropA", {-30, 30}, 140},          {"Boss1DropA", {-60, 60}, 190},
      {"Boss2DropB", {-99, 0, 99}, 220},       {"Boss3DropE", {-39, 0, 39}, 120},
      {"Boss1DropC", {-28, 28, -80, 80}, 260}, {"Boss2DropE", {-68, 68, -120, 120}, 210},
      {"Boss8DropI", {-28, 28, -80, 80}, 110},
  };
  for (const Case& c : cases) {
    const DropSetRow& e = Emitter(c.emitter);
    ASSERT_EQ(static_cast<size_t>(e.slots), c.sideways.size());
    DropSetFire(e);
    DropSetMove(e);
    for (int k = 0; k < e.slots; ++k) {
      EXPECT_EQ(e.table[k].x, 100.0f + e.muzzles.at[0].dx + c.sideways[k] / 16.0f) << c.emitter << " slot " << k;
      EXPECT_EQ(e.table[k].y, 40.0f + e.muzzles.at[0].dy + c.fall / 16.0f) << c.emitter << " slot " << k;
    }
  }
  // The pair of a 2-slot emitter with rates -a, +a lies 4 a t apart.
  EXPECT_EQ(Boss5DropATable[1].x - Boss5DropATable[0].x, 4.0f * 15.0f / 16.0f);
}

TEST_F(DropTest, WithNothingInFlightTheSlotsStillDriftOutOfSight) {
  Boss2DropDMove(0);
  EXPECT_EQ(Boss2DropDTable[0].x, -500.0f - 69.0f / 16.0f);
  EXPECT_EQ(Boss2DropDTable[1].x, -500.0f);
  EXPECT_EQ(Boss2DropDTable[2].x, -500.0f + 69.0f / 16.0f);
  for (const StraightShot& s : Boss2DropDTable) {
    EXPECT_EQ(s.y, 500.0f);
    EXPECT_EQ(s.active, 0);
  }
}

TEST_F(DropTest, BulletsLeaveBelow480AndUnderTheBomb) {
  // The middle slot of Boss3DropB falls 120 px/s, 7.5 a call.
  ExpectLeaves(Boss3DropBTable[1], 7.5f, {{200, 480, 0, true}, {200, 480.0625f, 0, false}, {200, 100, 1, false}},
               [] { Boss3DropBMove(0); });
  // Under the bomb a Fire re-arms the idle slots and the next Move frees them.
  GameState.BombActive = 1;
  Boss3DropBFire(0);
  EXPECT_EQ(Boss3DropBTable[0].active, 1);
  Boss3DropBMove(0);
  for (const StraightShot& s : Boss3DropBTable) EXPECT_EQ(s.active, 0);
}

TEST_F(DropTest, TheShipBoxIncludesItsEdgesAndAHitLeavesTheBulletFalling) {
  // The middle slot does not spread; it falls 120 px/s, 7.5 a call.
  ExpectShipBox(Boss3DropBTable[1], 7.5f,
                {{14, 24, true},
                 {30, 30, true},
                 {14, 30, true},
                 {13.9f, 24, false},
                 {30.1f, 24, false},
                 {14, 23.9f, false},
                 {30, 30.1f, false}},
                [] { Boss3DropBMove(0); });
}

TEST_F(DropTest, EachBossDrawsItsOwnPictureAndOnlyTheStripSteps) {
  ExpectCells(DropEmitters,
              {
                  {"Boss1DropA", 5, {DrawKind::Keyed, 312, 240, 60, 0, 0, 16, 16}, 5},
                  {"Boss3DropG", 5, {DrawKind::Keyed, 322, 240, 60, 0, 0, 16, 16}, 5},
                  {"Boss4DropA", 5, {DrawKind::Keyed, 282, 240, 61, 0, 0, 16, 16}, 5},
                  {"Boss5DropI", 5, {DrawKind::Keyed, 282, 240, 61, 0, 0, 16, 16}, 5},
                  {"Boss6DropA", 5, {DrawKind::Keyed, 312, 240, 62, 80, 0, 96, 16}, 6},
                  {"Boss7DropB", 15, {DrawKind::Keyed, 312, 150, 62, 240, 0, 256, 16}, 0},
                  {"Boss8DropI", 9, {DrawKind::Keyed, 332, 240, 62, 144, 0, 160, 16}, 10},
              },
              DropSetFire, DropSetDraw);
}

}  // namespace
