// The straight shot sets: arming at the muzzle, flight and drift, the free
// bounds, the bomb, the ship's hit box, drawing and the reset.
#include <string>
#include <vector>

#include "tests/game/enemies/squad_shot_fixture.h"

namespace {

// Every record as the program starts, before anything has run.
const std::vector<StraightShot> kAtStart = RecordsOf<StraightShot>(StraightShotSets);

using StraightShotTest = SquadShotTest;

// Every set's row: what Fire gives its bullets, how Move flies them, its
// picture, whether the bomb frees it and the top of its ship box.
struct FireCase {
  // Name passed to StraightSet to look the set up; the test traces it too.
  const char* set;
  // Squad kind whose slots give the muzzles; its slot count must equal the set's record count, as
  // checked at the top of the loop.
  const char* owner;
  // Muzzle offset that Fire adds to the owner slot's position.
  float dx, dy;
  // Fire's vertical speed is vyBase + r % vyRange, with one random draw per record. For example,
  // Zak9Shot1 gives 140 + r % 70, so 140 to 209.
  int vyBase, vyRange;  // range 0: fixed
  // Horizontal speed that Fire stores in each record.
  float vx;
  // Move multiplies vx by this sign and the step, so with vx 32 and a step of 1/16 the x moves by
  // 2 per unit of drift.
  int drift;  // -1 left, 0 straight, +1 right
  // Member pointer into SpriteHandleSet. The draw check reads it through SpriteHandles.
  int32_t SpriteHandleSet::*picture;
  bool strip;  // a strip of 16 cells, else the cell at (0, 0)
  bool bomb;
  // Offset below PlayerY where the ship's hit box starts. It is 20 only for the Shot5 sets of
  // Zak21 and Zak22, and 24 everywhere else.
  float boxTop;
};
// One row per straight shot set. The first test requires the row count to equal
// StraightShotSetCount.
const FireCase kFires[] = {
    {"Zak9Shot1", "Zak9", 22, 50, 140, 70, 0, 0, &SpriteHandleSet::VAL13, false, true, 24},
    {"Zak9Shot2", "Zak9", 22, 50, 150, 0, 20, -1, &SpriteHandleSet::VAL13, false, true, 24},
    {"Zak9Shot3", "Zak9", 22, 50, 150, 0, 20, 1, &SpriteHandleSet::VAL13, false, true, 24},
    {"Zak6LShot1", "Zak6L", 32, 50, 100, 50, 0, 0, &SpriteHandleSet::VAL12, false, true, 24},
    {"Zak6LShot2", "Zak6L", 32, 50, 100, 50, 30, -1, &SpriteHandleSet::VAL12, false, true, 24},
    {"Zak6LShot3", "Zak6L", 32, 50, 100, 50, 30, 1, &SpriteHandleSet::VAL12, false, true, 24},
    {"Zak6RShot1", "Zak6R", 32, 50, 100, 50, 0, 0, &SpriteHandleSet::VAL12, false, true, 24},
    {"Zak6RShot2", "Zak6R", 32, 50, 100, 50, 30, -1, &SpriteHandleSet::VAL12, false, true, 24},
    {"Zak6RShot3", "Zak6R", 32, 50, 100, 50, 30, 1, &SpriteHandleSet::VAL12, false, true, 24},
    {"Zak12Shot1", "Zak12", 32, 70, 100, 50, 0, 0, &SpriteHandleSet::VAL2, true, true, 24},
    {"Zak12Shot2", "Zak12", 32, 70, 100, 50, 30, -1, &SpriteHandleSet::VAL2, true, true, 24},
    {"Zak12Shot3", "Zak12", 32, 70, 100, 50, 30, 1, &SpriteHandleSet::VAL2, true, true, 24},
    {"Zak12Shot4", "Zak12", 32, 70, 100, 50, 46, -1, &SpriteHandleSet::VAL2, true, true, 24},
    {"Zak12Shot5", "Zak12", 32, 70, 100, 50, 46, 1, &SpriteHandleSet::VAL2, true, true, 24},
    {"Zak13LShot1", "Zak13L", 32, 50, 100, 30, 0, 0, &SpriteHandleSet::VAL13, false, true, 24},
    {"Zak13LShot2", "Zak13L", 32, 50, 100, 30, 30, -1, &SpriteHandleSet::VAL13, false, true, 24},
    {"Zak13LShot3", "Zak13L", 32, 50, 100, 30, 30, 1, &SpriteHandleSet::VAL13, false, true, 24},
    {"Zak13RShot1", "Zak13R", 32, 50, 100, 30, 0, 0, &SpriteHandleSet::VAL13, false, true, 24},
    {"Zak13RShot2", "Zak13R", 32, 50, 100, 30, 30, -1, &SpriteHandleSet::VAL13, false, true, 24},
    {"Zak13RShot3", "Zak13R", 32, 50, 100, 30, 30, 1, &SpriteHandleSet::VAL13, false, true, 24},
    {"Zak15Shot1", "Zak15", 22, 50, 100, 0, 0, 0, &SpriteHandleSet::VAL13, false, true, 24},
    {"Zak15Shot2", "Zak15", 22, 50, 90, 0, 20, -1, &SpriteHandleSet::VAL13, false, true, 24},
    {"Zak15Shot3", "Zak15", 22, 50, 90, 0, 20, 1, &SpriteHandleSet::VAL13, false, true, 24},
    {"Zak16Shot1", "Zak16", 42, 50, 110, 0, 0, 0, &SpriteHandleSet::VAL1, true, true, 24},
    {"Zak16Shot2", "Zak16", 42, 50, 105, 0, 10, -1, &SpriteHandleSet::VAL1, true, true, 24},
    {"Zak16Shot3", "Zak16", 42, 50, 105, 0, 10, 1, &SpriteHandleSet::VAL1, true, true, 24},
    {"Zak16Shot4", "Zak16", 42, 50, 96, 0, 20, -1, &SpriteHandleSet::VAL1, true, true, 24},
    {"Zak16Shot5", "Zak16", 42, 50, 96, 0, 20, 1, &SpriteHandleSet::VAL1, true, true, 24},
    {"Zak52DiagLShot1", "Zak52DiagL", 112, 50, 110, 0, 0, 0, &SpriteHandleSet::VAL11, false, false, 24},
    {"Zak52DiagLShot2", "Zak52DiagL", 112, 50, 105, 0, 10, -1, &SpriteHandleSet::VAL11, false, false, 24},
    {"Zak52DiagLShot3", "Zak52DiagL", 112, 50, 105, 0, 10, 1, &SpriteHandleSet::VAL11, false, false, 24},
    {"Zak52DiagLShot4", "Zak52DiagL", 112, 50, 96, 0, 20, -1, &SpriteHandleSet::VAL11, false, false, 24},
    {"Zak52DiagLShot5", "Zak52DiagL", 112, 50, 96, 0, 20, 1, &SpriteHandleSet::VAL11, false, false, 24},
    {"Zak52DiagRShot1", "Zak52DiagR", 112, 50, 110, 0, 0, 0, &SpriteHandleSet::VAL11, false, false, 24},
    {"Zak52DiagRShot2", "Zak52DiagR", 112, 50, 105, 0, 10, -1, &SpriteHandleSet::VAL11, false, false, 24},
    {"Zak52DiagRShot3", "Zak52DiagR", 112, 50, 105, 0, 10, 1, &SpriteHandleSet::VAL11, false, false, 24},
    {"Zak52DiagRShot4", "Zak52DiagR", 112, 50, 96, 0, 20, -1, &SpriteHandleSet::VAL11, false, false, 24},
    {"Zak52DiagRShot5", "Zak52DiagR", 112, 50, 96, 0, 20, 1, &SpriteHandleSet::VAL11, false, false, 24},
    {"Zak21Shot1", "Zak21", 37, 40, 130, 0, 0, 0, &SpriteHandleSet::VAL13, false, false, 24},
    {"Zak21Shot2", "Zak21", 37, 44, 130, 0, 20, -1, &SpriteHandleSet::VAL13, false, false, 24},
    {"Zak21Shot3", "Zak21", 37, 44, 130, 0, 20, 1, &SpriteHandleSet::VAL13, false, false, 24},
    {"Zak21Shot4", "Zak21", 37, 30, 130, 0, 40, -1, &SpriteHandleSet::VAL13, false, false, 24},
    {"Zak21Shot5", "Zak21", 42, 30, 130, 0, 40, 1, &SpriteHandleSet::VAL13, false, false, 20},
    {"Zak22Shot1", "Zak22", 37, 40, 130, 0, 0, 0, &SpriteHandleSet::VAL13, false, false, 24},
    {"Zak22Shot2", "Zak22", 37, 44, 130, 0, 20, -1, &SpriteHandleSet::VAL13, false, false, 24},
    {"Zak22Shot3", "Zak22", 37, 44, 130, 0, 20, 1, &SpriteHandleSet::VAL13, false, false, 24},
    {"Zak22Shot4", "Zak22", 37, 30, 130, 0, 40, -1, &SpriteHandleSet::VAL13, false, false, 24},
    {"Zak22Shot5", "Zak22", 42, 30, 130, 0, 40, 1, &SpriteHandleSet::VAL13, false, false, 20},
    {"Zak23Shot1", "Zak23", 37, 40, 130, 0, 0, 0, &SpriteHandleSet::VAL13, false, false, 24},
    {"Zak23Shot2", "Zak23", 37, 44, 130, 0, 20, -1, &SpriteHandleSet::VAL13, false, false, 24},
    {"Zak23Shot3", "Zak23", 37, 44, 130, 0, 20, 1, &SpriteHandleSet::VAL13, false, false, 24},
    {"Zak24Shot1", "Zak24", 37, 40, 130, 0, 0, 0, &SpriteHandleSet::VAL13, false, false, 24},
    {"Zak24Shot2", "Zak24", 37, 44, 130, 0, 20, -1, &SpriteHandleSet::VAL13, false, false, 24},
    {"Zak24Shot3", "Zak24", 37, 44, 130, 0, 20, 1, &SpriteHandleSet::VAL13, false, false, 24},
};

// Runs Fire, Move, Draw, the bomb and the box edge against each row in turn, on the same set's
// records.
TEST_F(StraightShotTest, FireArmsEachIdleRecordAtItsOwnSlotsMuzzleWithTheSetsSpeeds) {
  // A set added without a row fails here instead of going untested.
  ASSERT_EQ(std::size(kFires), static_cast<size_t>(StraightShotSetCount));
  for (const FireCase& c : kFires) {
    SCOPED_TRACE(c.set);
    const StraightShotSet& s = StraightSet(c.set);
    const SquadKind& owner = Kind(c.owner);
    ASSERT_EQ(s.records, owner.slots);
    // Slots sit 50 apart from x 150.5, so record i's muzzle is 150.5 + 50 * i + dx. For a Zak9
    // set, record 1 arms at x 222.5.
    for (int i = 0; i < owner.slots; ++i) PlaceEnemy(owner.table[i], 150.5f + 50 * i, 20.25f);
    owner.table[0].exploding = 1;  // an exploding enemy still gives a muzzle
    // Marks frame and tick so the test can show Fire leaves both untouched.
    for (int i = 0; i < s.records; ++i) {
      s.table[i].frame = 5;
      s.table[i].tick = 9;
    }
    // r holds the draws Fire should consume in record order. Only sets with a nonzero vyRange take
    // one, so next ends at 0 for fixed sets.
    const std::vector<int> r = RandValues(4321, 4);
    s.fire(0);
    int next = 0;
    for (int i = 0; i < s.records; ++i) {
      const StraightShot& b = s.table[i];
      EXPECT_EQ(b.active, 1);
      EXPECT_EQ(b.x, 150.5f + 50 * i + c.dx);
      EXPECT_EQ(b.y, 20.25f + c.dy);
      EXPECT_EQ(b.vy, static_cast<float>(c.vyRange == 0 ? c.vyBase : c.vyBase + r[next++] % c.vyRange));
      EXPECT_EQ(b.vx, c.vx);
      EXPECT_EQ(b.frame, 5);
      EXPECT_EQ(b.tick, 9);
    }
    // The stream's next value must be r[next], which proves Fire took exactly as many draws as the
    // ranged records and no more.
    EXPECT_EQ(varnosk::RandomNext(), r[next]);

    // A flying bullet is never re-armed.
    const StraightShot flying = s.table[0];
    // Only record 1 is idle, so only it may be re-armed, at slot 1's x of 200.5 plus dx.
    s.table[1].active = 0;
    PlaceEnemy(owner.table[0], 400, 400);
    s.fire(0);
    EXPECT_EQ(s.table[0].x, flying.x);
    EXPECT_EQ(s.table[1].x, 200.5f + c.dx);

    // One step: y by vy, x by the drift.
    for (int i = 0; i < s.records; ++i) s.table[i] = {.x = 300, .y = 100, .vx = 32, .vy = 64, .active = 1};
    // With the ship down, Move skips the hit test, and this step checks only flight.
    GameState.PlayerAlive = 0;
    s.move(0);
    // A vy of 64 moves y from 100 to 104, which is a step of 1/16.
    EXPECT_EQ(s.table[0].y, 104.0f);
    EXPECT_EQ(s.table[0].x, 300.0f + 2.0f * c.drift);

    // The picture: a strip draws cell frame and steps it, a still picture its only cell.
    draws.clear();
    // Fractional positions check that the draw truncates 300.5 and 100.5 to 300 and 100.
    s.table[0] = {.frame = 3, .x = 300.5f, .y = 100.5f, .active = 1};
    s.draw(0);
    ASSERT_FALSE(draws.empty());
    // A strip draws cell frame, so frame 3 starts at 16 * 3 = 48. A still picture always shows its
    // single cell at 0.
    const int left = c.strip ? 48 : 0;
    EXPECT_EQ(draws[0], (DrawCall{DrawKind::Keyed, 300, 100, SpriteHandles.*c.picture, left, 0, left + 16, 16}));
    // A strip steps frame 3 to 4 on a draw. A still picture keeps its frame.
    EXPECT_EQ(s.table[0].frame, c.strip ? 4 : 3);

    // The bomb.
    GameState.BombActive = 1;
    s.move(0);
    // Sets that the bomb does not free keep flying under it.
    EXPECT_EQ(s.table[0].active, c.bomb ? 0 : 1) << "under the bomb";
    GameState.BombActive = 0;

    // The top edge of the ship box, on the float values.
    for (float below : {0.0f, -0.0625f}) {
      GameState.PlayerAlive = 1;
      // An x offset of 14 is the left edge of the box, which is inclusive as in
      // TheShipsHitBoxIncludesItsEdges.
      s.table[0] = {.x = GameState.PlayerX + 14, .y = GameState.PlayerY + c.boxTop + below, .active = 1};
      s.move(0);
      EXPECT_EQ(GameState.PlayerAlive, below == 0.0f ? 0 : 1) << "box top " << c.boxTop << " + " << below;
    }
  }
}

// A Zak9 slot parked at (-500, 500) still serves as a muzzle. The bullet arms at -500 + 22 and 500
// + 50, and its y past 480 frees it on the next Move.
TEST_F(StraightShotTest, FromAFreeSlotTheBulletStartsBelowTheFieldAndTheNextMoveFreesIt) {
  Zak9Table[0] = {.x = -500, .y = 500};
  Zak9Shot2Fire(0);
  EXPECT_EQ(Zak9Shot2Table[0].x, -478.0f);
  EXPECT_EQ(Zak9Shot2Table[0].y, 550.0f);
  Zak9Shot2Move(0);
  EXPECT_EQ(Zak9Shot2Table[0].active, 0);
}

// FrameDelta 0 keeps y at the case value. -16 and 480 stay, so both bounds are inclusive, while
// any x, even ±3000, never frees a bullet.
TEST_F(StraightShotTest, MoveFreesAboveMinus16AndBelow480AndNeverForTheSides) {
  SystemState.FrameDelta = 0.0f;  // positions stay where the test puts them
  struct Case {
    float x, y;
    bool stays;
  };
  const Case cases[] = {
      {300, -16.0f, true},     {300, -16.0625f, false}, {300, 480.0f, true},
      {300, 480.0625f, false}, {-3000, 200, true},      {3000, 200, true},
  };
  GameState.PlayerAlive = 0;
  for (const StraightShotSet* s : StraightShotSets) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(s->name) + " y " + std::to_string(c.y) + " x " + std::to_string(c.x));
      s->table[0] = {.x = c.x, .y = c.y, .vx = 10, .vy = 100, .active = 1};
      s->move(0);
      EXPECT_EQ(s->table[0].active, c.stays ? 1 : 0);
      if (!c.stays) {
        // A freed record goes back to the parked point (-500, 500).
        EXPECT_EQ(s->table[0].x, -500.0f);
        EXPECT_EQ(s->table[0].y, 500.0f);
        EXPECT_EQ(s->table[0].vy, 100.0f) << "a freed record keeps its speeds";
      }
    }
  }
}

// Matches set names that start with one of the eight owner kinds followed by "Shot". rfind at
// position 0 is a prefix test.
bool FreesUnderBomb(const std::string& set) {
  for (const char* owner : {"Zak9", "Zak6L", "Zak6R", "Zak12", "Zak13L", "Zak13R", "Zak15", "Zak16"})
    if (set.rfind(std::string(owner) + "Shot", 0) == 0) return true;
  return false;
}

TEST_F(StraightShotTest, TheBombFreesTheSetsOfEightKindsAndTheOthersFlyOnAndStillHit) {
  GameState.BombActive = 1;
  int freeing = 0;
  for (const StraightShotSet* s : StraightShotSets) {
    SCOPED_TRACE(s->name);
    GameState.PlayerAlive = 1;
    // In the ship's box after one step.
    s->table[0] = {.x = GameState.PlayerX + 20, .y = GameState.PlayerY + 25 - 1, .vy = 16, .active = 1};
    s->move(0);
    const bool frees = FreesUnderBomb(s->name);
    freeing += frees;
    EXPECT_EQ(s->table[0].active, frees ? 0 : 1);
    // A set freed by the bomb leaves the ship alive, so the bomb is applied before the ship test.
    EXPECT_EQ(GameState.PlayerAlive, frees ? 1 : 0);
  }
  // These are the rows marked bomb in kFires: Zak9 3, Zak6L and Zak6R 6, Zak12 5, Zak13L and
  // Zak13R 6, Zak15 3, Zak16 5, for 28 sets.
  EXPECT_EQ(freeing, 3 + 6 + 5 + 6 + 3 + 5);
}

// For boxTop 24 the box spans x offsets 14 to 30 and y offsets 24 to 30, edges included. With top
// 20, Zak21Shot5 and Zak22Shot5 hit at y offset 20, where Zak21Shot4 misses.
TEST_F(StraightShotTest, TheShipsHitBoxIncludesItsEdges) {
  SystemState.FrameDelta = 0.0f;
  struct Case {
    const char* set;
    float dx, dy;
    bool hits;
  };
  const Case cases[] = {
      {"Zak9Shot1", 14, 24, true},      {"Zak9Shot1", 30, 30, true},       {"Zak9Shot1", 13.9f, 27, false},
      {"Zak9Shot1", 30.1f, 27, false},  {"Zak9Shot1", 20, 23.9f, false},   {"Zak9Shot1", 20, 30.1f, false},
      {"Zak21Shot4", 20, 20, false},    {"Zak21Shot5", 20, 20, true},      {"Zak22Shot5", 14, 20, true},
      {"Zak22Shot5", 20, 19.9f, false}, {"Zak52DiagRShot3", 30, 24, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.set) + " " + std::to_string(c.dx) + ", " + std::to_string(c.dy));
    const StraightShotSet& s = StraightSet(c.set);
    GameState.PlayerAlive = 1;
    // vy 100 does not move the bullet, because FrameDelta is 0.
    s.table[0] = {.x = GameState.PlayerX + c.dx, .y = GameState.PlayerY + c.dy, .vy = 100, .active = 1};
    s.move(0);
    EXPECT_EQ(GameState.PlayerAlive, c.hits ? 0 : 1);
    EXPECT_EQ(s.table[0].active, 1) << "a hit does not free the bullet";
  }
}

TEST_F(StraightShotTest, ABulletThatHitKeepsFlyingAndHitsAgainOnceTheShipIsBack) {
  // Uses record 1 to show the hit test covers every record and not just record 0.
  StraightShot& b = Zak15Shot1Table[1];
  // This starts at y offset 24, and one step of 1/16 with vy 16 brings it to 25.
  b = {.x = GameState.PlayerX + 20, .y = GameState.PlayerY + 24, .vy = 16, .active = 1};
  Zak15Shot1Move(0);
  EXPECT_EQ(GameState.PlayerAlive, 0);
  EXPECT_EQ(b.y, GameState.PlayerY + 25);
  // With the ship down, Move still advances the bullet to offset 26 and tests nothing.
  Zak15Shot1Move(0);
  EXPECT_EQ(GameState.PlayerAlive, 0);
  EXPECT_EQ(b.y, GameState.PlayerY + 26) << "while the ship is down the bullets still move";
  GameState.PlayerAlive = 1;
  // Offset 27 after this step is still inside the box, so the same bullet hits again.
  Zak15Shot1Move(0);
  EXPECT_EQ(GameState.PlayerAlive, 0);
}

TEST_F(StraightShotTest, DrawShowsActiveBulletsAStripStepsItsCellsOnePerDraw) {
  // VAL2 strip for Zak12, the single cell of VAL11 for Zak52DiagL.
  Zak12Shot1Table[0] = {.frame = 14, .x = 200.75f, .y = 99.5f, .active = 1};
  // x -0.5 is drawn at 0, because the conversion truncates toward zero.
  Zak52DiagLShot1Table[1] = {.frame = 3, .x = -0.5f, .y = 10, .active = 1};
  // Three draws each: the Zak12 strip shows cells 14, 15 and then wraps to 0 after its 16 cells.
  for (int i = 0; i < 3; ++i) {
    Zak12Shot1Draw(0);
    Zak52DiagLShot1Draw(0);
  }
  const int strip[] = {14, 15, 0};
  const std::vector<DrawCall> cells = DrawsOf(SpriteHandles.VAL2);
  // Only the active record 0 of Zak12Shot1 is drawn, once per call.
  ASSERT_EQ(cells.size(), 3u) << "idle records are not drawn";
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(cells[i],
              (DrawCall{DrawKind::Keyed, 200, 99, SpriteHandles.VAL2, 16 * strip[i], 0, 16 * strip[i] + 16, 16}));
  const std::vector<DrawCall> single = DrawsOf(SpriteHandles.VAL11);
  ASSERT_EQ(single.size(), 3u);
  EXPECT_EQ(single[2], (DrawCall{DrawKind::Keyed, 0, 10, SpriteHandles.VAL11, 0, 0, 16, 16}));
  EXPECT_EQ(Zak52DiagLShot1Table[1].frame, 3) << "a single-cell set keeps its frame";
}

// Sets every record idle, parked and still. Each set whose name starts with Zak9 gets frame 0 and
// takes no draw. Every other record takes one draw mod 10, in set order and then record order.
TEST_F(StraightShotTest, ResetFreesEveryRecordWithARandomStartCellInRosterOrder) {
  int records = 0;
  for (const StraightShotSet* s : StraightShotSets) {
    for (int i = 0; i < s->records; ++i)
      s->table[i] = {.frame = 12, .tick = 5, .x = 1, .y = 2, .vx = 3, .vy = 4, .active = 1};
    records += s->records;
  }
  // One value past the records lets the last check show that the reset took no extra draw.
  const std::vector<int> r = RandValues(555, records + 1);
  ResetStraightShotSets();
  int next = 0;
  for (const StraightShotSet* s : StraightShotSets) {
    const bool zak9 = std::string(s->name).rfind("Zak9", 0) == 0;
    for (int i = 0; i < s->records; ++i) {
      SCOPED_TRACE(std::string(s->name) + " record " + std::to_string(i));
      const StraightShot& b = s->table[i];
      EXPECT_EQ(b.frame, zak9 ? 0 : r[next++] % 10);
      // The tick keeps the 5 written above.
      EXPECT_EQ(b.tick, 5) << "the reset leaves the tick";
      EXPECT_EQ(b.active, 0);
      EXPECT_EQ(b.x, -500.0f);
      EXPECT_EQ(b.y, 500.0f);
      EXPECT_EQ(b.vx, 0.0f);
      EXPECT_EQ(b.vy, 0.0f);
    }
  }
  EXPECT_EQ(varnosk::RandomNext(), r[next]);
}

// The first straight draw lands on Zak6LShot1 record 0, and Zak24Shot3 record 2 takes the last.
// The aimed sets' draws follow in the same stream.
TEST_F(StraightShotTest, ResetEnemyTablesDrawsTheStraightSetsThenTheAimedSetsFrames) {
  int straightDraws = 0;
  // Only sets with a nonzero resetFrames take a draw per record.
  for (const StraightShotSet* s : StraightShotSets) straightDraws += s->resetFrames == 0 ? 0 : s->records;
  // Three extra values cover the first aimed set draws, of which Zak1LShot record 0 takes the
  // first.
  const std::vector<int> r = RandValues(8, straightDraws + 3);
  ResetEnemyTables();
  EXPECT_EQ(Zak6LShot1Table[0].frame, r[0] % 10) << "the squad kinds draw nothing, Zak9's sets neither";
  EXPECT_EQ(Zak24Shot3Table[2].frame, r[straightDraws - 1] % 10);
  EXPECT_EQ(Zak1LShotTable[0].frame, r[straightDraws] % 10);
}

// kAtStart is copied during static initialization, before any fixture or reset runs. The test
// expects 152 records in all.
TEST(StraightShotStart, EveryRecordIsIdleAndParkedBeforeTheFirstReset) {
  ASSERT_EQ(kAtStart.size(), 44u * 3u + 10u * 2u);
  for (const StraightShot& b : kAtStart) {
    EXPECT_EQ(b.active, 0);
    EXPECT_EQ(b.x, -500.0f);
    EXPECT_EQ(b.y, 500.0f);
  }
}

}  // namespace
