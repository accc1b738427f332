// The bosses' ring and fan emitters: their beats, their aim, the cull and ship
// boxes at their edges, and the cells they draw.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/bosses/rings_fans.h"
#include "tests/game/bosses/emitter_fixture.h"

namespace {

const RingFanEmitter& Emitter(const std::string& name) { return FindEmitter(RingFanEmitters, name); }

class RingFanTest : public EmitterTest {
 protected:
  // Volley calls from the reset on, freeing every bullet after each call so
  // that a group can fire again; returns (call, group) of every group that armed.
  static std::vector<std::pair<int, int>> Beats(const RingFanEmitter& e, int calls) {
    std::vector<std::pair<int, int>> beats;
    for (int call = 1; call <= calls; ++call) {
      VolleyGunVolley(e);
      for (int first = 0; first < e.slots; first += e.groupSize) {
        int armed = 0;
        for (int i = first; i < first + e.groupSize; ++i) armed += e.table[i].active;
        if (armed > 0) {
          EXPECT_EQ(armed, e.groupSize) << e.name << " call " << call;
          beats.push_back({call, first / e.groupSize});
        }
      }
      for (int i = 0; i < e.slots; ++i) ParkRecord(e.table[i]);
    }
    return beats;
  }
};

TEST_F(RingFanTest, ResetParksEverySlotWithAStartCellOfItsRange) {
  for (const RingFanEmitter* e : RingFanEmitters) {
    bool pastStrip = false;
    for (int i = 0; i < e->slots; ++i) {
      const AimedShot& s = e->table[i];
      EXPECT_EQ(s.active, 0);
      EXPECT_EQ(s.tick, 0);
      EXPECT_EQ(s.x, -500.0f);
      EXPECT_EQ(s.y, 500.0f);
      EXPECT_EQ(s.angle, ResetAngle);
      EXPECT_EQ(s.speed, 0.0f);
      EXPECT_GE(s.frame, 0);
      EXPECT_LT(s.frame, e->resetFrames);
      pastStrip |= s.frame >= 7;
    }
    // The rings' start cells run to 9, past the strip; the fans' stay in it.
    EXPECT_EQ(pastStrip, e->resetFrames == 10) << e->name;
  }
}

// Calls (from the reset) on which each group fires in the first cycle and the
// first beat of the next one.
TEST_F(RingFanTest, GroupsFireOnTheirTriggerCallsOncePerPeriod) {
  struct Case {
    const char* emitter;
    std::vector<int> calls;  // call of group 0, 1, ... then group 0 again
  };
  const Case cases[] = {
      {"Boss2RingA", {30, 60, 90, 120, 150, 180, 330}},
      {"Boss3RingB", {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 370}},
      {"Boss4RingB", {30, 60, 90, 120, 150, 180, 280}},
      {"Boss5FanA", {40, 80, 120, 160, 200, 300}},
      // Pauses of 60 after 60, after 240 and across the wrap; 30 elsewhere.
      {"Boss6Ring", {30, 60, 120, 150, 180, 210, 240, 300, 330, 360, 420}},
      {"Boss7RingA", {30, 60, 90, 120, 150, 180, 330}},
      {"Boss8Ring", {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 370}},
  };
  for (const Case& c : cases) {
    const RingFanEmitter& e = Emitter(c.emitter);
    const auto beats = Beats(e, c.calls.back());
    ASSERT_EQ(beats.size(), c.calls.size()) << c.emitter;
    for (size_t k = 0; k < beats.size(); ++k) {
      EXPECT_EQ(beats[k].first, c.calls[k]) << c.emitter << " beat " << k;
      EXPECT_EQ(beats[k].second, static_cast<int>(k % (c.calls.size() - 1))) << c.emitter;
    }
  }
}

TEST_F(RingFanTest, TheTwinRingsOfBoss3CountTheirTicksApart) {
  for (int call = 0; call < 30; ++call) Boss3RingAVolley(0);
  EXPECT_EQ(Boss3RingATable[0].active, 1);
  EXPECT_EQ(Boss3RingBTable[0].tick, 0);
  EXPECT_EQ(Boss3RingBTable[0].active, 0);
  for (int call = 0; call < 30; ++call) Boss3RingBVolley(0);
  EXPECT_EQ(Boss3RingBTable[29].active, 1);
  EXPECT_EQ(Boss3RingATable[0].tick, 30);
}

TEST_F(RingFanTest, AFlyingSlotIsSkippedAndNoOtherTakesItsPlace) {
  Boss2RingATable[3].active = 1;
  Boss2RingATable[3].x = 123.0f;
  for (int call = 0; call < 30; ++call) Boss2RingAVolley(0);
  EXPECT_EQ(Boss2RingATable[3].x, 123.0f);
  int armed = 0;
  for (const AimedShot& s : Boss2RingATable) armed += s.active;
  EXPECT_EQ(armed, 12);
}

double Degrees(float angle) {
  double d = std::fmod(angle * 180.0 / Pi, 360.0);
  return d < 0 ? d + 360.0 : d;
}

TEST_F(RingFanTest, FireAimsFromTheBossMuzzle) {
  struct Case {
    const char* emitter;
    float playerX, playerY;
    std::vector<double> degrees;  // slots 0.. of group 0
  };
  // Boss2 at (0, 0): Boss2RingA's muzzle is (110, 130); Boss5FanA's (30, 130).
  const Case cases[] = {
      // dx = 0, aim point below: the first bullet straight down, then every 30.
      {"Boss2RingA", 90, 200, {90, 120, 150, 180, 210, 240, 270, 300, 330, 0, 30, 60}},
      // dx = 0, aim point above: straight up, and the rest turned with it.
      {"Boss2RingA", 90, 50, {270, 300, 330, 0, 30, 60, 90, 120, 150, 180, 210, 240}},
      // A fan level with the muzzle, to the right and to the left.
      {"Boss5FanA", 300, 110, {336, 348, 0, 12, 24}},
      {"Boss5FanA", -200, 110, {156, 168, 180, 192, 204}},
  };
  for (const Case& c : cases) {
    const RingFanEmitter& e = Emitter(c.emitter);
    ResetRingFanEmitters();
    GameState.PlayerX = c.playerX;
    GameState.PlayerY = c.playerY;
    for (int call = 0; call < e.triggers[0]; ++call) VolleyGunVolley(e);
    for (size_t k = 0; k < c.degrees.size(); ++k) {
      const AimedShot& s = e.table[k];
      EXPECT_EQ(s.active, 1);
      EXPECT_EQ(s.x, e.muzzleX);
      EXPECT_EQ(s.y, e.muzzleY);
      EXPECT_EQ(s.speed, e.speed);
      EXPECT_EQ(s.dx, c.playerX + 20.0f - e.muzzleX);
      const double diff = std::remainder(Degrees(s.angle) - c.degrees[k], 360.0);
      EXPECT_NEAR(diff, 0.0, 1e-4) << c.emitter << " slot " << k;
    }
  }
}

TEST_F(RingFanTest, TheCullBoxKeepsItsEdgesAndABombFreesEverything) {
  Boss7RingBTable[5].speed = 0.0f;
  ExpectLeaves(Boss7RingBTable[5], 0.0f,
               {{-20, 100, 0, true},
                {-20.5f, 100, 0, false},
                {640, 100, 0, true},
                {640.5f, 100, 0, false},
                {100, -20, 0, true},
                {100, -20.5f, 0, false},
                {100, 480, 0, true},
                {100, 480.5f, 0, false},
                {100, 100, 1, false}},
               [] { Boss7RingBMove(0); });
}

TEST_F(RingFanTest, TheShipBoxIncludesItsEdgesAndAHitLeavesTheBulletFlying) {
  Boss4RingATable[0].speed = 0.0f;
  ExpectShipBox(Boss4RingATable[0], 0.0f,
                {{10, 20, true},
                 {30, 30, true},
                 {10, 30, true},
                 {9.5f, 20, false},
                 {10, 19.5f, false},
                 {30.5f, 30, false},
                 {30, 30.5f, false}},
                [] { Boss4RingAMove(0); });
  // A bomb frees the bullet before it can hit.
  GameState.PlayerAlive = 1;
  GameState.BombActive = 1;
  Boss4RingAMove(0);
  EXPECT_EQ(GameState.PlayerAlive, 1);
}

TEST_F(RingFanTest, MoveStepsAlongTheAngleOncePerCall) {
  AimedShot& s = Boss6RingTable[7];
  s.active = 1;
  s.x = 200.0f;
  s.y = 100.0f;
  s.angle = static_cast<float>(Pi / 2.0);
  s.speed = 100.0f;
  Boss6RingMove(0);
  EXPECT_NEAR(s.y, 106.25f, 1e-4);
  EXPECT_NEAR(s.x, 200.0f, 1e-4);
  // Boss4's scene moves twice in some frames: twice the way, one test per step.
  Boss6RingMove(0);
  EXPECT_NEAR(s.y, 112.5f, 1e-4);
}

TEST_F(RingFanTest, DrawShowsCellsInsideTheStripOrTheWholeStillPicture) {
  ExpectCells(
      RingFanEmitters,
      {
          {"Boss2RingA", 3, {DrawKind::Keyed, 12, -1, 79, 60, 0, 80, 20}, 4},
          {"Boss2RingA", 6, {DrawKind::Keyed, 12, -1, 79, 120, 0, 140, 20}, 0},
          // A start cell past the strip left by the reset shows cell 0 and wraps to 0.
          {"Boss3RingB", 9, {DrawKind::Keyed, 12, -1, 79, 0, 0, 20, 20}, 0},
          {"Boss3RingB", 7, {DrawKind::Keyed, 12, -1, 79, 0, 0, 20, 20}, 0},
          {"Boss7RingA", 9, {DrawKind::Keyed, 12, -1, 78, 0, 0, 20, 20}, 9},
      },
      [](const RingFanEmitter& e) {
        e.table[0].x = 12.9f;
        e.table[0].y = -1.5f;
      },
      [](const RingFanEmitter& e) {
        if (e.table == Boss2RingATable) Boss2RingADraw(0);
        if (e.table == Boss3RingBTable) Boss3RingBDraw(0);
        if (e.table == Boss7RingATable) Boss7RingADraw(0);
      });
}

TEST_F(RingFanTest, NoDrawAfterAResetReachesPastItsPicture) {
  std::vector<DrawCall> draws;
  DrawCallSink = &draws;
  Boss2RingADraw(0), Boss2RingBDraw(0), Boss3RingADraw(0), Boss3RingBDraw(0);
  Boss4RingADraw(0), Boss4RingBDraw(0), Boss5FanADraw(0), Boss5FanBDraw(0);
  Boss6RingDraw(0), Boss7RingADraw(0), Boss7RingBDraw(0), Boss8RingDraw(0);
  int slots = 0;
  for (const RingFanEmitter* e : RingFanEmitters) slots += e->slots;
  ASSERT_EQ(draws.size(), static_cast<size_t>(slots));
  for (const DrawCall& d : draws) {
    EXPECT_GE(d.left, 0);
    EXPECT_LE(d.right, d.object == 79 ? 140 : 20);
    EXPECT_EQ(d.right - d.left, 20);
  }
}

}  // namespace
