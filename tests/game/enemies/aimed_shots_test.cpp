// The aimed shot sets: the draws and the aim of Fire, the aiming rule in every
// quadrant (and with nothing to aim along), the box, the bomb, the ship's hit
// box, drawing and the reset.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/game/enemies/squad_shot_fixture.h"

namespace {

// Every record as the program starts, before anything has run.
const std::vector<SlotAimedShot> kAtStart = RecordsOf<SlotAimedShot>(SlotAimedShotSets);

TEST(AimedShotStart, EveryRecordIsIdleAndParkedBeforeTheFirstReset) {
  // Five sets of three records each; kAtStart is filled during static initialization, before any
  // fixture or reset runs.
  ASSERT_EQ(kAtStart.size(), 15u);
  for (const SlotAimedShot& b : kAtStart) {
    EXPECT_EQ(b.active, 0);
    EXPECT_EQ(b.x, -500.0f);
    EXPECT_EQ(b.y, 500.0f);
  }
}

using AimedShotTest = SquadShotTest;

struct SetCase {
  const char* set;
  const char* owner;
  // How many generator values Fire takes for each record before the one that sets its speed.
  int unread;  // values drawn before the speed
  int32_t SpriteHandleSet::*picture;
  bool strip;
  // With 0 the reset writes frame 0 and takes no value from the generator.
  int resetRange;  // the reset's frame = rand() % resetRange, 0: frame 0
};
const SetCase kSets[] = {
    {"Zak1LShot", "Zak1L", 2, &SpriteHandleSet::VAL12, false, 10},
    {"Zak1RShot", "Zak1R", 2, &SpriteHandleSet::VAL12, false, 10},
    {"Zak2Shot", "Zak2", 1, &SpriteHandleSet::VAL1, true, 10},
    {"Zak7FastShot", "Zak7Fast", 1, &SpriteHandleSet::VAL1, true, 0},
    {"Zak7SlowShot", "Zak7Slow", 1, &SpriteHandleSet::VAL13, false, 0},
};

TEST_F(AimedShotTest, FireTakesTheUnreadValuesThenTheSpeedAndAimsFromTheMuzzle) {
  for (const SetCase& c : kSets) {
    SCOPED_TRACE(c.set);
    const SlotAimedShotSet& s = AimedSet(c.set);
    const SquadKind& owner = Kind(c.owner);
    // Three owners at x 100, 200 and 300; the muzzle sits 32 right and 50 below each, which gives
    // (132, 90.5) for the first.
    for (int i = 0; i < 3; ++i) PlaceEnemy(owner.table[i], 100.0f + 100 * i, 40.5f);
    // An active record is passed by: Fire neither moves it nor draws values for it.
    s.table[2].active = 1;  // flying: passed by
    s.table[2].x = 7;
    const std::vector<int> r = RandValues(2024, 8);
    s.fire(0);
    for (int i = 0; i < 2; ++i) {
      const SlotAimedShot& b = s.table[i];
      EXPECT_EQ(b.active, 1);
      EXPECT_EQ(b.x, 132.0f + 100 * i);
      EXPECT_EQ(b.y, 90.5f);
      // Each armed record takes unread + 1 values and its speed is 100 + the last % 100; with
      // unread 2, record 0 uses r[2] and record 1 uses r[5].
      EXPECT_EQ(b.speed, static_cast<float>(100 + r[(c.unread + 1) * i + c.unread] % 100));
      EXPECT_EQ(b.dx, GameState.PlayerX + 22 - b.x);
      EXPECT_EQ(b.dy, GameState.PlayerY + 22 - b.y);
      // atan alone only covers aim points to the right, so pi is added when dx is negative.
      EXPECT_FLOAT_EQ(b.angle, std::atan(b.dy / b.dx) + (b.dx < 0 ? std::numbers::pi_v<float> : 0.0f));
    }
    EXPECT_EQ(s.table[2].x, 7.0f);
    // The next value, r[6] when unread is 2, shows that the flying record 2 took nothing from the
    // generator.
    EXPECT_EQ(varnosk::RandomNext(), r[2 * (c.unread + 1)]);
  }
}

TEST_F(AimedShotTest, TheAimingRuleCoversEveryQuadrantAndAnAimPointOnTheMuzzle) {
  constexpr float pi = std::numbers::pi_v<float>;
  struct Case {
    const char* name;
    float dx, dy;  // aim point minus muzzle
    float angle;
    float stepX, stepY;  // the sign of the first step
  };
  const Case cases[] = {
      {"straight below", 0, 100, pi / 2, 0, 1},
      {"straight above", 0, -100, 3 * pi / 2, 0, -1},
      {"on the muzzle", 0, 0, 3 * pi / 2, 0, -1},
      {"right", 100, 0, 0, 1, 0},
      {"left", -100, 0, pi, -1, 0},
      {"down right", 100, 100, pi / 4, 1, 1},
      {"down left", -100, 100, 3 * pi / 4, -1, 1},
      {"up left", -100, -100, 5 * pi / 4, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAimedShotSets();
    PlaceEnemy(Zak7SlowTable[0], 200, 100);
    // The aim point is the player position plus 22, so 200 + 32 - 22 + dx puts it dx from the
    // muzzle at 232.
    GameState.PlayerX = 200 + 32 - 22 + c.dx;
    GameState.PlayerY = 100 + 50 - 22 + c.dy;
    // An aim point on the muzzle itself (dx and dy 0) takes the straight-up angle 3 pi / 2 and
    // steps upward, the same as one straight above.
    Zak7SlowShotFire(0);
    const SlotAimedShot& b = Zak7SlowShotTable[0];
    EXPECT_EQ(b.dx, c.dx);
    EXPECT_EQ(b.dy, c.dy);
    EXPECT_NEAR(b.angle, c.angle, 1e-6f);
    // With the ship down the Move only steps, so one call of 1/16 s must cover speed / 16 px along
    // the angle.
    GameState.PlayerAlive = 0;
    Zak7SlowShotMove(0);
    ASSERT_TRUE(std::isfinite(b.x) && std::isfinite(b.y));
    const float stepX = b.x - 232, stepY = b.y - 150;
    EXPECT_NEAR(stepX, c.stepX * std::fabs(stepX), 1e-3f);
    EXPECT_NEAR(stepY, c.stepY * std::fabs(stepY), 1e-3f);
    EXPECT_NEAR(std::hypot(stepX, stepY), b.speed / 16, 1e-3f);
  }
}

TEST_F(AimedShotTest, TheDirectionIsFixedWhenFired) {
  PlaceEnemy(Zak2Table[0], 200, 100);
  Zak2ShotFire(0);
  const float angle = Zak2ShotTable[0].angle;
  GameState.PlayerX = 100;
  GameState.PlayerAlive = 0;
  Zak2ShotMove(0);
  // Record 0 is still in flight, so this Fire passes it by and the angle set when it was fired
  // stays, even though the player has moved.
  Zak2ShotFire(0);
  EXPECT_EQ(Zak2ShotTable[0].angle, angle);
}

TEST_F(AimedShotTest, MoveFreesOutsideItsBoxWhoseRightEdgeIs510AndUnderTheBomb) {
  // A frame of 0 keeps Move from stepping, so each case tests the given position itself.
  SystemState.FrameDelta = 0.0f;
  GameState.PlayerAlive = 0;
  struct Case {
    float x, y;
    int bomb;
    bool stays;
  };
  // The box keeps its edges: x from -16 to 510, y from -16 to 480; 511 and anything under the bomb
  // is freed.
  const Case cases[] = {
      {-16, 200, 0, true},  {-16.0625f, 200, 0, false}, {510, 200, 0, true},
      {511, 200, 0, false}, {300, -16, 0, true},        {300, -16.0625f, 0, false},
      {300, 480, 0, true},  {300, 480.0625f, 0, false}, {300, 200, 1, false},
  };
  for (const SetCase& set : kSets) {
    const SlotAimedShotSet& s = AimedSet(set.set);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(set.set) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
      GameState.BombActive = c.bomb;
      s.table[1] = {.x = c.x, .y = c.y, .speed = 150, .active = 1};
      s.move(0);
      EXPECT_EQ(s.table[1].active, c.stays ? 1 : 0);
      if (!c.stays) {
        EXPECT_EQ(s.table[1].y, 500.0f);
      }
    }
  }
}

TEST_F(AimedShotTest, UnderTheBombABulletArmedThisFrameIsFreedBeforeItIsDrawn) {
  PlaceEnemy(Zak1RTable[0], 200, 100);
  GameState.BombActive = 1;
  Zak1RShotFire(0);
  // The Move of the same frame frees the bullet the bomb caught, so the Draw after it shows
  // nothing.
  Zak1RShotMove(0);
  Zak1RShotDraw(0);
  EXPECT_EQ(Zak1RShotTable[0].active, 0);
  EXPECT_TRUE(DrawsOf(SpriteHandles.VAL12).empty());
}

TEST_F(AimedShotTest, TheShipsHitBoxIncludesItsEdgesAndABulletThatHitFliesOn) {
  SystemState.FrameDelta = 0.0f;
  struct Case {
    float dx, dy;
    bool hits;
  };
  // The hit box runs from 14 to 30 px right and 24 to 30 px down from the ship's corner, both
  // edges included.
  const Case cases[] = {{14, 24, true},     {30, 30, true},     {14, 30, true},    {13.9f, 27, false},
                        {30.1f, 27, false}, {20, 23.9f, false}, {20, 30.1f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    GameState.PlayerAlive = 1;
    Zak1LShotTable[0] = {.x = GameState.PlayerX + c.dx, .y = GameState.PlayerY + c.dy, .speed = 150, .active = 1};
    Zak1LShotMove(0);
    EXPECT_EQ(GameState.PlayerAlive, c.hits ? 0 : 1);
    EXPECT_EQ(Zak1LShotTable[0].active, 1);
  }
  // Twice in one frame: twice the distance, two tests.
  SystemState.FrameDelta = 1.0f / 16.0f;
  Zak1LShotTable[0] = {.x = 300, .y = 100, .angle = std::numbers::pi_v<float> / 2, .speed = 160, .active = 1};
  Zak1LShotMove(0);
  Zak1LShotMove(0);
  // 160 px/s at 1/16 s is 10 px a call, so two calls take the bullet from 100 to 120.
  EXPECT_NEAR(Zak1LShotTable[0].y, 120.0f, 1e-4f);
}

TEST_F(AimedShotTest, DrawShowsActiveBulletsAnimatingOnlyTheStripSets) {
  for (const SetCase& c : kSets) {
    SCOPED_TRACE(c.set);
    const SlotAimedShotSet& s = AimedSet(c.set);
    draws.clear();
    s.table[0] = {.frame = 15, .x = 250.5f, .y = 120.75f, .active = 1};
    s.table[1].active = 0;
    s.table[1].frame = 4;
    s.table[2].active = 0;
    // Two draws of one active record: strip sets show cell 15, wrap, then show cell 0 and end on
    // frame 1; the other sets always show cell 0 and keep frame 15.
    s.draw(0);
    s.draw(0);
    ASSERT_EQ(draws.size(), 2u);
    const int first = c.strip ? 15 : 0, second = 0;
    EXPECT_EQ(draws[0],
              (DrawCall{DrawKind::Keyed, 250, 120, SpriteHandles.*c.picture, 16 * first, 0, 16 * first + 16, 16}));
    EXPECT_EQ(draws[1].left, 16 * second);
    EXPECT_EQ(s.table[0].frame, c.strip ? 1 : 15);
    // Idle records are not drawn and their frame stays as it was.
    EXPECT_EQ(s.table[1].frame, 4) << "an idle record keeps its frame";
  }
}

TEST_F(AimedShotTest, ResetParksEveryRecordWithTheSetsStartCells) {
  for (const SlotAimedShotSet* s : SlotAimedShotSets)
    for (int i = 0; i < 3; ++i)
      s->table[i] = {.frame = 12, .x = 1, .y = 2, .dx = 3, .dy = 4, .angle = 5, .speed = 6, .active = 1};
  const std::vector<int> r = RandValues(31, 10);
  ResetAimedShotSets();
  int next = 0;
  for (const SetCase& c : kSets) {
    const SlotAimedShotSet& s = AimedSet(c.set);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(std::string(c.set) + " record " + std::to_string(i));
      // The reset takes one value per record, in roster order, only for sets with a range: the two
      // Zak1 sets and Zak2, nine values in all.
      EXPECT_EQ(s.table[i].frame, c.resetRange == 0 ? 0 : r[next++] % c.resetRange);
      EXPECT_EQ(s.table[i].active, 0);
      EXPECT_EQ(s.table[i].x, -500.0f);
      EXPECT_EQ(s.table[i].y, 500.0f);
      // Zak1L's set also clears the aim and the speed and turns the angle to
      // -3 degrees; the others leave them for Fire to write.
      const bool clears = std::string(c.set) == "Zak1LShot";
      EXPECT_EQ(s.table[i].dx, clears ? 0.0f : 3.0f);
      EXPECT_EQ(s.table[i].dy, clears ? 0.0f : 4.0f);
      EXPECT_EQ(s.table[i].speed, clears ? 0.0f : 6.0f);
      EXPECT_EQ(s.table[i].angle, clears ? ResetAngle : 5.0f);
    }
  }
  // The generator's next value being r[9] shows the reset took no value beyond the nine it used
  // for frames.
  EXPECT_EQ(varnosk::RandomNext(), r[next]);
}

}  // namespace
